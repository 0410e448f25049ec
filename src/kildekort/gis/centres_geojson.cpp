// The centres' GeoJSON layer.
#include "kildekort/gis/centres_geojson.h"

#include <string>

#include "kildekort/gis/geojson_points.h"
#include "kildekort/text/json_text.h"

namespace kildekort {
namespace {

// A substance's centre's feature.
void append_centre(std::string &out, const SubstanceCentre &c,
                   const SinglePrecisionCentre &single,
                   const CoordinateSystem &system) {
  // Opens the feature and its properties; the properties are closed below, but the feature's own
  // brace comes from append_point_geometry, which therefore has to be the last call.
  out += "{ \"type\": \"Feature\", \"properties\": { \"stof\": ";
  out += std::to_string(c.substance);
  out += ", \"kilder\": ";
  out += std::to_string(c.sources);
  out += ", \"sum\": ";
  append_json_number(out, c.sum);
  out += ", \"x\": ";
  append_json_number(out, c.x);
  out += ", \"y\": ";
  append_json_number(out, c.y);
  // For the other substances the two members are left out altogether, so a null here always
  // belongs to substance 1.
  if (c.substance == 1) {
    out += ", \"punktv_x\": ";
    append_json_number(out, single.x);
    out += ", \"punktv_y\": ";
    append_json_number(out, single.y);
  }
  out += " }, ";
  // The same pair is given twice: as grid coordinates in the properties, and here as longitude and
  // latitude.
  append_point_geometry(out, c.x, c.y, system);
}

} // namespace

void write_centres_geojson(TextSink &sink,
                           const std::vector<SubstanceCentre> &centres,
                           const SinglePrecisionCentre &single,
                           std::string_view layer_name,
                           const CoordinateSystem &system) {
  std::string &out = sink.out();
  append_collection_start(out, layer_name, system);
  // Changes to a comma and line break only once a feature is written, so undefined centres at the
  // front leave no leading comma.
  const char *separator = "\n";
  for (const SubstanceCentre &c : centres) {
    if (c.defined()) {
      out += separator;
      separator = ",\n";
      append_centre(out, c, single, system);
      sink.hand_on();
    }
  }
  // Runs with no centre defined too, which leaves an empty but well-formed features array.
  append_collection_end(out);
}

} // namespace kildekort
