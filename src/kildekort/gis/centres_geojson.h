// The substances' centres as a GeoJSON layer of their own.
#pragma once

#include <string_view>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/single_precision_centre.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// A FeatureCollection by RFC 7946 named layer_name (geojson_points.h), one
// Point per substance whose centre is defined, by substance: properties
// stof, kilder (the sources with a value for it), sum, x and y in the file's
// system, the exact figures of the table in the shortest form that reads
// back to the same double; substance 1's feature also has punktv_x and
// punktv_y, the centroid program's single-precision centre (single) in the
// shortest form that reads back to the same single, null where it is not
// finite.
//   { "type": "Feature", "properties": { "stof": 1, "kilder": 5,
//     "sum": 23.95, "x": 575179.7155532358, "y": 6223521.955114823,
//     "punktv_x": 575179.7, "punktv_y": 6223521.5 }, "geometry": ... }
void write_centres_geojson(TextSink &sink,
                           const std::vector<SubstanceCentre> &centres,
                           const SinglePrecisionCentre &single,
                           std::string_view layer_name,
                           const CoordinateSystem &system);

} // namespace kildekort
