// The CSV writer.
#include "kildekort/csv.h"

#include <cmath>
#include <string>

#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// A name as a quoted field: a quote doubled, a control character other than
// TAB (C0, DEL, C1) as U+FFFD, so that no reader takes it for a row's end.
void append_name_field(std::string &out, std::string_view utf8) {
  out += '"';
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '"') {
      out += "\"\"";
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      out += replacement_character;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += replacement_character; // U+0080 to U+009F
      ++i;
    } else {
      out += utf8[i];
    }
  }
  out += '"';
}

// A finite number in its shortest form; an empty field for one that is not,
// as for no value: a reader's Real column has no infinity.
template <class Number> void append_field(std::string &out, Number value) {
  if (std::isfinite(value)) {
    append_shortest(out, value);
  }
}

} // namespace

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
    out += ',';
    name.clear();
    append_utf8(name, model.name(i));
    append_name_field(out, name);
    out += ',';
    append_field(out, s.file_x);
    out += ',';
    append_field(out, s.file_y);
    EmissionCursor emissions = model.emissions(i);
    for (std::size_t k = 1; k <= model.substance_count(); ++k) {
      out += ',';
      if (const std::optional<float> q = emissions.next()) {
        append_field(out, *q);
      }
    }
    out += "\r\n";
    sink.hand_on();
  }
}

void write_csv_types(TextSink &sink, const SourceModel &model) {
  std::string &out = sink.out();
  out += "\"Integer\",\"String\",\"CoordX\",\"CoordY\"";
  for (std::size_t k = 1; k <= model.substance_count(); ++k) {
    out += ",\"Real\"";
    sink.hand_on();
  }
  out += "\r\n";
}

} // namespace kildekort
