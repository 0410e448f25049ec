// The map of the sources as a self-contained SVG 1.1 picture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/map_centres.h"
#include "kildekort/map_view.h"
#include "kildekort/source_model.h"
#include "kildekort/text_sink.h"

namespace kildekort {

// How the map names the coordinate system of an EPSG code: by the name of
// a system kildekort knows and the code, otherwise by the code.
//   25832 -> "ETRS89 / UTM zone 32N (EPSG:25832)"
//   4093  -> "EPSG:4093"
std::string map_coordinate_system(unsigned epsg);

// The view of the map: it holds every placed source and every centre the
// map draws (map_view), its frame below the title.
MapView map_view_of(const SourceModel &model, const MapCentres &centres);

// The map: each placed source a mark by the chosen substance's emission
// (map_symbols.h), placed by the coordinates the file writes; the chosen
// substance's centre a red cross with its coordinates beside it, the other
// substances' centres numbered green marks, those far off or crowded
// listed in the legend instead (map_centres.h); source names where they
// fit; the frame with coordinate ticks; below it the scale bar and the
// north arrow, the coordinate system named, and the legend.
void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name,
                   std::string_view coordinate_system);

} // namespace kildekort
