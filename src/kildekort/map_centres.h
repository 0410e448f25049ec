// Which centres the map draws and which its legend lists instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/map_view.h"
#include "kildekort/source_model.h"

namespace kildekort {

// Why a defined centre is listed, not drawn: it lies far from the sources
// (beyond their box grown on every side by the box's larger side, and by at
// least 100 m; with no placed source every centre is far), or its mark would
// overlap the cross or another substance's mark drawn before it.
enum class Unmarked { far_off, too_close };

struct ListedCentre {
  SubstanceCentre centre;
  Unmarked why{Unmarked::far_off};
};

struct MapCentres {
  SubstanceCentre chosen; // the chosen substance's, defined or not
  std::vector<SubstanceCentre> drawn;
  std::vector<ListedCentre> listed; // in substance order
};

// The defined centres, in substance order, drawn or listed as far off.
MapCentres map_centres(const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance);

// Lists instead of drawing the other substances' marks that would overlap
// the chosen one's cross or the mark of a substance before them, in the
// view given.
void leave_out_crowded_marks(MapCentres &centres, const MapView &view);

// The legend's lines for the listed centres: one a centre, at most ten,
// then one with the number of the rest.
//   "Tyngdepunkt for stof 2 ligger uden for kortet: x 1e+37  y 0"
//   "Tyngdepunkt for stof 3 ligger for tæt på et andet: x 575123.44  y
//   6223456.5" "Yderligere 3 tyngdepunkter er ikke tegnet"
std::vector<std::string> listed_lines(const MapCentres &centres);

inline constexpr std::size_t most_listed = 10;

} // namespace kildekort
