// The emission-weighted centre of every substance, exact: its sums are
// kept exactly (ExactSum) over the values the file writes, so that the
// centre is the same whatever the number of sources or their order, and
// the double nearest the true centre or its neighbour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "kildekort/model/source_model.h"

namespace kildekort {

// Where a centre is, or why there is none.
enum class CentreState : std::uint8_t {
  defined,
  no_source,      // no source has a value for the substance
  zero_sum,       // the sum of emission is 0
  unfinite_value, // a source with a value has a value that is not finite
  beyond_range,   // the quotient lies beyond the doubles
};

struct SubstanceCentre {
  std::uint32_t substance{0}; // k, from 1
  CentreState state{CentreState::no_source};
  std::size_t sources{0}; // sources with a value for k
  // The sum of emission: the double nearest the exact sum of the finite
  // values, an infinity or a NaN where a value is one.
  double sum{0.0};
  // The centre, the double nearest Σ(x·q) / Σq or its neighbour; a NaN
  // where it is not defined.
  double x{std::numeric_limits<double>::quiet_NaN()};
  double y{std::numeric_limits<double>::quiet_NaN()};
  // What the centre lies from x and y, to the next 24 bits: for showing it
  // to the centimetre where x or y lies a hair from a half-centimetre.
  float x_below{0.0F};
  float y_below{0.0F};
  // The first source (from 1, in file order) with a value for k whose x, y
  // or value is not finite; 0 when none is.
  std::size_t unfinite_source{0};
  bool defined() const { return state == CentreState::defined; }
};

// Every substance's centre, 1 to m, over the sources with a value for it.
// Negative and zero values count as they stand.
std::vector<SubstanceCentre> substance_centres(const SourceModel &model);

} // namespace kildekort
