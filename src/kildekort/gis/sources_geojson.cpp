// The sources' GeoJSON layer.
#include "kildekort/gis/sources_geojson.h"

#include <optional>
#include <string>

#include "kildekort/gis/geojson_points.h"
#include "kildekort/gis/share_total.h"
#include "kildekort/model/extent.h"
#include "kildekort/text/json_text.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"

namespace kildekort {
namespace {

// A source's feature: its number, name, place, the emissions its own
// record gives and their shares; values is room for its emissions.
void append_source(std::string &out, const SourceModel &model, std::size_t i,
                   const std::vector<SubstanceCentre> &centres,
                   const std::vector<SubstanceSpread> &spreads,
                   const CoordinateSystem &system,
                   std::vector<std::optional<double>> &values) {
  const Source &s = model.source(i);
  out += "{ \"type\": \"Feature\", \"properties\": { \"nr\": ";
  out += std::to_string(s.nr);
  out += ", \"navn\": ";
  append_json_string(out, utf8_of(model.name(i)));
  out += ", \"x\": ";
  append_json_number(out, s.file_x);
  out += ", \"y\": ";
  append_json_number(out, s.file_y);
  // The source's emissions, walked once for both kinds of field.
  values.clear();
  EmissionCursor emissions = model.emissions(i);
  // Runs to the count this source's record gives, not to the model's, so features may differ in
  // their fields: a record giving 2 of 5 substances gets stof1, stof2, andel1 and andel2, and
  // nothing for the other three.
  for (std::size_t k = 1, given = model.substances_of(i); k <= given; ++k) {
    values.push_back(emissions.next());
  }
  for (std::size_t k = 1; k <= values.size(); ++k) {
    out += ", \"stof";
    out += std::to_string(k);
    out += "\": ";
    if (const std::optional<double> q = values[k - 1]) {
      append_json_number(out, *q);
    } else {
      out += "null";
    }
  }
  // A second pass, so that all the stof members come before the first andel. centres and spreads
  // must reach as far as the longest record, since they are read at k - 1 unchecked.
  for (std::size_t k = 1; k <= values.size(); ++k) {
    out += ", \"andel";
    out += std::to_string(k);
    out += "\": ";
    const std::optional<double> q = values[k - 1];
    // A share needs both the emission and a total: 12.5 of a total of 25 gives 0.5, an emission of
    // 0 gives 0, and either one missing gives null.
    if (const std::optional<double> total =
            share_total(centres[k - 1], spreads[k - 1]);
        q && total) {
      append_json_share(out, *q / *total);
    } else {
      out += "null";
    }
  }
  // Closes the properties only; the feature's own brace is left to append_point_geometry.
  out += " }, ";
  append_point_geometry(out, s.file_x, s.file_y, system);
}

} // namespace

void write_sources_geojson(TextSink &sink, const SourceModel &model,
                           const std::vector<SubstanceCentre> &centres,
                           const std::vector<SubstanceSpread> &spreads,
                           std::string_view layer_name,
                           const CoordinateSystem &system) {
  std::string &out = sink.out();
  append_collection_start(out, layer_name, system);
  // Put before a feature, not after it, and changed only once one is written, so that skipped
  // sources leave no stray comma and the last feature has none behind it.
  const char *separator = "\n";
  std::vector<std::optional<double>> values;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    if (placed(model.source(i))) {
      out += separator;
      separator = ",\n";
      append_source(out, model, i, centres, spreads, system, values);
      sink.hand_on();
    }
  }
  append_collection_end(out);
}

} // namespace kildekort
