// What the GeoJSON layers share: a FeatureCollection of points, its members
// before and after the features, and a point's geometry from the file's
// coordinates.
#pragma once

#include <string>
#include <string_view>

#include "kildekort/geodesy/coordinate_systems.h"

namespace kildekort {

// Appends the collection's members before its features: its name, and the
// file's own system in "kildesystem" (no crs member: the coordinates are
// WGS 84, as RFC 7946 has them).
//   {
//   "type": "FeatureCollection",
//   "name": "punkter",
//   "kildesystem": "EPSG:25832",
//   "features": [
void append_collection_start(std::string &out, std::string_view layer_name,
                             const CoordinateSystem &system);

// Appends the end of the features and of the collection.
void append_collection_end(std::string &out);

// Appends the grid point's longitude and latitude, "lon, lat" to the
// decimals given; false, and nothing appended, where the projection gives
// none.
bool append_position(std::string &out, double easting, double northing,
                     const CoordinateSystem &system, int decimals);

// Appends a feature's geometry and closes the feature: the point at
// easting and northing in system, taken to longitude and latitude with 8
// decimals (about 1 mm), ETRS89 taken as WGS 84 (they agree to about 1 m);
// null where the projection gives no point.
//   575123.45, 6223456.7 in EPSG:25832 ->
//   "geometry": { "type": "Point", "coordinates": [ 10.20925115, 56.15021465 ]
//   } }
void append_point_geometry(std::string &out, double easting, double northing,
                           const CoordinateSystem &system);

} // namespace kildekort
