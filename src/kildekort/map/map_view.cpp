// The map's view.
#include "kildekort/map/map_view.h"

#include <algorithm>
#include <cmath>

namespace kildekort {

void GroundBox::widen(double x, double y) {
  if (!any) {
    x0 = x1 = x;
    y0 = y1 = y;
    any = true;
    return;
  }
  x0 = std::min(x0, x);
  x1 = std::max(x1, x);
  y0 = std::min(y0, y);
  y1 = std::max(y1, y);
}

GroundBox sources_box(const Extent &extent) {
  if (extent.placed == 0) {
    return {};
  }
  return {true, extent.x_min, extent.y_min, extent.x_max, extent.y_max};
}

MapView map_view(const GroundBox &box, double left, double top) {
  const GroundBox b = box.any ? box : GroundBox{true, 0.0, 0.0, 0.0, 0.0};
  double w = std::max(b.x1 - b.x0, least_extent);
  double h = std::max(b.y1 - b.y0, least_extent);
  const double longer = std::max(w, h);
  w = std::max(w, longer / 2.0);
  h = std::max(h, longer / 2.0);
  MapView v;
  v.scale = (frame_side - 2.0 * frame_margin) / longer;
  const double grown = frame_margin / v.scale;
  v.width = w + 2.0 * grown;
  v.height = h + 2.0 * grown;
  // Subtle: the middle from the halves, as the sum of two coordinates near
  // the largest double would be infinite.
  v.x0 = (b.x0 / 2.0 + b.x1 / 2.0) - v.width / 2.0;
  v.y1 = (b.y0 / 2.0 + b.y1 / 2.0) + v.height / 2.0;
  v.left = left;
  v.top = top;
  return v;
}

} // namespace kildekort
