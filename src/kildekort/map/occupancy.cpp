// The map's occupancy grid.
#include "kildekort/map/occupancy.h"

#include <algorithm>
#include <cmath>

namespace kildekort {
namespace {

// The pixel at or below v, within the grid's 16 bits: the conversion
// truncates toward zero, so a negative value with a fraction is stepped
// down. (A NaN lies at the lowest.)
std::int16_t pixel_below(double v) {
  // Clamped before the casts, since converting a double beyond the integer's range is undefined.
  // The limits are whole numbers, so the step down below cannot leave the 16 bits.
  const double c = std::clamp(v, -32768.0, 32767.0);
  if (!(c == c)) {
    return -32768;
  }
  const auto t = static_cast<std::int32_t>(c);
  // For -1.5 the cast gives -1, which lies above it, so the result is -2; 1.5 gives 1 at once.
  return static_cast<std::int16_t>(static_cast<double>(t) > c ? t - 1 : t);
}

// The mirror of pixel_below: truncation falls short only for a positive fraction, so 3.2 becomes 4
// while -1.5 is already right at -1.
std::int16_t pixel_above(double v) {
  const double c = std::clamp(v, -32768.0, 32767.0);
  if (!(c == c)) {
    return -32768;
  }
  const auto t = static_cast<std::int32_t>(c);
  return static_cast<std::int16_t>(static_cast<double>(t) < c ? t + 1 : t);
}

// The extra cell takes in the far edge (720 pixels give 31 cells) and leaves at least one for a
// width of 0, so that columns_ - 1 and rows_ - 1 never wrap.
std::size_t cells_across(double pixels) {
  const double whole = std::clamp(std::ceil(pixels), 0.0, 32767.0);
  return static_cast<std::size_t>(whole) / Occupied::cell + 1;
}

} // namespace

Box box_of(double x0, double y0, double x1, double y1) {
  return {pixel_below(x0), pixel_below(y0), pixel_above(x1), pixel_above(y1)};
}

Occupied::Occupied(double width, double height)
    : columns_(cells_across(width)), rows_(cells_across(height)),
      cells_(columns_ * rows_) {}

std::size_t Occupied::column_of(int x) const {
  // Negative pixels are caught before the conversion to an unsigned type, where they would wrap to
  // a huge column.
  return x <= 0 ? 0
                : std::min(static_cast<std::size_t>(x / cell), columns_ - 1);
}

std::size_t Occupied::row_of(int y) const {
  return y <= 0 ? 0 : std::min(static_cast<std::size_t>(y / cell), rows_ - 1);
}

// Visits the cells the box reaches into until visit returns false.
template <class Visit>
bool Occupied::every_cell(const Box &box, Visit &&visit) const {
  // Both ends are included, and take and free walk the same cells, so two boxes that overlap meet
  // in at least one cell, also beyond the page's edge.
  for (std::size_t r = row_of(box.y0); r <= row_of(box.y1); ++r) {
    for (std::size_t c = column_of(box.x0); c <= column_of(box.x1); ++c) {
      if (!visit(r * columns_ + c)) {
        return false;
      }
    }
  }
  return true;
}

void Occupied::take(const Box &box) {
  every_cell(box, [&](std::size_t i) {
    Cell &c = cells_[i];
    if (c.full || std::any_of(c.boxes.begin(), c.boxes.end(),
                              [&](const Box &b) { return b.holds(box); })) {
      return true;
    }
    // The 49th box that no kept one holds fills the cell: its boxes are dropped, free refuses it
    // from then on, and kept_at gives 0 for it.
    if (c.boxes.size() == most_kept) {
      c.full = true;
      c.boxes = {};
      return true;
    }
    c.boxes.push_back(box);
    return true;
  });
}

bool Occupied::free(const Box &box) const {
  return every_cell(box, [&](std::size_t i) {
    const Cell &c = cells_[i];
    // The first conflict ends the walk. Boxes that only share an edge do not overlap.
    return !c.full &&
           std::none_of(c.boxes.begin(), c.boxes.end(),
                        [&](const Box &b) { return b.overlaps(box); });
  });
}

std::size_t Occupied::kept_at(int x, int y) const {
  return cells_[row_of(y) * columns_ + column_of(x)].boxes.size();
}

} // namespace kildekort
