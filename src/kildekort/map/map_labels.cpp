// The map's labels.
#include "kildekort/map/map_labels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kildekort/map/font_metrics.h"
#include "kildekort/map/key_order.h"
#include "kildekort/map/map_layout.h"
#include "kildekort/map/svg_elements.h"
#include "kildekort/model/extent.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"
#include "kildekort/text/xml_text.h"

namespace kildekort {
namespace {

// A label to be written: its text (XML-escaped), width, baseline and box.
struct Label {
  std::string text;
  double width{0.0}; // as drawn
  double x{0.0};
  double y{0.0};
  Anchor anchor{Anchor::start};
  Box box;
};

// Whether the box lies within the frame, clear of its edges.
bool within_frame(const Box &b, const MapView &v) {
  return b.x0 >= v.left + frame_inset &&
         b.x1 <= v.left + v.frame_width() - frame_inset &&
         b.y0 >= v.top + frame_inset &&
         b.y1 <= v.top + v.frame_height() - frame_inset;
}

// The names shown, each with the pixels of the marks it is shown beside.
using ShownNames =
    std::map<std::string, std::vector<std::pair<double, double>>>;

// Whether the name is shown beside a mark within a pixel of (px, py): one
// of the same stack.
bool shown_near(const ShownNames &shown, const std::string &name, double px,
                double py) {
  const auto at = shown.find(name);
  if (at == shown.end()) {
    return false;
  }
  return std::any_of(at->second.begin(), at->second.end(), [&](const auto &p) {
    return std::fabs(p.first - px) <= 1.0 && std::fabs(p.second - py) <= 1.0;
  });
}

// Source i's name right of its mark or else left of it, where it fits; not
// again for a source of the same name within a pixel (one of a stack).
std::optional<Label> place_name(const SourceMarks &marks, std::size_t i,
                                const MapView &v, Occupied &occupied,
                                ShownNames &shown) {
  const std::string name = shown_name(marks.model.name(i));
  if (name.empty()) {
    return std::nullopt;
  }
  const double width = text_width(name, Font::plain);
  const double px = marks.px(v, i);
  const double y = marks.py(v, i);
  const double gap = marks.radius(i) + name_gap;
  for (const bool left : {false, true}) {
    const double x0 = left ? px - gap - width : px + gap;
    const Box box = box_of(x0, y - font_size / 2.0 - 1.0, x0 + width,
                           y + font_size / 2.0 + 1.0);
    if (within_frame(box, v) && occupied.free(box)) {
      if (shown_near(shown, name, px, y)) {
        return std::nullopt;
      }
      shown[name].emplace_back(px, y);
      occupied.take(box);
      Label l{{},
              width,
              left ? px - gap : px + gap,
              y + middle_to_baseline,
              left ? Anchor::end : Anchor::start,
              box};
      append_xml_text(l.text, name);
      return l;
    }
  }
  return std::nullopt;
}

// The placed sources in the order their names are placed: the largest
// emission of the chosen substance first, those without a finite value
// last, ties in file order. Not the marks' order: a zero's ring or a
// missing value's square is larger than the least circle.
std::vector<std::uint32_t> naming_order(const SourceMarks &marks) {
  std::vector<SourceKey> keys;
  keys.reserve(marks.order.size());
  for (std::size_t i = 0; i < marks.model.source_count(); ++i) {
    if (placed(marks.model.source(i))) {
      const double q = marks.emissions[i];
      keys.push_back({descending_key(std::isfinite(q) ? q : -INFINITY),
                      static_cast<std::uint32_t>(i)});
    }
  }
  return sources_by_key(std::move(keys));
}

std::vector<Label> place_names(const SourceMarks &marks, const MapView &v,
                               Occupied &occupied) {
  std::vector<Label> names;
  ShownNames shown;
  for (const std::uint32_t i : naming_order(marks)) {
    if (std::optional<Label> l = place_name(marks, i, v, occupied, shown)) {
      names.push_back(std::move(*l));
    }
  }
  return names;
}

// How many marks, names and other centres' marks the box covers.
std::size_t covered(const Box &box, const SourceMarks &marks,
                    const MapCentres &centres, const std::vector<Label> &names,
                    const MapView &v) {
  std::size_t cover = 0;
  for (const std::uint32_t i : marks.order) {
    cover += marks.box(v, i).overlaps(box) ? 1 : 0;
  }
  for (const Label &n : names) {
    cover += n.box.overlaps(box) ? 1 : 0;
  }
  for (const DrawnCentre &d : centres.drawn) {
    if (!d.chosen) {
      cover += d.box.overlaps(box) ? 1 : 0;
    }
  }
  return cover;
}

Label place_centre_label(const DrawnCentre &c, const SourceMarks &marks,
                         const MapCentres &centres,
                         const std::vector<Label> &names, const MapView &v) {
  const std::string text = "x " + centimetres(c.centre->x, c.centre->x_below) +
                           "  y " + centimetres(c.centre->y, c.centre->y_below);
  const double width = text_width(text, Font::bold);
  Label best;
  std::size_t best_cover = 0;
  bool best_within = false;
  for (const auto &[right, above] :
       {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
    const double x = right ? c.px + label_offset : c.px - label_offset;
    const double baseline = above ? c.py - label_offset : c.py + label_below;
    const double x0 = right ? x : x - width;
    const Box box = box_of(x0, baseline - label_ascent, x0 + width,
                           baseline + label_descent);
    const std::size_t cover = covered(box, marks, centres, names, v);
    const bool within = within_frame(box, v);
    if (best.text.empty() || (within && !best_within) ||
        (within == best_within && cover < best_cover)) {
      best = {text, width, x, baseline, right ? Anchor::start : Anchor::end,
              box};
      best_cover = cover;
      best_within = within;
    }
  }
  return best;
}

} // namespace

void write_labels(TextSink &sink, const SourceMarks &marks,
                  const MapCentres &centres, const MapView &v,
                  Occupied &occupied) {
  std::vector<Label> names = place_names(marks, v, occupied);
  std::optional<Label> centre_label;
  if (const DrawnCentre *c = centres.drawn_chosen()) {
    centre_label = place_centre_label(*c, marks, centres, names, v);
    std::erase_if(names, [&](const Label &n) {
      return n.box.overlaps(centre_label->box);
    });
  }
  std::string &out = sink.out();
  out += "<g>\n";
  for (const Label &n : names) {
    append_label(out, n.text, n.width, n.x, n.y, n.anchor, "");
    sink.hand_on();
  }
  out += "</g>\n";
  if (centre_label) {
    append_label(out, centre_label->text, centre_label->width, centre_label->x,
                 centre_label->y, centre_label->anchor, "kt");
  }
}

} // namespace kildekort
