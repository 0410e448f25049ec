// The circles' and the ellipses' CSV layers.
#include "kildekort/gis/spread_csv.h"

#include <optional>
#include <string>

#include "kildekort/gis/spread_polygons.h"
#include "kildekort/text/csv_text.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// A measure's value; nothing where the substance has none.
void append_measure(std::string &out, bool measured, double value) {
  if (measured) {
    append_csv_number(out, value);
  }
}

// Appends the ellipse's ring as a quoted WKT POLYGON.
void append_ring_wkt(std::string &out, const SpreadEllipse &e) {
  const std::size_t count = ring_vertex_count(e.long_semi_axis);
  out += "\"POLYGON ((";
  const std::size_t first = out.size();
  for (std::size_t j = 0; j < count; ++j) {
    const GridPoint v = ring_vertex(e, count, j);
    append_fixed(out, v.x, e.decimals);
    out += ' ';
    append_fixed(out, v.y, e.decimals);
    out += ", ";
  }
  // The first vertex again, as its text stands, so the ring is closed.
  const std::string closing = out.substr(first, out.find(',', first) - first);
  out += closing;
  out += "))\"";
}

// The layer of a row per substance after a header line, its polygon the
// one polygon_of gives (an empty one where it gives none), its fields after
// CenterY appended by fields.
template <class PolygonOf, class Fields>
void write_polygons(TextSink &sink, const std::vector<SubstanceCentre> &centres,
                    const std::vector<SubstanceSpread> &spreads,
                    const char *header, PolygonOf polygon_of, Fields fields) {
  std::string &out = sink.out();
  out += header;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    out += std::to_string(centres[k].substance);
    out += ',';
    append_csv_number(out, centres[k].x);
    out += ',';
    append_csv_number(out, centres[k].y);
    out += ',';
    fields(out, spreads[k]);
    out += ',';
    if (const std::optional<SpreadEllipse> e =
            polygon_of(centres[k], spreads[k])) {
      append_ring_wkt(out, *e);
    } else {
      // Subtle: an empty polygon, not an empty field, so that a reader
      // that types the layer by its geometries (QGIS) finds it a layer of
      // polygons in the file's system even where no row has a ring.
      out += "POLYGON EMPTY";
    }
    out += "\r\n";
    sink.hand_on();
  }
}

} // namespace

void write_circles_csv(TextSink &sink,
                       const std::vector<SubstanceCentre> &centres,
                       const std::vector<SubstanceSpread> &spreads) {
  write_polygons(sink, centres, spreads, "stof,CenterX,CenterY,StdDist,WKT\r\n",
                 standard_distance_circle,
                 [](std::string &out, const SubstanceSpread &s) {
                   append_measure(out, s.measured(), s.standard_distance);
                 });
}

void write_circles_csv_types(TextSink &sink) {
  sink.out() += "\"Integer\",\"Real\",\"Real\",\"Real\",\"WKT\"\r\n";
}

void write_ellipses_csv(TextSink &sink,
                        const std::vector<SubstanceCentre> &centres,
                        const std::vector<SubstanceSpread> &spreads) {
  write_polygons(sink, centres, spreads,
                 "stof,CenterX,CenterY,XStdDist,YStdDist,Rotation,WKT\r\n",
                 deviational_ellipse,
                 [](std::string &out, const SubstanceSpread &s) {
                   append_measure(out, s.measured(), s.short_semi_axis);
                   out += ',';
                   append_measure(out, s.measured(), s.long_semi_axis);
                   out += ',';
                   if (s.has_rotation()) {
                     append_axis_bearing(out, s.rotation, rotation_decimals);
                   }
                 });
}

void write_ellipses_csv_types(TextSink &sink) {
  sink.out() +=
      "\"Integer\",\"Real\",\"Real\",\"Real\",\"Real\",\"Real\",\"WKT\"\r\n";
}

} // namespace kildekort
