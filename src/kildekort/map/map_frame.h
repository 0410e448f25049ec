// The map's frame with coordinate ticks at round values.
#pragma once

#include <string>

#include "kildekort/map/map_view.h"

namespace kildekort {

// Pixels outside the frame that its tick labels take: below it for x, left
// of it for y (written upwards).
inline constexpr double tick_label_room = 18.0;

// The frame of the view, with ticks on its four sides at round coordinates
// (1, 2 or 5 times a power of ten apart, at least a label's width and 60
// pixels apart), labelled below it and left of it: in km where the view's
// longer side is 2 km or more, otherwise in m.
//   "575.5 km", "6223 km", "575120 m"
void write_frame_and_ticks(std::string &out, const MapView &view);

} // namespace kildekort
