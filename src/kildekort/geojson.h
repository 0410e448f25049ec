// The sources and the substances' centres as GeoJSON.
#pragma once

#include <string_view>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/source_model.h"
#include "kildekort/text_sink.h"

namespace kildekort {

// A FeatureCollection named layer_name with a crs member naming the EPSG
// code ("urn:ogc:def:crs:EPSG::25832"): one Point per source with finite
// coordinates (properties slags "kilde", nr, navn, emission: an array of m
// values, null where the file gives none or the value is not finite), then
// one Point per substance whose centre is defined (slags "tyngdepunkt",
// stof, sum, kilder). Numbers in the shortest form that reads back to the
// same single.
void write_geojson(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::string_view layer_name, unsigned epsg);

} // namespace kildekort
