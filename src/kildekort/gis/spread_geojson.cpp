// The circles' and the ellipses' GeoJSON layers.
#include "kildekort/gis/spread_geojson.h"

#include <cmath>
#include <optional>
#include <string>

#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/gis/geojson_points.h"
#include "kildekort/gis/spread_polygons.h"
#include "kildekort/text/json_text.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Appends the ellipse's ring as the feature's geometry and closes the
// feature; null where a vertex has no longitude and latitude.
void append_ring_geometry(std::string &out, const SpreadEllipse &e,
                          const CoordinateSystem &system) {
  const std::size_t count = ring_vertex_count(e.long_semi_axis);
  std::string ring;
  for (std::size_t j = 0; j < count; ++j) {
    const GridPoint v = ring_vertex(e, count, j);
    ring += "[ ";
    if (!append_position(ring, v.x, v.y, system,
                         e.decimals + geojson_extra_decimals)) {
      out += "\"geometry\": null }";
      return;
    }
    ring += " ], ";
  }
  out += "\"geometry\": { \"type\": \"Polygon\", \"coordinates\": [ [ ";
  out += ring;
  // The first vertex again, as its text stands, so the ring is closed.
  out.append(ring, 0, ring.find(']') + 1);
  out += " ] ] } }";
}

// A measure's value; null where the substance has none.
void append_measure(std::string &out, bool measured, double value) {
  if (measured) {
    append_json_number(out, value);
  } else {
    out += "null";
  }
}

// The members of a feature before its own properties.
void append_feature_start(std::string &out, const SubstanceCentre &c) {
  out += "{ \"type\": \"Feature\", \"properties\": { \"stof\": ";
  out += std::to_string(c.substance);
  out += ", \"CenterX\": ";
  append_json_number(out, c.x);
  out += ", \"CenterY\": ";
  append_json_number(out, c.y);
}

// The layer of a feature per substance, its polygon the one polygon_of
// gives (a null geometry where it gives none), its properties after CenterY
// appended by properties.
template <class PolygonOf, class Properties>
void write_polygons(TextSink &sink, const std::vector<SubstanceCentre> &centres,
                    const std::vector<SubstanceSpread> &spreads,
                    std::string_view layer_name, const CoordinateSystem &system,
                    PolygonOf polygon_of, Properties properties) {
  std::string &out = sink.out();
  append_collection_start(out, layer_name, system);
  const char *separator = "\n";
  for (std::size_t k = 0; k < centres.size(); ++k) {
    out += separator;
    separator = ",\n";
    append_feature_start(out, centres[k]);
    properties(out, spreads[k]);
    out += " }, ";
    if (const std::optional<SpreadEllipse> e =
            polygon_of(centres[k], spreads[k])) {
      append_ring_geometry(out, *e, system);
    } else {
      out += "\"geometry\": null }";
    }
    sink.hand_on();
  }
  append_collection_end(out);
}

} // namespace

void write_circles_geojson(TextSink &sink,
                           const std::vector<SubstanceCentre> &centres,
                           const std::vector<SubstanceSpread> &spreads,
                           std::string_view layer_name,
                           const CoordinateSystem &system) {
  write_polygons(sink, centres, spreads, layer_name, system,
                 standard_distance_circle,
                 [](std::string &out, const SubstanceSpread &s) {
                   out += ", \"StdDist\": ";
                   append_measure(out, s.measured(), s.standard_distance);
                 });
}

void write_ellipses_geojson(TextSink &sink,
                            const std::vector<SubstanceCentre> &centres,
                            const std::vector<SubstanceSpread> &spreads,
                            std::string_view layer_name,
                            const CoordinateSystem &system) {
  write_polygons(sink, centres, spreads, layer_name, system,
                 deviational_ellipse,
                 [](std::string &out, const SubstanceSpread &s) {
                   out += ", \"XStdDist\": ";
                   append_measure(out, s.measured(), s.short_semi_axis);
                   out += ", \"YStdDist\": ";
                   append_measure(out, s.measured(), s.long_semi_axis);
                   out += ", \"Rotation\": ";
                   if (s.has_rotation()) {
                     append_axis_bearing(out, s.rotation, rotation_decimals);
                   } else {
                     out += "null";
                   }
                 });
}

} // namespace kildekort
