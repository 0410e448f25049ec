// The ellipsoids the coordinate systems rest on, by their defining numbers.
#pragma once

namespace kildekort {

// An ellipsoid of revolution as a geodetic datum defines it.
struct Ellipsoid {
  double semi_major_axis;    // a, in metres
  double inverse_flattening; // 1/f = a/(a - b)
};

// GRS 1980, the ellipsoid of ETRS89.
inline constexpr Ellipsoid grs80_ellipsoid{6378137.0, 298.257222101};

// The WGS 84 ellipsoid; its flattening differs from GRS 1980's in the ninth
// digit, which moves a point by some 0.1 mm.
inline constexpr Ellipsoid wgs84_ellipsoid{6378137.0, 298.257223563};

} // namespace kildekort
