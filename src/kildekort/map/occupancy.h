// The boxes already taken on the map's page, so that a label goes only
// where it covers nothing: a grid of cells, each keeping the boxes that
// reach into it, with the work per cell bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kildekort {

// A box on the page in whole pixels, so kept small (a box per source).
struct Box {
  std::int16_t x0{0};
  std::int16_t y0{0};
  std::int16_t x1{0};
  std::int16_t y1{0};
  bool overlaps(const Box &o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool holds(const Box &o) const {
    return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1;
  }
};

// The box of pixels that covers x0..x1 across and y0..y1 down, widened
// outwards to whole pixels and kept within what a Box holds.
//   box_of(1.5, 2.5, 3.2, 4.0) -> {1, 2, 4, 4}
Box box_of(double x0, double y0, double x1, double y1);

class Occupied {
public:
  // A page of width by height pixels; a box beyond it counts in the cells
  // at its edge.
  Occupied(double width, double height);

  // Takes the box. A box that a box already kept holds changes no answer
  // and is not kept again (a stack of equal marks is kept once); a cell
  // that would keep more than most_kept boxes is full instead.
  void take(const Box &box);
  // Whether the box overlaps no box taken: false in a full cell.
  bool free(const Box &box) const;
  // The boxes kept by the cell that holds the pixel (x, y).
  std::size_t kept_at(int x, int y) const;

  static constexpr std::size_t most_kept = 48;
  static constexpr int cell = 24; // pixels a side

private:
  struct Cell {
    std::vector<Box> boxes;
    bool full{false};
  };
  std::size_t column_of(int x) const;
  std::size_t row_of(int y) const;
  template <class Visit> bool every_cell(const Box &box, Visit &&visit) const;

  std::size_t columns_;
  std::size_t rows_;
  std::vector<Cell> cells_;
};

} // namespace kildekort
