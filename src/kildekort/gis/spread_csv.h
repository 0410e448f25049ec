// The substances' standard-distance circles and deviational ellipses as
// layers of comma-separated values, their polygons as WKT, and the column
// types for the files beside them.
#pragma once

#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/spread.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// Comma-separated values with CR LF line ends: the header
// stof,CenterX,CenterY,StdDist,WKT, then one row per substance, by
// substance: the figures in the file's system (m), in the shortest form
// that reads back to the same double, empty where the substance has no
// centre or no measures (spread.h), and its standard-distance circle
// (spread_polygons.h) as a WKT POLYGON of the ring's vertices in the file's
// system, quoted, anticlockwise, the first repeated at the end: the same
// vertices as the GeoJSON layer's; POLYGON EMPTY where it has no circle.
// Substance k's centre and spread at k - 1.
//   stof,CenterX,CenterY,StdDist,WKT
//   1,575179.7155532358,6223521.955114823,405.97...,"POLYGON ((575179.71...
//   6223927.92..., ...))"
void write_circles_csv(TextSink &sink,
                       const std::vector<SubstanceCentre> &centres,
                       const std::vector<SubstanceSpread> &spreads);

// The column types of that CSV, one line, as GDAL reads a .csvt file (WKT:
// the column is the row's geometry):
//   "Integer","Real","Real","Real","WKT"
void write_circles_csv_types(TextSink &sink);

// The same for the deviational ellipses: the header
// stof,CenterX,CenterY,XStdDist,YStdDist,Rotation,WKT, XStdDist the
// semi-axis across the bearing (the short one), YStdDist the one along it
// (the long one), Rotation the bearing in degrees clockwise from the grid's
// north, in [0, 180), empty for a circle or one place. A line (XStdDist 0)
// and one place (semi-axes 0) have no polygon.
void write_ellipses_csv(TextSink &sink,
                        const std::vector<SubstanceCentre> &centres,
                        const std::vector<SubstanceSpread> &spreads);

//   "Integer","Real","Real","Real","Real","Real","WKT"
void write_ellipses_csv_types(TextSink &sink);

} // namespace kildekort
