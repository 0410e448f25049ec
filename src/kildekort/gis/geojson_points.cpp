// The members and geometry the GeoJSON layers share.
#include "kildekort/gis/geojson_points.h"

#include <cmath>

#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/text/json_text.h"
#include "kildekort/text/number_text.h"

namespace kildekort {

// Ends right after the opening bracket with no line break: the writer's separator supplies it
// before the first feature, and append_collection_end supplies it when there are none.
void append_collection_start(std::string &out, std::string_view layer_name,
                             const CoordinateSystem &system) {
  out += "{\n\"type\": \"FeatureCollection\",\n\"name\": ";
  append_json_string(out, layer_name);
  out += ",\n\"kildesystem\": \"EPSG:" + std::to_string(system.code) +
         "\",\n\"features\": [";
}

void append_collection_end(std::string &out) { out += "\n]\n}\n"; }

bool append_position(std::string &out, double easting, double northing,
                     const CoordinateSystem &system, int decimals) {
  const GeographicPoint p = utm_to_geographic(easting, northing, system.zone,
                                              system.datum->ellipsoid);
  // Tested before anything is appended, which is what keeps out unchanged when the result is
  // false.
  if (!std::isfinite(p.longitude) || !std::isfinite(p.latitude)) {
    return false;
  }
  append_fixed(out, p.longitude, decimals);
  out += ", ";
  append_fixed(out, p.latitude, decimals);
  return true;
}

void append_point_geometry(std::string &out, double easting, double northing,
                           const CoordinateSystem &system) {
  // The position is built apart because the text before it depends on whether there is one: a
  // point opens a geometry object, and no point gives null and only the feature's closing brace.
  std::string position;
  constexpr int point_decimals = 8;
  if (!append_position(position, easting, northing, system, point_decimals)) {
    out += "\"geometry\": null }";
    return;
  }
  out += "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ ";
  out += position;
  out += " ] } }";
}

} // namespace kildekort
