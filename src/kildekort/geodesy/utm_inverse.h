// From UTM grid coordinates back to longitude and latitude.
#pragma once

#include "kildekort/geodesy/ellipsoid.h"
#include "kildekort/geodesy/utm_zone.h"

namespace kildekort {

// A point on the ellipsoid, in degrees.
struct GeographicPoint {
  double longitude; // east positive, -180 to 180
  double latitude;  // north positive, -90 to 90
};

// The longitude and latitude of the point at easting and northing (metres) in
// the zone, on the ellipsoid: the inverse of the transverse Mercator
// projection by Krüger's series in the third flattening n, to n^6, which
// holds to a few nanometres within 4000 km of the central meridian, then the
// conformal latitude taken back to the geodetic one by Newton's method. The
// longitude is brought into -180 to 180. Far beyond the zone the result is
// still the series', which cs2cs gives too, within its domain: at most
// 16 697 km east or west of the central meridian and 20 000 km north or
// south of the equator (most_easting_offset, most_northing_offset); beyond
// it, and for a coordinate that is not finite, the result is NaN.
//   500000, 0, 32N, GRS 1980            -> 9, 0
//   500000, 10000000, 33S, WGS 84       -> 15, 0
//   575123.45, 6223456.7, 32N, GRS 1980 -> 10.209251151679, 56.150214652781
//   575123.45, 6223456.7, 32N, WGS 84   -> 10.209251151658, 56.150214651665
//   300000, 7000000, 33S, WGS 84        -> 12.982494344806, -27.107979523627
//   0, 8880000, 1N, WGS 84              -> 158.773012974331, 79.040830249269
//   0, 0, 1N, WGS 84                    -> 178.511256115613, 0
//   18000000 + 500000, 0, 32N, GRS 1980 -> NaN, NaN
GeographicPoint utm_to_geographic(double easting, double northing, UtmZone zone,
                                  const Ellipsoid &ellipsoid);

// Whether the grid point lies in the inverse's domain (above): within
// most_easting_offset of the central meridian's easting and within
// most_northing_offset of the equator's northing, both finite.
//   16697000 + 500000, 0, 32N -> true; 16698000 + 500000, 0, 32N -> false
bool in_projection_domain(double easting, double northing, UtmZone zone);

} // namespace kildekort
