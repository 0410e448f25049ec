// The map of the sources as a self-contained SVG 1.1 picture.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kildekort/map/map_centres.h"
#include "kildekort/map/map_view.h"
#include "kildekort/map/spread_ellipse.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/extent.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/spread.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// The view of the map: it holds every placed source, every centre the map
// draws and the ellipse it draws (map_view), its frame below the title.
MapView map_view_of(const GroundBox &sources, const MapCentres &centres,
                    const MapEllipse &ellipse);

// The map: each placed source a mark by the chosen substance's emission
// (source_marks.h), placed by the coordinates the file writes; the chosen
// substance's centre a red cross with its coordinates beside it, and its
// standard deviational ellipse dashed under the marks (spread_ellipse.h);
// the other substances' centres numbered green marks, those far off or
// crowded listed in the legend instead (map_centres.h); source names where
// they fit (map_labels.h); the frame with coordinate ticks; below it the
// scale bar and the north arrow, the coordinate system by the name given,
// and the legend. extent is the model's (source_extent); substance k's
// centre and spread are at k - 1.
void write_svg_map(TextSink &sink, const SourceModel &model,
                   const Extent &extent,
                   const std::vector<SubstanceCentre> &centres,
                   const std::vector<SubstanceSpread> &spreads,
                   std::size_t substance, std::string_view title_name,
                   std::string_view coordinate_system);

} // namespace kildekort
