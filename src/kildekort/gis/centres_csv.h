// The substances' centres as a layer of comma-separated values, and its
// column types for the file beside it.
#pragma once

#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/single_precision_centre.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// Comma-separated values with CR LF line ends: the header
// stof,kilder,sum,x,y,punktv_x,punktv_y, then one row per substance whose
// centre is defined, by substance: the exact figures of the table in the
// file's system, in the shortest form that reads back to the same double;
// for substance 1, punktv_x and punktv_y are the centroid program's
// single-precision centre (single) in the shortest form that reads back to
// the same single, for the other substances, and where it is not finite,
// empty fields.
//   stof,kilder,sum,x,y,punktv_x,punktv_y
//   1,5,23.95,575179.7155532358,6223521.955114823,575179.7,6223521.5
//   2,5,1.52,575159.322368421,6223538.833881579,,
void write_centres_csv(TextSink &sink,
                       const std::vector<SubstanceCentre> &centres,
                       const SinglePrecisionCentre &single);

// The column types of that CSV, one line, as GDAL reads a .csvt file:
//   "Integer","Integer","Real","CoordX","CoordY","Real","Real"
void write_centres_csv_types(TextSink &sink);

} // namespace kildekort
