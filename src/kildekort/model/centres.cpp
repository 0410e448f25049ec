// The weighted centres.
#include "kildekort/model/centres.h"

#include <cmath>

#include "rio/number/centre_arithmetic.h"

namespace kildekort {

using rio::centre_arithmetic::add;
using rio::centre_arithmetic::product;
using rio::centre_arithmetic::quotient;

bool SubstanceCentre::defined() const {
  return std::isfinite(x) && std::isfinite(y);
}

namespace {

// Adds source i's emission q to the sums of its substance's centre.
void add_source(SubstanceCentre &c, std::size_t i, const Source &s, float q) {
  if (c.unfinite_source == 0 &&
      !(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(q))) {
    c.unfinite_source = i + 1;
  }
  ++c.sources;
  c.xqsum = add(c.xqsum, product(s.x, q));
  c.yqsum = add(c.yqsum, product(s.y, q));
  c.qsum = add(c.qsum, static_cast<double>(q));
}

void divide(SubstanceCentre &c) {
  c.x = quotient(c.xqsum, c.qsum);
  c.y = quotient(c.yqsum, c.qsum);
}

} // namespace

SubstanceCentre substance_centre(const SourceModel &model, std::size_t k) {
  SubstanceCentre c;
  c.substance = k;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    if (const std::optional<float> q = model.emission(i, k)) {
      add_source(c, i, model.source(i), *q);
    }
  }
  divide(c);
  return c;
}

// Subtle: one pass over the sources, each run of a source's emissions added
// to the sums of its substances, so that every substance still sums its
// sources in file order, and a repeated value costs its count, not a walk.
std::vector<SubstanceCentre> substance_centres(const SourceModel &model) {
  std::vector<SubstanceCentre> centres(model.substance_count());
  for (std::size_t k = 0; k < centres.size(); ++k) {
    centres[k].substance = k + 1;
  }
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    std::size_t k = 0; // substances of the source's runs passed
    for (std::uint64_t r = model.first_run(i); r < s.run_end; ++r) {
      const EmissionRun &run = model.run(r);
      if (run.has_value != 0) {
        for (std::size_t j = 0; j < run.count; ++j) {
          add_source(centres[k + j], i, s, run.value);
        }
      }
      k += run.count;
    }
  }
  for (SubstanceCentre &c : centres) {
    divide(c);
  }
  return centres;
}

} // namespace kildekort
