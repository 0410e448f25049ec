// The substances' standard-distance circles and deviational ellipses as
// GeoJSON layers of polygons.
#pragma once

#include <string_view>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/spread.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// A FeatureCollection by RFC 7946 named layer_name (geojson_points.h), one
// Polygon per substance that has a standard-distance circle
// (spread_polygons.h), by substance: properties stof, and CenterX, CenterY
// and StdDist in the file's system (m), in the shortest form that reads
// back to the same double. Substance k's centre and spread at k - 1. The
// ring's vertices (spread_polygons.h) are taken to longitude and latitude
// with 8 decimals, anticlockwise, the first repeated at the end; the
// geometry is null where the projection gives no point for one of them.
//   { "type": "Feature", "properties": { "stof": 1,
//     "CenterX": 575179.7155532358, "CenterY": 6223521.955114823,
//     "StdDist": 405.97... }, "geometry": { "type": "Polygon",
//     "coordinates": [ [ [ 10.21..., 56.15... ], ... ] ] } }
void write_circles_geojson(TextSink &sink,
                           const std::vector<SubstanceCentre> &centres,
                           const std::vector<SubstanceSpread> &spreads,
                           std::string_view layer_name,
                           const CoordinateSystem &system);

// The same for the deviational ellipses: properties stof, CenterX, CenterY,
// XStdDist (the semi-axis across the bearing, the short one), YStdDist (the
// one along it, the long one) and Rotation (the bearing, degrees clockwise
// from the grid's north, in [0, 180); null for a circle, which has none).
void write_ellipses_geojson(TextSink &sink,
                            const std::vector<SubstanceCentre> &centres,
                            const std::vector<SubstanceSpread> &spreads,
                            std::string_view layer_name,
                            const CoordinateSystem &system);

} // namespace kildekort
