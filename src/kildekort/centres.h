// The emission-weighted centre of every substance, summed in single
// precision exactly as the centroid program sums substance 1, and the
// extent of the sources.
#pragma once

#include <cstddef>
#include <vector>

#include "kildekort/source_model.h"

namespace kildekort {

struct SubstanceCentre {
  std::size_t substance{0}; // k, from 1
  std::size_t sources{0};   // sources with a value for k
  float qsum{0.0F};
  float xqsum{0.0F};
  float yqsum{0.0F};
  float x{0.0F}; // xqsum / qsum
  float y{0.0F};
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

// The least and greatest of the file's coordinates of the sources whose x
// and y are both finite (placed); unplaced counts the others.
struct Extent {
  std::size_t placed{0};
  std::size_t unplaced{0};
  double x_min{0.0};
  double x_max{0.0};
  double y_min{0.0};
  double y_max{0.0};
};

Extent source_extent(const SourceModel &model);

// Whether the source has finite coordinates, and so a place on the map.
bool placed(const Source &source);

} // namespace kildekort
