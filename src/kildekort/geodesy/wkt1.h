// A coordinate system in OGC Well-Known Text, version 1: what a .prj file
// beside a CSV holds.
#pragma once

#include <string>

#include "kildekort/geodesy/coordinate_systems.h"

namespace kildekort {

// The system as WKT1, on one line with no blank between elements and no line
// end, as GDAL writes a .prj file: GDAL's own WKT1 of the EPSG code with the
// line breaks and indents taken out. Numbers in the shortest fixed form that
// reads back to the same double.
//   25832 -> PROJCS["ETRS89 / UTM zone 32N",GEOGCS["ETRS89",DATUM[
//            "European_Terrestrial_Reference_System_1989",SPHEROID[
//            "GRS 1980",6378137,298.257222101,AUTHORITY["EPSG","7019"]],...
//            PARAMETER["central_meridian",9],...
//            PARAMETER["false_northing",0],...AUTHORITY["EPSG","25832"]]
//   32733 -> PROJCS["WGS 84 / UTM zone 33S",GEOGCS["WGS 84",DATUM[
//            "WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,...
//            PARAMETER["central_meridian",15],...
//            PARAMETER["false_northing",10000000],...]
std::string wkt1_text(const CoordinateSystem &system);

} // namespace kildekort
