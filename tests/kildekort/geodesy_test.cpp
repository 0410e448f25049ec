// The geodesy of kildekort on hand-picked cases: the projection's inverse at
// points whose longitude and latitude cs2cs gave.
#include <gtest/gtest.h>

#include <cmath>

#include "kildekort/geodesy/utm_inverse.h"

namespace {

using namespace kildekort;

constexpr Hemisphere north = Hemisphere::north;
constexpr Hemisphere south = Hemisphere::south;

TEST(UtmInverse, PointsOfKnownPosition) {
  struct Case {
    double easting, northing;
    UtmZone zone;
    const Ellipsoid *ellipsoid;
    double longitude, latitude; // cs2cs -f %.12f
  };
  const Case cases[] = {
      {500000, 0, {32, north}, &grs80_ellipsoid, 9, 0},
      {500000, 10000000, {33, south}, &wgs84_ellipsoid, 15, 0},
      {575123.45,
       6223456.7,
       {32, north},
       &grs80_ellipsoid,
       10.209251151679,
       56.150214652781},
      {575123.45,
       6223456.7,
       {32, north},
       &wgs84_ellipsoid,
       10.209251151658,
       56.150214651665},
      {300000,
       7000000,
       {33, south},
       &wgs84_ellipsoid,
       12.982494344806,
       -27.107979523627},
      {0,
       8880000,
       {1, north},
       &wgs84_ellipsoid,
       158.773012974331,
       79.040830249269},
      // West of zone 1's edge, across 180 degrees.
      {0, 0, {1, north}, &wgs84_ellipsoid, 178.511256115613, 0},
      {1000000, 0, {60, north}, &wgs84_ellipsoid, -178.511256115613, 0},
  };
  // cs2cs gives 12 decimals; the two ellipsoids are 1e-9 degrees apart at
  // 56 degrees north.
  for (const Case &c : cases) {
    const GeographicPoint p =
        utm_to_geographic(c.easting, c.northing, c.zone, *c.ellipsoid);
    EXPECT_NEAR(p.longitude, c.longitude, 1e-11)
        << c.easting << " " << c.northing;
    EXPECT_NEAR(p.latitude, c.latitude, 1e-11)
        << c.easting << " " << c.northing;
  }
}

} // namespace
