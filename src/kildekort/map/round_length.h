// Round lengths and values, 1, 2 or 5 times a power of ten, for the map's
// scale bar, its coordinate ticks and its key of circle sizes.
#pragma once

#include <string>

namespace kildekort {

struct RoundLength {
  int step{1}; // 1, 2 or 5
  int power{0};

  double value() const;
  // Its decimal text, written out: 5, 0 -> "5"; 2, 3 -> "2000"; 5, -2 ->
  // "0.05".
  std::string text() const;
  // The next one up: 1 -> 2 -> 5 -> 10.
  RoundLength next() const;
};

// The largest round length that is at most length (positive, finite).
//   round_length(7.3) -> {5, 0}; round_length(0.25) -> {2, -1}
RoundLength round_length(double length);

// A length of the ground as the scale bar writes it: in m below 1 km, in
// km from 1 km.
//   {5, 2} -> "500 m"; {2, 3} -> "2 km"; {1, 5} -> "100 km"
std::string ground_text(RoundLength length);

} // namespace kildekort
