// The map of the sources as a self-contained SVG 1.1 picture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/source_model.h"
#include "kildekort/text_sink.h"

namespace kildekort {

// The defined centres, in substance order: those near the placed sources,
// drawn (the chosen substance's among them), and those farther off, listed
// in the legend. A centre is near when it lies within the box of the placed
// sources grown on every side by the box's larger side, and by at least
// 100 m; with no placed source there is no box, and none is near.
struct MapCentres {
  SubstanceCentre chosen; // the chosen substance's, defined or not
  std::vector<SubstanceCentre> drawn;
  std::vector<SubstanceCentre> listed;
};

MapCentres map_centres(const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance);

// The legend's lines for the listed centres: one a centre, at most ten,
// then one with the number of the rest.
//   "Tyngdepunkt for stof 2 ligger uden for kortet: x 1e+37  y 0"
//   "Yderligere 3 tyngdepunkter ligger uden for kortet"
std::vector<std::string> off_map_lines(const MapCentres &centres);

// Where the map puts the ground: equal scale in x and y, north up. The
// view (in metres) holds every placed source and drawn centre, widened so
// that neither side is less than half the other. Every part of the picture
// lies within the page: the footer below the view has room for the
// legend's lines, and the page is as wide as its longest line.
struct MapLayout {
  double view_x0{0.0}; // west edge of the view (m)
  double view_y1{0.0}; // north edge of the view (m)
  double view_width{0.0};
  double view_height{0.0};
  double scale{0.0};      // pixels per metre
  double left{0.0};       // pixel x of the view's west edge
  double top{0.0};        // pixel y of the view's north edge
  double footer_top{0.0}; // pixel y where the footer begins
  double width{0.0};      // of the whole picture, pixels
  double height{0.0};
  double pixel_x(double x) const { return left + (x - view_x0) * scale; }
  double pixel_y(double y) const { return top + (view_y1 - y) * scale; }
};

MapLayout map_layout(const SourceModel &model, const MapCentres &centres);

// The map: each placed source a circle whose area is proportional to the
// chosen substance's emission (blue; a negative one red and dashed; zero a
// small hollow ring; no value or a value that is not finite a small grey
// square); the chosen substance's centre a red cross with its coordinates;
// the other substances' centres small green numbered marks (only those
// near the sources: map_centres); source names where they fit; a scale bar
// in metres, a north arrow, the file name and substance in the title, and
// below the scale bar the centres too far off to be drawn.
void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name);

} // namespace kildekort
