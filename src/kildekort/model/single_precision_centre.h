// The centroid program's centre of substance 1: summed in single precision
// in file order, as that program sums it, so that kildekort can show it
// beside the exact centre, digit for digit as that program prints it.
#pragma once

#include "kildekort/model/source_model.h"

namespace kildekort {

struct SinglePrecisionCentre {
  float qsum{0.0F};
  float xqsum{0.0F};
  float yqsum{0.0F};
  float x{0.0F}; // xqsum / qsum
  float y{0.0F};
};

// Over every source, in file order, with its single-precision x, y and
// substance 1's value: xqsum = single(double(xqsum) + double(x) * double(q)),
// the same for y, qsum = single(double(qsum) + double(q)); then the
// quotients. 0/0 gives the NaN with the sign bit set.
SinglePrecisionCentre single_precision_centre(const SourceModel &model);

} // namespace kildekort
