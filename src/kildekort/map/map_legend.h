// What the map shows below its frame: the scale bar and the north arrow,
// the coordinate system, the key of its symbols, and the centres it lists
// instead of drawing them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kildekort/map/map_centres.h"
#include "kildekort/map/map_view.h"
#include "kildekort/map/spread_ellipse.h"

namespace kildekort {

// A piece of the picture written on its own, and the room it takes from
// where it was put.
struct Drawn {
  std::string svg;
  double width{0.0};
  double height{0.0};
};

// The scale bar, a round length (1, 2 or 5 times a power of ten) of at most
// a quarter of the view, in m below 1 km and in km from 1 km, with the north
// arrow beside it; at x, y its upper left corner.
Drawn scale_and_north_arrow(const MapView &view, double x, double y);

// The coordinate system named: "Koordinatsystem: ETRS89 / UTM 32N".
Drawn coordinate_system_line(std::string_view name, double x, double y);

// The symbols the map has, and nothing of those it has not.
struct LegendContent {
  std::size_t substance{1};
  double largest{0.0}; // the largest size of a finite emission, 0 for none
  std::array<bool, 4> kinds{}; // of the sources' marks, by MarkKind
  bool cross{false};           // the chosen centre is drawn
  bool undefined{false};       // the chosen centre is undefined
  EllipseShape ellipse{EllipseShape::none}; // the chosen one's, as drawn
  // The number of the first other substance whose centre the map draws, the
  // key's sample of such a mark; 0 for none.
  std::size_t centre_mark{0};
};

// The emission values the key's circles show, the largest first: the
// largest emission's size, and the round values at most a quarter and a
// twenty-fifth of it (the circles half and a fifth as wide).
//   12.5 -> 12.5, 2, 0.5;  10 -> 10, 2, 0.2
struct KeyValue {
  double value{0.0};
  std::string text;
};
std::vector<KeyValue> key_values(double largest);

// The key: circles of the chosen substance's emission with their values,
// the cross, the ellipse (or its circle or line), a numbered mark, and the
// marks of a negative, a zero and a missing emission, each only where the map
// has it; below it the listed centres' lines (listed_lines), the chosen
// substance's in red.
Drawn legend(const LegendContent &content, const MapCentres &centres, double x,
             double y);

} // namespace kildekort
