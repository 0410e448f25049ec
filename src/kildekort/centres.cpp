// The weighted centres and the extent.
#include "kildekort/centres.h"

#include <cmath>

#include "rio/number/centre_arithmetic.h"

namespace kildekort {

using rio::centre_arithmetic::add;
using rio::centre_arithmetic::product;
using rio::centre_arithmetic::quotient;

// Sums the emission-weighted coordinates of the sources for a substance and divides them by the
// emission sum, and finds the bounds of the sources with finite coordinates. The centre sums leave
// out missing emissions but not unplaced sources, so one such source can make a centre undefined,
// while the extent skips and counts it.
bool SubstanceCentre::defined() const {
  return std::isfinite(x) && std::isfinite(y);
}

SubstanceCentre substance_centre(const SourceModel &model, std::size_t k) {
  SubstanceCentre c;
  c.substance = k;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<float> q = model.emission(i, k);
    // A missing emission is skipped, but a given 0 still counts as a source.
    if (!q) {
      continue;
    }
    const Source &s = model.source(i);
    ++c.sources;
    c.xqsum = add(c.xqsum, product(s.x, *q));
    c.yqsum = add(c.yqsum, product(s.y, *q));
    c.qsum = add(c.qsum, static_cast<double>(*q));
  }
  // With no emission qsum is still 0 and the quotient is 0/0, which defined() rejects.
  c.x = quotient(c.xqsum, c.qsum);
  c.y = quotient(c.yqsum, c.qsum);
  return c;
}

std::vector<SubstanceCentre> substance_centres(const SourceModel &model) {
  std::vector<SubstanceCentre> centres;
  for (std::size_t k = 1; k <= model.substance_count(); ++k) {
    centres.push_back(substance_centre(model, k));
  }
  return centres;
}

bool placed(const Source &source) {
  return std::isfinite(source.x) && std::isfinite(source.y);
}

Extent source_extent(const SourceModel &model) {
  Extent e;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    if (!placed(s)) {
      ++e.unplaced;
      continue;
    }
    // The first placed source sets all four bounds; starting from the 0 defaults would pull the
    // origin into the extent.
    if (e.placed == 0) {
      e.x_min = e.x_max = s.x;
      e.y_min = e.y_max = s.y;
    } else {
      e.x_min = std::fmin(e.x_min, s.x);
      e.x_max = std::fmax(e.x_max, s.x);
      e.y_min = std::fmin(e.y_min, s.y);
      e.y_max = std::fmax(e.y_max, s.y);
    }
    ++e.placed;
  }
  return e;
}

} // namespace kildekort
