// The sources as a GeoJSON layer of their own.
#pragma once

#include <string_view>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/source_model.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// A FeatureCollection by RFC 7946 named layer_name (geojson_points.h), one
// Point per source with finite coordinates, in file order: properties nr,
// navn, x and y in the file's system as the file writes them, and stof1 ...
// stofk for the k substances its record B gives (a number each, null for a
// null value or one that is not finite; a substance the record does not
// give is absent). Numbers in the shortest form that reads back to the same
// double.
//   { "type": "Feature", "properties": { "nr": 1, "navn": "KRAFTV 1",
//     "x": 575123.45, "y": 6223456.7, "stof1": 12.5 },
//     "geometry": { "type": "Point",
//                   "coordinates": [ 10.20925115, 56.15021465 ] } }
void write_sources_geojson(TextSink &sink, const SourceModel &model,
                           std::string_view layer_name,
                           const CoordinateSystem &system);

} // namespace kildekort
