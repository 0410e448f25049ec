// The sources' CSV layer.
#include "kildekort/gis/sources_csv.h"

#include <optional>
#include <string>

#include "kildekort/gis/share_total.h"
#include "kildekort/text/csv_text.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"

namespace kildekort {

// Writes a row per source under a header, counts how full that table would be, and writes the
// matching line of column types. Header, rows and type line each come to 4 + 2m columns for m
// substances, so they have to change together. Text is built in the sink's own string, and the
// same reference is used again after every hand_on. centres and spreads are read at k - 1, so both
// need an entry for every substance of the model.
void write_sources_csv(TextSink &sink, const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       const std::vector<SubstanceSpread> &spreads) {
  std::string &out = sink.out();
  out += "nr,navn,x,y";
  for (std::size_t k = 1; k <= model.substance_count(); ++k) {
    out += ",stof" + std::to_string(k);
  }
  for (std::size_t k = 1; k <= model.substance_count(); ++k) {
    out += ",andel" + std::to_string(k);
  }
  out += "\r\n";
  std::string name;
  std::vector<std::optional<double>> values;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    out += std::to_string(s.nr);
    out += ',';
    name.clear();
    append_utf8(name, model.name(i));
    append_csv_quoted(out, name);
    out += ',';
    append_csv_number(out, s.file_x);
    out += ',';
    append_csv_number(out, s.file_y);
    // The source's emissions, walked once for both kinds of column.
    values.clear();
    EmissionCursor emissions = model.emissions(i);
    for (std::size_t k = 1; k <= model.substance_count(); ++k) {
      values.push_back(emissions.next());
    }
    for (const std::optional<double> &q : values) {
      out += ',';
      // Tests that a value is present, not that it is nonzero: an emission of 0 is still written.
      if (q) {
        append_csv_number(out, *q);
      }
    }
    for (std::size_t k = 1; k <= values.size(); ++k) {
      out += ',';
      const std::optional<double> q = values[k - 1];
      if (const std::optional<double> total =
              share_total(centres[k - 1], spreads[k - 1]);
          q && total) {
        append_share(out, *q / *total);
      }
    }
    out += "\r\n";
    sink.hand_on();
  }
}

CsvCells csv_cells(const SourceModel &model) {
  CsvCells cells;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::size_t given = model.substances_of(i);
    cells.values += given;
    // The subtraction is unsigned, so no source may give more values than the model has
    // substances. Two sources giving 3 and 1 of 3 substances make 4 values and 2 empty cells.
    cells.empty += model.substance_count() - given;
  }
  return cells;
}

void write_sources_csv_types(TextSink &sink, const SourceModel &model) {
  std::string &out = sink.out();
  out += "\"Integer\",\"String\",\"CoordX\",\"CoordY\"";
  // The emissions' columns and the shares'.
  for (std::size_t k = 1; k <= 2 * model.substance_count(); ++k) {
    out += ",\"Real\"";
    sink.hand_on();
  }
  out += "\r\n";
}

} // namespace kildekort
