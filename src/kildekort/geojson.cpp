// The GeoJSON writer.
#include "kildekort/geojson.h"

#include <cmath>
#include <string>

#include "kildekort/markup_text.h"
#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {
namespace {

// A finite number in its shortest form; JSON has no infinity or NaN.
void append_number(std::string &out, float value) {
  if (std::isfinite(value)) {
    append_shortest(out, value);
  } else {
    out += "null";
  }
}

// The two closing braces end the geometry and then the feature the caller opened. Both coordinates
// skip the null fallback of append_number, so callers must pass finite ones.
void append_point(std::string &out, float x, float y) {
  out += "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ ";
  append_shortest(out, x);
  out += ", ";
  append_shortest(out, y);
  out += " ] } }";
}

} // namespace

void write_geojson(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::string_view layer_name, unsigned epsg) {
  // The reference is taken once and used to the end, across the hand_on calls, so sink.out() has
  // to stay the same string throughout.
  std::string &out = sink.out();
  out += "{\n\"type\": \"FeatureCollection\",\n\"name\": ";
  append_json_string(out, layer_name);
  out += ",\n\"crs\": { \"type\": \"name\", \"properties\": { \"name\": "
         "\"urn:ogc:def:crs:EPSG::";
  out += std::to_string(epsg);
  out += "\" } },\n\"features\": [";
  // Both loops share the separator: the first feature written gets a bare line break and later
  // ones a comma before it. Skipped sources, or no sources at all, thus leave no stray comma.
  const char *separator = "\n";
  std::string name;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    if (!placed(s)) {
      continue;
    }
    out += separator;
    separator = ",\n";
    out += "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"kilde\", "
           "\"nr\": ";
    out += std::to_string(s.nr);
    out += ", \"navn\": ";
    // append_utf8 adds to what the string holds, so without the clear each name would carry the
    // earlier ones in front. The string stands outside the loop so that its storage can be reused.
    name.clear();
    append_utf8(name, model.name(i));
    append_json_string(out, name);
    out += ", \"emission\": [";
    // The cursor is advanced once for every substance, whether or not there is a value, so the
    // entry at index k - 1 is substance k. With values for substances 1 and 3 of three, the middle
    // entry is null.
    EmissionCursor emissions = model.emissions(i);
    for (std::size_t k = 1; k <= model.substance_count(); ++k) {
      out += k == 1 ? " " : ", ";
      const std::optional<float> q = emissions.next();
      if (q) {
        append_number(out, *q);
      } else {
        out += "null";
      }
    }
    out += " ] }, ";
    append_point(out, s.x, s.y);
    // Called only once the feature is complete, so what is handed on never ends inside one.
    sink.hand_on();
  }
  for (const SubstanceCentre &c : centres) {
    if (!c.defined()) {
      continue;
    }
    out += separator;
    separator = ",\n";
    out += "{ \"type\": \"Feature\", \"properties\": { \"slags\": "
           "\"tyngdepunkt\", \"stof\": ";
    out += std::to_string(c.substance);
    out += ", \"sum\": ";
    append_number(out, c.qsum);
    out += ", \"kilder\": ";
    out += std::to_string(c.sources);
    out += " }, ";
    append_point(out, c.x, c.y);
  }
  // The centres and these closing brackets are left in the sink's string; passing them on is up to
  // the caller.
  out += "\n]\n}\n";
}

} // namespace kildekort
