// The sources and the substances' centres as GeoJSON.
#pragma once

#include <string_view>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// A FeatureCollection by RFC 7946, named layer_name: coordinates are WGS 84
// longitude and latitude with 8 decimals (about 1 mm), from the file's UTM
// coordinates in system (ETRS89 taken as WGS 84, as they agree to about
// 1 m); no crs member, and "kildesystem" names the file's own system
// ("EPSG:25832"). One Point per source with finite coordinates (properties
// slags "kilde", nr, navn, x and y in the file's system as the file writes
// them, and stof1 ... stofk for the k substances its record B gives: a
// number each, null for a null value or one that is not finite), then one Point
// per substance whose centre is defined (slags "tyngdepunkt", stof, sum,
// kilder, x and y in single precision). Numbers in the shortest form that reads
// back to the same single (emissions, centres) or double (the file's
// coordinates).
//   { "type": "Feature", "properties": { "slags": "kilde", "nr": 1,
//     "navn": "KRAFTV 1", "x": 575123.45, "y": 6223456.7, "stof1": 12.5 },
//     "geometry": { "type": "Point",
//                   "coordinates": [ 10.20925115, 56.15021465 ] } }
void write_geojson(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::string_view layer_name, const CoordinateSystem &system);

} // namespace kildekort
