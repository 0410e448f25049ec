// The emission-weighted centre of every substance, summed in single
// precision exactly as the centroid program sums substance 1.
#pragma once

#include <cstddef>
#include <vector>

#include "kildekort/model/source_model.h"

namespace kildekort {

struct SubstanceCentre {
  std::size_t substance{0}; // k, from 1
  std::size_t sources{0};   // sources with a value for k
  float qsum{0.0F};
  float xqsum{0.0F};
  float yqsum{0.0F};
  float x{0.0F}; // xqsum / qsum
  float y{0.0F};
  // The first source (from 1, in file order) with a value for k whose x, y
  // or value is not finite; 0 when none is.
  std::size_t unfinite_source{0};
  // Both coordinates finite: not when qsum is 0, or a value or a sum is an
  // infinity or a NaN.
  bool defined() const;
};

// The centre of substance k over the sources with a value for it, in file
// order: xqsum = single(double(xqsum) + double(x) * double(q)), the same for
// y, qsum = single(double(qsum) + double(q)); then the quotients. 0/0 gives
// the NaN with the sign bit set.
SubstanceCentre substance_centre(const SourceModel &model, std::size_t k);

// Every substance's centre, 1 to m.
std::vector<SubstanceCentre> substance_centres(const SourceModel &model);

} // namespace kildekort
