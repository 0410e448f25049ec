// The GeoJSON writer.
#include "kildekort/gis/geojson.h"

#include <cmath>
#include <string>

#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/model/extent.h"
#include "kildekort/text/json_text.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"

namespace kildekort {
namespace {

// The point's geometry: the grid coordinates taken to longitude and
// latitude; null when they lie beyond what the projection gives.
void append_geometry(std::string &out, double easting, double northing,
                     const CoordinateSystem &system) {
  // Outside its domain utm_to_geographic returns NaN for both values, which the test below turns
  // into a null geometry. In zone 32N an easting of 18500000 lies 18000000 m from the central
  // meridian's 500000, beyond the 16697000 allowed.
  const GeographicPoint p = utm_to_geographic(easting, northing, system.zone,
                                              system.datum->ellipsoid);
  if (!std::isfinite(p.longitude) || !std::isfinite(p.latitude)) {
    // One brace here against two at the end: no geometry object has been opened, so only the
    // feature is left to close.
    out += "\"geometry\": null }";
    return;
  }
  out += "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ ";
  // Longitude comes first, as GeoJSON orders a position. Eight decimals turn 10.209251151679 into
  // 10.20925115.
  append_fixed(out, p.longitude, 8);
  out += ", ";
  append_fixed(out, p.latitude, 8);
  out += " ] } }";
}

// Starts with a comma, so at least one property must already stand before it.
void append_place(std::string &out, double x, double y) {
  out += ", \"x\": ";
  append_json_number(out, x);
  out += ", \"y\": ";
  append_json_number(out, y);
}

// A source's feature: its number, name, place and the emissions its own
// record gives.
void append_source(std::string &out, const SourceModel &model, std::size_t i,
                   const CoordinateSystem &system) {
  // The feature opened here is closed by append_geometry, on its null path as well, so nothing may
  // be appended to it after that call.
  const Source &s = model.source(i);
  out += "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"kilde\", "
         "\"nr\": ";
  out += std::to_string(s.nr);
  out += ", \"navn\": ";
  append_json_string(out, utf8_of(model.name(i)));
  append_place(out, s.file_x, s.file_y);
  EmissionCursor emissions = model.emissions(i);
  // The bound is the source's own count, not the model's, so features may differ in which members
  // they have: a source giving two substances gets stof1 and stof2 only. With a count of 0 nothing
  // is added and the object stays well formed, as each member brings its own leading comma.
  for (std::size_t k = 1, given = model.substances_of(i); k <= given; ++k) {
    out += ", \"stof" + std::to_string(k) + "\": ";
    // next() is called once per k, which keeps the number in the key in step with the value. A
    // missing value still gets its key, with null.
    if (const std::optional<double> q = emissions.next()) {
      append_json_number(out, *q);
    } else {
      out += "null";
    }
  }
  out += " }, ";
  append_geometry(out, s.file_x, s.file_y, system);
}

// A substance's centre's feature.
void append_centre(std::string &out, const SubstanceCentre &c,
                   const CoordinateSystem &system) {
  // Has the same slags and stof members at its head as readers need to tell centres from sources,
  // since both kinds stand in one features array.
  out += "{ \"type\": \"Feature\", \"properties\": { \"slags\": "
         "\"tyngdepunkt\", \"stof\": ";
  out += std::to_string(c.substance);
  out += ", \"sum\": ";
  append_json_number(out, c.sum);
  out += ", \"kilder\": ";
  out += std::to_string(c.sources);
  append_place(out, c.x, c.y);
  out += " }, ";
  append_geometry(out, c.x, c.y, system);
}

} // namespace

void write_geojson(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::string_view layer_name,
                   const CoordinateSystem &system) {
  std::string &out = sink.out();
  out += "{\n\"type\": \"FeatureCollection\",\n\"name\": ";
  append_json_string(out, layer_name);
  out += ",\n\"kildesystem\": \"EPSG:" + std::to_string(system.code) +
         "\",\n\"features\": [";
  // Carried from the sources' loop into the centres' loop, so the first centre gets a comma
  // exactly when some source was written before it.
  const char *separator = "\n";
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    if (placed(model.source(i))) {
      out += separator;
      separator = ",\n";
      append_source(out, model, i, system);
      // Each feature is handed on when complete, so the text waiting in the sink need not grow
      // with the whole layer.
      sink.hand_on();
    }
  }
  for (const SubstanceCentre &c : centres) {
    if (c.defined()) {
      out += separator;
      separator = ",\n";
      append_centre(out, c, system);
      sink.hand_on();
    }
  }
  // Appended after the last hand_on, so the end of the collection remains in the sink for the
  // caller to pass on.
  out += "\n]\n}\n";
}

} // namespace kildekort
