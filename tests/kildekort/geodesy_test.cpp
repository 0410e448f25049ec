// The geodesy of kildekort on hand-picked cases: the projection's inverse at
// points whose longitude and latitude cs2cs gave, and the catalogue of
// coordinate systems at the edges of its ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/geodesy/wkt1.h"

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

// Where cs2cs stops answering (16 697 653.55 m from the central meridian),
// the inverse gives no point; just inside, it still gives one.
TEST(UtmInverse, NoPointBeyondItsDomain) {
  const struct {
    double easting, northing;
    UtmZone zone;
    bool inside;
  } cases[] = {
      {500000 + 16697000.0, 0, {32, north}, true},
      {500000 - 16697000.0, 9000000, {32, north}, true},
      {500000 + 16698000.0, 0, {32, north}, false},
      {500000 + 18000000.0, 0, {32, north}, false},
      {5e7, 6223456.7, {32, north}, false},
      {500000, 10000000 + 20000000.0, {33, south}, true},
      {500000, 10000000 - 20000001.0, {33, south}, false},
      {NAN, 0, {32, north}, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(in_projection_domain(c.easting, c.northing, c.zone), c.inside)
        << c.easting << " " << c.northing;
    const GeographicPoint p =
        utm_to_geographic(c.easting, c.northing, c.zone, grs80_ellipsoid);
    EXPECT_EQ(std::isfinite(p.longitude) && std::isfinite(p.latitude), c.inside)
        << c.easting << " " << c.northing;
  }
}

TEST(CoordinateSystems, CodesAtTheEdgesOfTheRanges) {
  struct Case {
    unsigned code;
    const char *name; // nullptr: not known
    int zone;
    Hemisphere hemisphere;
    const GeodeticDatum *datum;
  };
  const Case cases[] = {
      {25827, nullptr, 0, north, nullptr},
      {25828, "ETRS89 / UTM zone 28N", 28, north, &etrs89_datum},
      {25832, "ETRS89 / UTM zone 32N", 32, north, &etrs89_datum},
      {25837, "ETRS89 / UTM zone 37N", 37, north, &etrs89_datum},
      {25838, nullptr, 0, north, nullptr},
      {32600, nullptr, 0, north, nullptr},
      {32601, "WGS 84 / UTM zone 1N", 1, north, &wgs84_datum},
      {32660, "WGS 84 / UTM zone 60N", 60, north, &wgs84_datum},
      {32661, nullptr, 0, north, nullptr},
      {32700, nullptr, 0, north, nullptr},
      {32701, "WGS 84 / UTM zone 1S", 1, south, &wgs84_datum},
      {32733, "WGS 84 / UTM zone 33S", 33, south, &wgs84_datum},
      {32760, "WGS 84 / UTM zone 60S", 60, south, &wgs84_datum},
      {32761, nullptr, 0, north, nullptr},
      {4326, nullptr, 0, north, nullptr},
      {0, nullptr, 0, north, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    const std::optional<CoordinateSystem> system =
        find_coordinate_system(c.code);
    EXPECT_EQ(is_known_coordinate_system(c.code), c.name != nullptr);
    ASSERT_EQ(system.has_value(), c.name != nullptr);
    if (system) {
      EXPECT_EQ(system->code, c.code);
      EXPECT_EQ(coordinate_system_name(*system), c.name);
      EXPECT_EQ(system->zone.number, c.zone);
      EXPECT_EQ(system->zone.hemisphere, c.hemisphere);
      EXPECT_EQ(system->datum, c.datum);
    }
  }
}

TEST(CoordinateSystems, KnownRangesForAMessage) {
  EXPECT_EQ(known_code_ranges(), "25828\xE2\x80\x93"
                                 "25837, 32601\xE2\x80\x93"
                                 "32660, 32701\xE2\x80\x93"
                                 "32760");
}

// The whole text of one system, as gdalsrsinfo -o wkt1 EPSG:25832 prints it
// with its line breaks and indents taken out; the other codes are compared
// with gdalsrsinfo itself where it runs.
TEST(Wkt1, TheTextOfOneSystem) {
  EXPECT_EQ(
      wkt1_text(*find_coordinate_system(25832)),
      "PROJCS[\"ETRS89 / UTM zone 32N\",GEOGCS[\"ETRS89\","
      "DATUM[\"European_Terrestrial_Reference_System_1989\","
      "SPHEROID[\"GRS 1980\",6378137,298.257222101,"
      "AUTHORITY[\"EPSG\",\"7019\"]],AUTHORITY[\"EPSG\","
      "\"6258\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\","
      "\"8901\"]],UNIT[\"degree\",0.0174532925199433,"
      "AUTHORITY[\"EPSG\",\"9122\"]],AUTHORITY[\"EPSG\","
      "\"4258\"]],PROJECTION[\"Transverse_Mercator\"],"
      "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\","
      "9],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\","
      "500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\","
      "1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\","
      "EAST],AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\","
      "\"25832\"]]");
}

} // namespace
