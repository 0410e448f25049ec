// The centroid program's sums of substance 1.
#include "kildekort/model/single_precision_centre.h"

#include "rio/number/centre_arithmetic.h"

namespace kildekort {

using rio::centre_arithmetic::add;
using rio::centre_arithmetic::product;
using rio::centre_arithmetic::quotient;

// Gathers x times q, y times q and q over the sources in one pass, then divides the first two sums
// by the third.
SinglePrecisionCentre single_precision_centre(const SourceModel &model) {
  SinglePrecisionCentre c;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    c.xqsum = add(c.xqsum, product(s.x, s.single_q));
    c.yqsum = add(c.yqsum, product(s.y, s.single_q));
    c.qsum = add(c.qsum, static_cast<double>(s.single_q));
  }
  // A model without sources leaves all three sums at 0, so both quotients are 0/0.
  c.x = quotient(c.xqsum, c.qsum);
  c.y = quotient(c.yqsum, c.qsum);
  return c;
}

} // namespace kildekort
