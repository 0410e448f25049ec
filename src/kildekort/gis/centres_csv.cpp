// The centres' CSV layer.
#include "kildekort/gis/centres_csv.h"

#include <string>

#include "kildekort/text/csv_text.h"

namespace kildekort {

void write_centres_csv(TextSink &sink,
                       const std::vector<SubstanceCentre> &centres,
                       const SinglePrecisionCentre &single) {
  std::string &out = sink.out();
  out += "stof,kilder,sum,x,y,punktv_x,punktv_y\r\n";
  for (const SubstanceCentre &c : centres) {
    if (!c.defined()) {
      continue;
    }
    out += std::to_string(c.substance);
    out += ',';
    out += std::to_string(c.sources);
    out += ',';
    append_csv_number(out, c.sum);
    out += ',';
    append_csv_number(out, c.x);
    out += ',';
    append_csv_number(out, c.y);
    out += ',';
    // Every row must have the header's seven fields. The comma before this test ends y, and the
    // single comma in the other branch separates two empty fields, so both branches bring the row
    // to six commas.
    if (c.substance == 1) {
      append_csv_number(out, single.x);
      out += ',';
      append_csv_number(out, single.y);
    } else {
      out += ',';
    }
    out += "\r\n";
    sink.hand_on();
  }
}

// The types match the columns by position alone: a column added to or moved in the header of
// write_centres_csv needs the same change here.
void write_centres_csv_types(TextSink &sink) {
  sink.out() += "\"Integer\",\"Integer\",\"Real\",\"CoordX\",\"CoordY\","
                "\"Real\",\"Real\"\r\n";
}

} // namespace kildekort
