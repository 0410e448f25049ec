// The catalogue of coordinate systems kildekort knows, by EPSG code: the UTM
// zones of ETRS89 and of WGS 84.
#pragma once

#include <optional>
#include <string>

#include "kildekort/geodesy/geodetic_datum.h"
#include "kildekort/geodesy/utm_zone.h"

namespace kildekort {

// A projected coordinate system: one UTM zone on one datum.
struct CoordinateSystem {
  unsigned code;              // its EPSG code
  const GeodeticDatum *datum; // never null; its ellipsoid is the projection's
  UtmZone zone;
};

// The coordinate system of an EPSG code, if kildekort knows it:
// 25828-25837 (ETRS89, zones 28N to 37N), 32601-32660 (WGS 84, zones 1N to
// 60N) and 32701-32760 (WGS 84, zones 1S to 60S).
//   25832 -> ETRS89, zone 32N
//   32733 -> WGS 84, zone 33S
//   25827 -> nothing (ETRS89 has no zone 27N here)
//   4326  -> nothing (longitude and latitude, not a projection)
std::optional<CoordinateSystem> find_coordinate_system(unsigned code);

// Whether find_coordinate_system knows the code.
//   25837 -> true, 25838 -> false, 32600 -> false, 32761 -> false
bool is_known_coordinate_system(unsigned code);

// The system's name as EPSG gives it.
//   25832 -> "ETRS89 / UTM zone 32N"
//   32733 -> "WGS 84 / UTM zone 33S"
std::string coordinate_system_name(const CoordinateSystem &system);

// The system's name with its code, as the map names it.
//   25832 -> "ETRS89 / UTM zone 32N (EPSG:25832)"
std::string coordinate_system_name_and_code(const CoordinateSystem &system);

// The known codes as a message words them, UTF-8 with en dashes:
// "25828–25837, 32601–32660, 32701–32760".
std::string known_code_ranges();

} // namespace kildekort
