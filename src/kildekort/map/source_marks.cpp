// The sources' marks on the map.
#include "kildekort/map/source_marks.h"

#include <algorithm>
#include <cmath>

#include "kildekort/map/key_order.h"
#include "kildekort/map/svg_elements.h"
#include "kildekort/model/extent.h"

namespace kildekort {

// Emissions of one substance become marks here, sorted into four kinds by one rule that the
// radius, the drawing and the kinds found all go by. source_marks needs two passes: the first
// finds the largest finite size, and only then can the second scale each radius to it. The second
// also orders the placed sources for drawing.
MarkKind mark_kind(std::optional<double> q) {
  if (!q || !std::isfinite(*q)) {
    return MarkKind::missing;
  }
  return *q > 0.0 ? MarkKind::positive
                  : (*q < 0.0 ? MarkKind::negative : MarkKind::zero);
}

double mark_radius(std::optional<double> q, double largest) {
  const MarkKind kind = mark_kind(q);
  // These return before the division, so a model whose emissions are all zero, with largest at 0,
  // never divides by it.
  if (kind == MarkKind::zero || kind == MarkKind::missing) {
    return 3.0;
  }
  // A quarter of the largest emission gets half its radius, 9 pixels; below 1/144 of it the floor
  // of 1.5 holds.
  return std::max(1.5, largest_radius * std::sqrt(std::fabs(*q) / largest));
}

void append_source_mark(std::string &out, MarkKind kind, double px, double py,
                        double radius) {
  if (kind == MarkKind::missing) {
    out += "<rect class=\"u\"";
    append_attribute(out, "x", px - 2.5);
    append_attribute(out, "y", py - 2.5);
    out += " width=\"5\" height=\"5\"/>\n";
    return;
  }
  out += "<circle class=\"";
  out += kind == MarkKind::positive ? 'p'
                                    : (kind == MarkKind::negative ? 'n' : 'z');
  out += '"';
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  append_attribute(out, "r", radius);
  out += "/>\n";
}

SourceMarks source_marks(const SourceModel &model, std::size_t substance) {
  // The marks keep a reference to the model, which must outlive them.
  SourceMarks marks{model, substance, 0.0, {}, {}, {}, {}};
  marks.emissions.resize(model.source_count());
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<double> q = model.emission(i, substance);
    marks.emissions[i] = q ? *q : NAN;
    // An infinite value is left out, as it would shrink every finite mark to the least radius.
    // Sources without a place still count towards the largest.
    if (q && std::isfinite(*q)) {
      marks.largest = std::max(marks.largest, std::fabs(*q));
    }
  }
  marks.radii.resize(model.source_count());
  // The largest first, so that a small mark lies on top; equal ones in file
  // order.
  std::vector<SourceKey> keys;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<double> q = marks.emission(i);
    marks.radii[i] = mark_radius(q, marks.largest);
    if (placed(model.source(i))) {
      keys.push_back(
          {descending_key(marks.radii[i]), static_cast<std::uint32_t>(i)});
      // Set for placed sources only, so a kind that no mark on the map has stays false.
      marks.kinds[static_cast<int>(mark_kind(q))] = true;
    }
  }
  marks.order = sources_by_key(std::move(keys));
  return marks;
}

} // namespace kildekort
