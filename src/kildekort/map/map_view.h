// Where the map puts the ground: equal scale in x and y, north up, in a
// frame on the page.
#pragma once

#include "kildekort/model/extent.h"

namespace kildekort {

// The least box of ground points (m) that holds every point widened into
// it; empty until the first.
struct GroundBox {
  bool any{false};
  double x0{0.0};
  double y0{0.0};
  double x1{0.0};
  double y1{0.0};
  void widen(double x, double y);
};

// The box of the sources with a place on the map, by the coordinates their
// file writes: their extent.
GroundBox sources_box(const Extent &extent);

struct MapView {
  double x0{0.0};     // west edge of the view (m)
  double y1{0.0};     // north edge of the view (m)
  double width{0.0};  // of the view (m)
  double height{0.0}; // of the view (m)
  double scale{0.0};  // pixels per metre
  double left{0.0};   // pixel x of the frame's west edge
  double top{0.0};    // pixel y of the frame's north edge
  double pixel_x(double x) const { return left + (x - x0) * scale; }
  double pixel_y(double y) const { return top + (y1 - y) * scale; }
  double frame_width() const { return width * scale; }
  double frame_height() const { return height * scale; }
};

// The frame's longer side, and the margin inside it around what the view
// holds: room for the largest circle and a label beside it.
inline constexpr double frame_side = 720.0;
inline constexpr double frame_margin = 30.0;
// The least width and height of what the view holds, so that one step of
// single precision at a plant's coordinates (0.5 m) stays a few pixels.
inline constexpr double least_extent = 100.0;

// The view of the box (in the middle): at least least_extent metres each
// way, neither side less than half the other, then grown by frame_margin
// pixels on every side; the frame's longer side is frame_side pixels, its
// west and north edges at left and top. An empty box is a point at 0, 0.
//   box 0..10 by 0..20 m -> 100 by 100 m held, 6.6 pixels a metre; with
//   the margin 109.1 by 109.1 m, a frame of 720 by 720 pixels
MapView map_view(const GroundBox &box, double left, double top);

} // namespace kildekort
