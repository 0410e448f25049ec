// The SVG map, drawn part by part: the view, the sources, the centres, the
// labels, the frame and its ticks, and below it the scale bar and the north
// arrow, the coordinate system and the legend.
#include "kildekort/svg_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/map_frame.h"
#include "kildekort/map_legend.h"
#include "kildekort/map_occupancy.h"
#include "kildekort/map_symbols.h"
#include "kildekort/markup_text.h"
#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {
namespace {

constexpr double page_pad = 12.0;     // pixels around what the page shows
constexpr double title_height = 40.0; // the frame's top
constexpr double font_size = 11.0;

// The placed sources' marks, sized by the chosen substance's emission.
struct Marks {
  const SourceModel &model;
  std::size_t substance;
  float largest{0.0F};              // the largest finite emission's size
  std::vector<std::uint32_t> order; // the placed sources, largest mark first
  std::array<bool, 4> kinds{};      // the kinds of mark among them
  // Every source's mark radius, found once: an emission is found by a walk
  // over its source's runs.
  std::vector<double> radii;

  std::optional<float> emission(std::size_t i) const {
    return model.emission(i, substance);
  }
  double radius(std::size_t i) const { return radii[i]; }
  double px(const MapView &v, std::size_t i) const {
    return v.pixel_x(model.source(i).file_x);
  }
  double py(const MapView &v, std::size_t i) const {
    return v.pixel_y(model.source(i).file_y);
  }
  Box box(const MapView &v, std::size_t i) const {
    const double r = radius(i);
    return box_of(px(v, i) - r, py(v, i) - r, px(v, i) + r, py(v, i) + r);
  }
};

Marks marks_of(const SourceModel &model, std::size_t substance) {
  Marks marks{model, substance, 0.0F, {}, {}, {}};
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<float> q = model.emission(i, substance);
    if (q && std::isfinite(*q)) {
      marks.largest = std::max(marks.largest, std::fabs(*q));
    }
    if (placed(model.source(i))) {
      marks.order.push_back(static_cast<std::uint32_t>(i));
      marks.kinds[static_cast<int>(mark_kind(q))] = true;
    }
  }
  marks.radii.resize(model.source_count());
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    marks.radii[i] = mark_radius(marks.emission(i), marks.largest);
  }
  // The largest first, so that a small mark lies on top.
  std::stable_sort(marks.order.begin(), marks.order.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return marks.radius(a) > marks.radius(b);
                   });
  return marks;
}

// The chosen substance's centre among those drawn, or none.
const SubstanceCentre *drawn_chosen(const MapCentres &centres) {
  for (const SubstanceCentre &c : centres.drawn) {
    if (c.substance == centres.chosen.substance) {
      return &c;
    }
  }
  return nullptr;
}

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
  append_text(out, title, page_pad, 26.0, Anchor::start, "t");
}

// Each placed source's mark, the largest first; each takes its box.
void write_sources(TextSink &sink, const Marks &marks, const MapView &v,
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
                   const MapView &v, Occupied &occupied) {
  for (const SubstanceCentre &c : centres.drawn) {
    if (c.substance != centres.chosen.substance) {
      append_centre_mark(out, c.substance, v.pixel_x(c.x), v.pixel_y(c.y));
      occupied.take(
          centre_mark_box(c.substance, v.pixel_x(c.x), v.pixel_y(c.y)));
    }
  }
  if (const SubstanceCentre *c = drawn_chosen(centres)) {
    append_cross(out, v.pixel_x(c->x), v.pixel_y(c->y));
    occupied.take(cross_box(v.pixel_x(c->x), v.pixel_y(c->y)));
  }
}

// A label to be written: its text (XML-escaped), baseline and box.
struct Label {
  std::string text;
  double x{0.0};
  double y{0.0};
  Anchor anchor{Anchor::start};
  Box box;
};

// Whether the box lies within the frame, clear of its edges.
bool within_frame(const Box &b, const MapView &v) {
  return b.x0 >= v.left + 2.0 && b.x1 <= v.left + v.frame_width() - 2.0 &&
         b.y0 >= v.top + 2.0 && b.y1 <= v.top + v.frame_height() - 2.0;
}

// The names, the largest marks' first, right of the mark or else left of
// it, where they lie within the frame and overlap nothing; each takes its
// box.
std::vector<Label> place_names(const Marks &marks, const MapView &v,
                               Occupied &occupied) {
  std::vector<Label> names;
  std::string name;
  for (const std::uint32_t i : marks.order) {
    name.clear();
    append_utf8(name, marks.model.name(i));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
      continue;
    }
    name.erase(0, first);
    name.erase(name.find_last_not_of(' ') + 1);
    const double width = text_width(name, Font::plain);
    const double px = marks.px(v, i);
    const double y = marks.py(v, i);
    const double gap = marks.radius(i) + 3.0;
    for (const bool left : {false, true}) {
      const double x0 = left ? px - gap - width : px + gap;
      const Box box = box_of(x0, y - font_size / 2.0 - 1.0, x0 + width,
                             y + font_size / 2.0 + 1.0);
      if (within_frame(box, v) && occupied.free(box)) {
        occupied.take(box);
        Label l{{},
                left ? px - gap : px + gap,
                y + 4.0,
                left ? Anchor::end : Anchor::start,
                box};
        append_xml_text(l.text, name);
        names.push_back(std::move(l));
        break;
      }
    }
  }
  return names;
}

// The chosen centre's coordinates, in the one of the four places around
// the cross (above right, below right, above left, below left, in that
// order when they tie) that covers the fewest marks and names; a place
// within the frame before one that is not.
Label place_centre_label(const SubstanceCentre &c, const Marks &marks,
                         const MapCentres &centres,
                         const std::vector<Label> &names, const MapView &v) {
  const std::string text =
      "x " + f12_1_trimmed(c.x) + "  y " + f12_1_trimmed(c.y);
  const double width = text_width(text, Font::bold);
  const double px = v.pixel_x(c.x);
  const double py = v.pixel_y(c.y);
  Label best;
  std::size_t best_cover = 0;
  bool best_within = false;
  for (const auto &[right, above] :
       {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
    const double x = right ? px + 8.0 : px - 8.0;
    const double baseline = above ? py - 8.0 : py + 17.0;
    const double x0 = right ? x : x - width;
    const Box box = box_of(x0, baseline - 9.0, x0 + width, baseline + 3.0);
    std::size_t cover = 0;
    for (const std::uint32_t i : marks.order) {
      cover += marks.box(v, i).overlaps(box) ? 1 : 0;
    }
    for (const Label &n : names) {
      cover += n.box.overlaps(box) ? 1 : 0;
    }
    for (const SubstanceCentre &d : centres.drawn) {
      if (d.substance != centres.chosen.substance) {
        cover += centre_mark_box(d.substance, v.pixel_x(d.x), v.pixel_y(d.y))
                         .overlaps(box)
                     ? 1
                     : 0;
      }
    }
    const bool within = within_frame(box, v);
    if (best.text.empty() || (within && !best_within) ||
        (within == best_within && cover < best_cover)) {
      best = {text, x, baseline, right ? Anchor::start : Anchor::end, box};
      best_cover = cover;
      best_within = within;
    }
  }
  return best;
}

// The labels: the names where they fit and the chosen centre's
// coordinates, which a name gives way to.
void write_labels(TextSink &sink, const Marks &marks, const MapCentres &centres,
                  const MapView &v, Occupied &occupied) {
  std::vector<Label> names = place_names(marks, v, occupied);
  std::optional<Label> centre_label;
  if (const SubstanceCentre *c = drawn_chosen(centres)) {
    centre_label = place_centre_label(*c, marks, centres, names, v);
    std::erase_if(names, [&](const Label &n) {
      return n.box.overlaps(centre_label->box);
    });
  }
  std::string &out = sink.out();
  out += "<g>\n";
  for (const Label &n : names) {
    append_label(out, n.text, n.x, n.y, n.anchor, "");
    sink.hand_on();
  }
  out += "</g>\n";
  if (centre_label) {
    append_label(out, centre_label->text, centre_label->x, centre_label->y,
                 centre_label->anchor, "kt");
  }
}

} // namespace

std::string map_coordinate_system(unsigned epsg) {
  const std::string code = "EPSG:" + std::to_string(epsg);
  const std::optional<CoordinateSystem> system = find_coordinate_system(epsg);
  return system ? coordinate_system_name(*system) + " (" + code + ")" : code;
}

MapView map_view_of(const SourceModel &model, const MapCentres &centres) {
  GroundBox box = sources_box(model);
  for (const SubstanceCentre &c : centres.drawn) {
    box.widen(c.x, c.y);
  }
  return map_view(box, page_pad + tick_label_room, title_height);
}

void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name,
                   std::string_view coordinate_system) {
  MapCentres drawn = map_centres(model, centres, substance);
  const MapView v = map_view_of(model, drawn);
  leave_out_crowded_marks(drawn, v);
  const Marks marks = marks_of(model, substance);

  // What lies below the frame, first, for the page's size.
  const double below = v.top + v.frame_height() + tick_label_room + 10.0;
  const Drawn scale = scale_and_north_arrow(v, page_pad, below);
  const Drawn system =
      coordinate_system_line(coordinate_system, page_pad, below + scale.height);
  LegendContent content;
  content.substance = substance;
  content.largest = marks.largest;
  content.kinds = marks.kinds;
  content.cross = drawn_chosen(drawn) != nullptr;
  content.undefined = !drawn.chosen.defined();
  content.centre_marks = drawn.drawn.size() > (content.cross ? 1U : 0U);
  const double key_top = below + scale.height + system.height + 8.0;
  const Drawn key = legend(content, drawn, page_pad, key_top);

  std::string title;
  append_xml_text(title, title_name);
  title += " \xE2\x80\x93 stof " + std::to_string(substance);
  const double width =
      std::max({v.left + v.frame_width() + page_pad,
                text_width(title, Font::title) + 2.0 * page_pad,
                scale.width + 2.0 * page_pad, system.width + 2.0 * page_pad,
                key.width + 2.0 * page_pad});
  const double height = key_top + key.height + page_pad;

  write_page_start(sink.out(), width, height, title);
  Occupied occupied(width, height);
  write_sources(sink, marks, v, occupied);
  write_centres(sink.out(), drawn, v, occupied);
  write_labels(sink, marks, drawn, v, occupied);
  write_frame_and_ticks(sink.out(), v);
  sink.out() += scale.svg + system.svg + key.svg + "</svg>\n";
}

} // namespace kildekort
