// The centres' marks on the map: the chosen substance's red cross, and
// another substance's numbered green mark; with the boxes they cover.
#pragma once

#include <cstddef>
#include <string>

#include "kildekort/map/occupancy.h"

namespace kildekort {

// The chosen substance's centre: a red cross on a white outline.
inline constexpr double cross_arm = 14.0;
void append_cross(std::string &out, double px, double py);

// Another substance's centre: a green dot with its number above right.
void append_centre_mark(std::string &out, std::size_t substance, double px,
                        double py);

// The box a centre's mark covers at (px, py): the cross's for the chosen
// substance, else the numbered mark's.
Box centre_box(std::size_t substance, bool chosen, double px, double py);

} // namespace kildekort
