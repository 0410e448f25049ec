// The CSV writer.
#include "kildekort/csv.h"

#include <string>

#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {

void write_csv(TextSink &sink, const SourceModel &model) {
  std::string &out = sink.out();
  out += "nr,navn,x,y";
  for (std::size_t k = 1; k <= model.substance_count(); ++k) {
    out += ",stof" + std::to_string(k);
  }
  out += "\r\n";
  std::string name;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    out += std::to_string(s.nr);
    out += ",\"";
    name.clear();
    append_utf8(name, model.name(i));
    for (const char c : name) {
      if (c == '"') {
        out += '"';
      }
      out += c;
    }
    out += "\",";
    append_shortest(out, s.x);
    out += ',';
    append_shortest(out, s.y);
    EmissionCursor emissions = model.emissions(i);
    for (std::size_t k = 1; k <= model.substance_count(); ++k) {
      out += ',';
      if (const std::optional<float> q = emissions.next()) {
        append_shortest(out, *q);
      }
    }
    out += "\r\n";
    sink.hand_on();
  }
}

} // namespace kildekort
