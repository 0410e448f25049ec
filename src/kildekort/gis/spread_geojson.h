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
// feature per substance, by substance, so that a reader finds every field
// even where no substance has a polygon: properties stof, and CenterX,
// CenterY and StdDist in the file's system (m), in the shortest form that
// reads back to the same double, null where the substance has no centre or
// no measures (spread.h). Substance k's centre and spread at k - 1. The
// geometry is the Polygon of its standard-distance circle
// (spread_polygons.h), the ring's vertices taken to longitude and latitude
// with 8 decimals, anticlockwise, the first repeated at the end; null where
// it has no circle, or where the projection gives no point for a vertex.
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
// from the grid's north, in [0, 180); null for a circle or one place, which
// have none). A line's feature (all the emission on one line: XStdDist 0)
// has its bearing and a null geometry, as has one place's (semi-axes 0).
void write_ellipses_geojson(TextSink &sink,
                            const std::vector<SubstanceCentre> &centres,
                            const std::vector<SubstanceSpread> &spreads,
                            std::string_view layer_name,
                            const CoordinateSystem &system);

} // namespace kildekort
