// The two geodetic datums of the coordinate systems kildekort knows, with
// their names and EPSG codes.
#pragma once

#include <string_view>

#include "kildekort/geodesy/ellipsoid.h"

namespace kildekort {

// A geodetic datum and the geographic coordinate system on it (Greenwich,
// degrees), as the coordinate systems' names and their WKT name them.
struct GeodeticDatum {
  std::string_view name;           // EPSG's name of the geographic system
  std::string_view datum_name;     // the datum's name in WKT
  std::string_view ellipsoid_name; // the ellipsoid's name in WKT
  Ellipsoid ellipsoid;
  unsigned geographic_code; // EPSG code of the geographic system
  unsigned datum_code;      // EPSG code of the datum
  unsigned ellipsoid_code;  // EPSG code of the ellipsoid
};

inline constexpr GeodeticDatum etrs89_datum{
    "ETRS89",   "European_Terrestrial_Reference_System_1989",
    "GRS 1980", grs80_ellipsoid,
    4258,       6258,
    7019};

inline constexpr GeodeticDatum wgs84_datum{
    "WGS 84", "WGS_1984", "WGS 84", wgs84_ellipsoid, 4326, 6326, 7030};

} // namespace kildekort
