// The polygons that draw a substance's spread: its standard-distance circle
// and its standard deviational ellipse, and the vertices of their rings,
// the same for every layer that writes them.
#pragma once

#include <cstddef>
#include <optional>

#include "kildekort/model/centres.h"
#include "kildekort/model/spread.h"

namespace kildekort {

// An ellipse in the file's system: its centre, its semi-axes (m), the
// bearing of the long one (degrees clockwise from the grid's north), and
// the decimals its ring's vertices are written with (ring_decimals).
struct SpreadEllipse {
  double x{0.0};
  double y{0.0};
  double long_semi_axis{0.0};
  double short_semi_axis{0.0};
  double rotation{0.0};
  int decimals{0};
};

// The substance's standard-distance circle: centred on its centre, of
// radius the standard distance, the ring starting due north; none where the
// standard distance is not measured, is 0 (all at one place) or is not
// finite, or where its ring cannot be written (ring_decimals).
//   centre (575179.7, 6223522.0), standard distance 406 -> a circle of
//   semi-axes 406, rotation 0
std::optional<SpreadEllipse> standard_distance_circle(const SubstanceCentre &c,
                                                      const SubstanceSpread &s);

// The substance's standard deviational ellipse: where it is an ellipse or a
// circle (a line or one place has none), with finite semi-axes and a ring
// that can be written (ring_decimals).
std::optional<SpreadEllipse> deviational_ellipse(const SubstanceCentre &c,
                                                 const SubstanceSpread &s);

// The vertices of the ellipse's ring, N for a long semi-axis a:
// max(72, ⌈π / acos(1 − 1 m / a)⌉), so that no chord lies more than 1 m
// inside the curve; 72 for an a of 1 m or less, and at most the count of
// an a of 20 000 km (half the Earth round), which no ring on the Earth
// exceeds.
//   a 406 m -> 72; a 41 400 m -> 452
std::size_t ring_vertex_count(double long_semi_axis);

// The decimals a ring's vertices are written with in the file's system:
// to the millimetre, or finer where a tenth of the ring's least step (at
// the ends of its long axis, about b·2π/N for a short semi-axis b and N
// vertices) is finer, so that rounding moves no vertex across another and
// the ring stays a simple one; none where that takes more than 8 (b below
// about 1 µm): a double's step at a coordinate of 10^7 m is 2·10^-9 m. The
// degrees of a GeoJSON ring take 5 more (10^-5 degree is about 1 m). The
// vertices come of the library's sine and cosine, whose last bits are the
// platform's: so rounded, every platform writes them alike.
//   b 100 m, 72 vertices -> 3; b 0.667 mm -> 6; b 1 µm -> none
std::optional<int> ring_decimals(double short_semi_axis, std::size_t count);
inline constexpr int geojson_extra_decimals = 5;

// The decimals of a rotation (a billionth of a degree), which comes of the
// library's arc tangent: so rounded, every platform writes it alike.
inline constexpr int rotation_decimals = 9;

// A point in the file's system.
struct GridPoint {
  double x;
  double y;
};

// Vertex j (0 to count - 1) of the ring of count vertices, at the
// parametric angle t = 2π·j / count: centre + a·cos t·u + b·sin t·v, u the
// long axis's unit vector (sin R, cos R) for the bearing R, v the short
// one's, a quarter turn anticlockwise from it (−cos R, sin R). So the ring
// starts at the long axis's end along the bearing and goes anticlockwise.
//   centre (0, 0), a 2, b 1, R 90, 4 vertices -> (2, 0), (0, 1), (−2, 0),
//   (0, −1)
GridPoint ring_vertex(const SpreadEllipse &e, std::size_t count, std::size_t j);

} // namespace kildekort
