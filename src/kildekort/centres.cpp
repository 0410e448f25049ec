// The weighted centres and the extent.
#include "kildekort/centres.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace kildekort {
namespace {

// Every float and double operation is rounded on its own to its type.
static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::numeric_limits<double>::is_iec559);
static_assert(FLT_EVAL_METHOD == 0);

// The quotient of two singles; 0/0 and an infinity over an infinity give the
// NaN with the sign bit set, whatever NaN the processor makes of them.
float quotient(float numerator, float denominator) {
  const bool invalid = (numerator == 0.0F && denominator == 0.0F) ||
                       (std::isinf(numerator) && std::isinf(denominator));
  return invalid ? std::bit_cast<float>(0xFFC00000U) : numerator / denominator;
}

// A sum formed in double precision and then rounded to single.
float add(float sum, double term) {
  return static_cast<float>(static_cast<double>(sum) + term);
}

// The exact product of two singles (48 significant bits fit a double).
double product(float a, float b) {
  return static_cast<double>(a) * static_cast<double>(b);
}

} // namespace

bool SubstanceCentre::defined() const {
  return std::isfinite(x) && std::isfinite(y);
}

SubstanceCentre substance_centre(const SourceModel &model, std::size_t k) {
  SubstanceCentre c;
  c.substance = k;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<float> q = model.emission(i, k);
    if (!q) {
      continue;
    }
    const Source &s = model.source(i);
    ++c.sources;
    c.xqsum = add(c.xqsum, product(s.x, *q));
    c.yqsum = add(c.yqsum, product(s.y, *q));
    c.qsum = add(c.qsum, static_cast<double>(*q));
  }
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
