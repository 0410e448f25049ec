// The SVG map, drawn part by part: the view, the centres' places, the
// chosen substance's ellipse, the sources, the centres, the labels, the frame
// and its ticks, and below it the scale bar and the north arrow, the coordinate
// system and the legend.
#include "kildekort/map/svg_map.h"

#include <algorithm>
#include <string>

#include "kildekort/map/centre_marks.h"
#include "kildekort/map/font_metrics.h"
#include "kildekort/map/map_frame.h"
#include "kildekort/map/map_labels.h"
#include "kildekort/map/map_layout.h"
#include "kildekort/map/map_legend.h"
#include "kildekort/map/map_style.h"
#include "kildekort/map/occupancy.h"
#include "kildekort/map/source_marks.h"
#include "kildekort/map/svg_elements.h"
#include "kildekort/text/xml_text.h"

namespace kildekort {
namespace {

// The page's start: its size, the title and the style.
void write_page_start(std::string &out, double width, double height,
                      const std::string &title) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  append_attribute(out, "width", width);
  append_attribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  append_point(out, width, height);
  out += "\">\n";
  out += "<title>" + title + "</title>\n";
  out += map_style;
  out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
         "fill=\"white\"/>\n";
  append_text(out, title, page_pad, title_baseline, Anchor::start, "t");
}

// Each placed source's mark, the largest first; each takes its box.
void write_sources(TextSink &sink, const SourceMarks &marks, const MapView &v,
                   Occupied &occupied) {
  std::string &out = sink.out();
  out += "<g>\n";
  for (const std::uint32_t i : marks.order) {
    append_source_mark(out, mark_kind(marks.emission(i)), marks.px(v, i),
                       marks.py(v, i), marks.radius(i));
    occupied.take(marks.box(v, i));
    sink.hand_on();
  }
  out += "</g>\n";
}

// The other substances' numbered marks, then the chosen one's cross on
// top; each takes its box.
void write_centres(std::string &out, const MapCentres &centres,
                   Occupied &occupied) {
  for (const DrawnCentre &d : centres.drawn) {
    if (!d.chosen) {
      append_centre_mark(out, d.centre->substance, d.px, d.py);
      occupied.take(d.box);
    }
  }
  if (const DrawnCentre *c = centres.drawn_chosen()) {
    append_cross(out, c->px, c->py);
    occupied.take(c->box);
  }
}

// What lies below the frame, from top to bottom, with the page's size.
struct BelowFrame {
  Drawn scale;
  Drawn system;
  Drawn key;
  double width{0.0};  // of the page
  double height{0.0}; // of the page
};

BelowFrame below_frame(const MapView &v, const SourceMarks &marks,
                       const MapCentres &drawn, EllipseShape ellipse,
                       std::size_t substance,
                       std::string_view coordinate_system,
                       const std::string &title) {
  BelowFrame b;
  const double below = v.top + v.frame_height() + tick_label_room + 10.0;
  b.scale = scale_and_north_arrow(v, page_pad, below);
  b.system = coordinate_system_line(coordinate_system, page_pad,
                                    below + b.scale.height);
  LegendContent content;
  content.substance = substance;
  content.largest = marks.largest;
  content.kinds = marks.kinds;
  content.cross = drawn.drawn_chosen() != nullptr;
  content.ellipse = ellipse;
  content.undefined = !drawn.chosen.defined();
  const auto other =
      std::find_if(drawn.drawn.begin(), drawn.drawn.end(),
                   [](const DrawnCentre &d) { return !d.chosen; });
  content.centre_mark =
      other == drawn.drawn.end() ? 0 : other->centre->substance;
  const double key_top = below + b.scale.height + b.system.height + 8.0;
  b.key = legend(content, drawn, page_pad, key_top);
  b.width =
      std::max({v.left + v.frame_width() + page_pad,
                text_width(title, Font::title) + 2.0 * page_pad,
                b.scale.width + 2.0 * page_pad, b.system.width + 2.0 * page_pad,
                b.key.width + 2.0 * page_pad});
  b.height = key_top + b.key.height + page_pad;
  return b;
}

} // namespace

MapView map_view_of(const GroundBox &sources, const MapCentres &centres,
                    const MapEllipse &ellipse) {
  GroundBox box = sources;
  for (const DrawnCentre &d : centres.drawn) {
    box.widen(d.centre->x, d.centre->y);
  }
  if (ellipse.shape != EllipseShape::none) {
    const GroundBox e = ellipse.box();
    box.widen(e.x0, e.y0);
    box.widen(e.x1, e.y1);
  }
  return map_view(box, page_pad + tick_label_room, title_height);
}

void write_svg_map(TextSink &sink, const SourceModel &model,
                   const Extent &extent,
                   const std::vector<SubstanceCentre> &centres,
                   const std::vector<SubstanceSpread> &spreads,
                   std::size_t substance, std::string_view title_name,
                   std::string_view coordinate_system) {
  const GroundBox sources = sources_box(extent);
  MapCentres drawn = map_centres(sources, centres, substance);
  const MapEllipse ellipse = map_ellipse(sources, drawn, spreads);
  const MapView v = map_view_of(sources, drawn, ellipse);
  place_centre_marks(drawn, v);
  const SourceMarks marks = source_marks(model, substance);

  std::string title;
  append_xml_text(title, title_name);
  title += " \xE2\x80\x93 stof " + std::to_string(substance);
  const BelowFrame below = below_frame(v, marks, drawn, ellipse.shape,
                                       substance, coordinate_system, title);

  write_page_start(sink.out(), below.width, below.height, title);
  // What the page covers, in the order it is drawn: the labels go where it
  // is free.
  // The ellipse under the marks takes no room: a label may stand on it.
  Occupied occupied(below.width, below.height);
  if (ellipse.shape != EllipseShape::none) {
    append_map_ellipse(sink.out(), ellipse, v);
  }
  write_sources(sink, marks, v, occupied);
  write_centres(sink.out(), drawn, occupied);
  write_labels(sink, marks, drawn, v, occupied);
  write_frame_and_ticks(sink.out(), v);
  sink.out() += below.scale.svg + below.system.svg + below.key.svg + "</svg>\n";
}

} // namespace kildekort
