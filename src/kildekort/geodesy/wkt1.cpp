// A coordinate system in OGC Well-Known Text, version 1.
#include "kildekort/geodesy/wkt1.h"

#include <string_view>

#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Appends ,AUTHORITY["EPSG","<code>"]].
void append_authority_end(std::string &out, unsigned code) {
  // Two brackets end the text: the first closes AUTHORITY itself, the second the element it stands
  // in. A call therefore has to come last in the innermost element still open, and that element
  // must not be closed anywhere else.
  out += ",AUTHORITY[\"EPSG\",\"";
  out += std::to_string(code);
  out += "\"]]";
}

// Appends ,PARAMETER["<name>",<value>].
void append_parameter(std::string &out, std::string_view name, double value) {
  out += ",PARAMETER[\"";
  out += name;
  out += "\",";
  append_shortest_fixed(out, value);
  out += ']';
}

} // namespace

// The elements nest, so they are closed from the inside out, each by one append_authority_end:
// SPHEROID, DATUM, GEOGCS and last PROJCS. system.datum is dereferenced unchecked and must point
// to a datum.
std::string wkt1_text(const CoordinateSystem &system) {
  const GeodeticDatum &datum = *system.datum;
  std::string out = "PROJCS[\"";
  out += coordinate_system_name(system);
  out += "\",GEOGCS[\"";
  out += datum.name;
  out += "\",DATUM[\"";
  out += datum.datum_name;
  out += "\",SPHEROID[\"";
  out += datum.ellipsoid_name;
  out += "\",";
  append_shortest_fixed(out, datum.ellipsoid.semi_major_axis);
  out += ',';
  append_shortest_fixed(out, datum.ellipsoid.inverse_flattening);
  // The first call closes SPHEROID and the second DATUM; swapped, the codes would land on the
  // wrong elements. For ETRS89 they write 7019, then 6258.
  append_authority_end(out, datum.ellipsoid_code);
  append_authority_end(out, datum.datum_code);
  // Subtle: the degree is written as GDAL writes it, pi/180 to 15 digits,
  // not the shortest text of the double.
  out += ",PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]]"
         ",UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]]";
  // This closes GEOGCS, so that the projection, its parameters and the metre that follow belong to
  // PROJCS.
  append_authority_end(out, datum.geographic_code);
  out += ",PROJECTION[\"Transverse_Mercator\"]";
  append_parameter(out, "latitude_of_origin", 0);
  append_parameter(out, "central_meridian", central_meridian(system.zone));
  append_parameter(out, "scale_factor", utm_scale_factor);
  append_parameter(out, "false_easting", utm_false_easting);
  append_parameter(out, "false_northing", false_northing(system.zone));
  out += ",UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]]"
         ",AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH]";
  append_authority_end(out, system.code);
  return out;
}

} // namespace kildekort
