// Which centres the map draws and which its legend lists instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kildekort/map/map_view.h"
#include "kildekort/map/occupancy.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"

namespace kildekort {

// Why a defined centre is listed, not drawn: it lies far from the sources
// (beyond their box grown on every side by the box's larger side, and by at
// least 100 m; with no placed source every centre is far), or its mark would
// overlap the cross or another substance's mark drawn before it.
enum class Unmarked { far_off, too_close };

// The centres are the run's, which outlive the map: a map of many
// substances keeps a pointer to each, not a copy.
struct ListedCentre {
  const SubstanceCentre *centre{nullptr};
  Unmarked why{Unmarked::far_off};
};

// A centre the map draws: where, once the view is known, and the box its
// mark covers there (centre_marks.h).
struct DrawnCentre {
  const SubstanceCentre *centre{nullptr};
  bool chosen{false}; // the chosen substance's: the cross
  double px{0.0};
  double py{0.0};
  Box box;
};

struct MapCentres {
  SubstanceCentre chosen;           // the chosen substance's, defined or not
  std::vector<DrawnCentre> drawn;   // in substance order
  std::vector<ListedCentre> listed; // in substance order

  // The chosen substance's centre among those drawn, or none.
  const DrawnCentre *drawn_chosen() const;
};

// Whether the point lies near the sources' box: within it grown on every
// side by its larger side, and by at least 100 m; with no placed source
// no point does.
bool near_the_sources(const GroundBox &sources, double x, double y);

// The defined centres, in substance order, drawn (near the sources' box) or
// listed as far off.
MapCentres map_centres(const GroundBox &sources,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance);

// Places the drawn centres in the view, each with its mark's box; lists
// instead of drawing the other substances' marks that would overlap the
// chosen one's cross or the mark of a substance before them. The crowding is
// decided among the centres alone, on a grid of their own over the frame and
// its margin: the page's grid (svg_map.cpp) keeps the sources' boxes first,
// and what a grid answers depends on the order its boxes came in (a box a
// kept one holds is not kept; a crowded cell is full).
void place_centre_marks(MapCentres &centres, const MapView &view);

// The legend's lines for the listed centres: one a centre, at most ten,
// then one with the number of the rest.
//   "Tyngdepunkt for stof 2 ligger uden for kortet: x 1e+37  y 0"
//   "Tyngdepunkt for stof 3 ligger for tæt på et andet: x 575123.44
//    y 6223456.5" (one line)
//   "Yderligere 3 tyngdepunkter er ikke tegnet"
std::vector<std::string> listed_lines(const MapCentres &centres);

inline constexpr std::size_t most_listed = 10;

} // namespace kildekort
