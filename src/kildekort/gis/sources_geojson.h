// The sources as a GeoJSON layer of their own.
#pragma once

#include <string_view>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/spread.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// A FeatureCollection by RFC 7946 named layer_name (geojson_points.h), one
// Point per source with finite coordinates, in file order: properties nr,
// navn, x and y in the file's system as the file writes them, and stof1 ...
// stofk for the k substances its record B gives (a number each, null for a
// null value or one that is not finite; a substance the record does not
// give is absent), then andel1 ... andelk, the source's share of each
// substance's total (share_total.h; substance k's centre and spread at k - 1),
// from 0 to 1, null where the emission is, or where the substance's shares are
// not defined. Numbers in the shortest form that reads back to the same double.
//   { "type": "Feature", "properties": { "nr": 1, "navn": "KRAFTV 1",
//     "x": 575123.45, "y": 6223456.7, "stof1": 12.5, "andel1": 0.5 },
//     "geometry": { "type": "Point",
//                   "coordinates": [ 10.20925115, 56.15021465 ] } }
void write_sources_geojson(TextSink &sink, const SourceModel &model,
                           const std::vector<SubstanceCentre> &centres,
                           const std::vector<SubstanceSpread> &spreads,
                           std::string_view layer_name,
                           const CoordinateSystem &system);

} // namespace kildekort
