// The map of the sources as a self-contained SVG 1.1 picture.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/source_model.h"
#include "kildekort/text_sink.h"

namespace kildekort {

// Where the map puts the ground: equal scale in x and y, north up. The
// view (in metres) holds every placed source and the chosen substance's
// centre, widened so that neither side is less than half the other.
struct MapLayout {
  double view_x0{0.0}; // west edge of the view (m)
  double view_y1{0.0}; // north edge of the view (m)
  double view_width{0.0};
  double view_height{0.0};
  double scale{0.0}; // pixels per metre
  double left{0.0};  // pixel x of the view's west edge
  double top{0.0};   // pixel y of the view's north edge
  double width{0.0}; // of the whole picture, pixels
  double height{0.0};
  double pixel_x(double x) const { return left + (x - view_x0) * scale; }
  double pixel_y(double y) const { return top + (view_y1 - y) * scale; }
};

MapLayout map_layout(const SourceModel &model, const SubstanceCentre &chosen);

// The map: each placed source a circle whose area is proportional to the
// chosen substance's emission (blue; a negative one red and dashed; zero a
// small hollow ring; no value or a value that is not finite a small grey
// square); the chosen substance's centre a red cross with its coordinates;
// the other substances' defined centres small green numbered marks; source
// names where they fit; a scale bar in metres, a north arrow, and the file
// name and substance in the title.
void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name);

} // namespace kildekort
