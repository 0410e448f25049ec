// The exact weighted centres.
#include "kildekort/model/centres.h"

#include <algorithm>
#include <cmath>

#include "kildekort/model/exact_sum.h"
#include "kildekort/model/substance_blocks.h"

namespace kildekort {
namespace {

// A substance's sums while the sources are added.
struct CentreSums {
  ExactSum q;
  ExactSum xq;
  ExactSum yq;
  std::size_t sources{0};
  std::size_t unfinite_source{0};
  double unfinite_q{0.0}; // the values that are not finite, summed
};

// A source's place, split once for the products of all its emissions.
struct SplitPlace {
  SplitDouble x;
  SplitDouble y;
  bool finite{false};
};

SplitPlace split_place(const Source &s) {
  return {split(s.file_x), split(s.file_y),
          std::isfinite(s.file_x) && std::isfinite(s.file_y)};
}

// Adds source i's emission q to its substance's sums.
void add_source(CentreSums &c, std::size_t i, const SplitPlace &place,
                double q) {
  ++c.sources;
  if (std::isfinite(q)) {
    c.q.add(q);
  } else {
    c.unfinite_q += q;
  }
  if (c.unfinite_source == 0 && !(std::isfinite(q) && place.finite)) {
    c.unfinite_source = i + 1;
  }
  if (c.unfinite_source == 0) {
    const SplitDouble sq = split(q);
    c.xq.add_product(place.x, sq);
    c.yq.add_product(place.y, sq);
  }
}

SubstanceCentre centre_of(const CentreSums &sums, std::size_t substance) {
  SubstanceCentre c;
  c.substance = static_cast<std::uint32_t>(substance);
  c.sources = sums.sources;
  c.unfinite_source = sums.unfinite_source;
  c.sum = sums.q.rounded() + sums.unfinite_q;
  // Subtle: a value that is not finite makes the sum one, so not 0.
  const bool zero = c.sum == 0.0 && sums.q.is_zero();
  if (sums.sources == 0) {
    c.state = CentreState::no_source;
  } else if (zero) {
    c.state = CentreState::zero_sum;
  } else if (sums.unfinite_source > 0) {
    c.state = CentreState::unfinite_value;
  } else {
    // Subtle: the three sums scaled alike, so that a sum of denormals
    // keeps its bits; the quotient is the same.
    const int scale = sums.q.scale_to_one();
    const DoubleDouble q = sums.q.leading(scale);
    const DoubleDouble x = quotient(sums.xq.leading(scale), q);
    const DoubleDouble y = quotient(sums.yq.leading(scale), q);
    if (std::isfinite(x.hi) && std::isfinite(y.hi)) {
      c.state = CentreState::defined;
      c.x = x.hi;
      c.y = y.hi;
      c.x_below = static_cast<float>(x.lo);
      c.y_below = static_cast<float>(y.lo);
    } else {
      c.state = CentreState::beyond_range;
    }
  }
  return c;
}

// The sums of a block of substances, each source's place split once.
struct CentreVisitor {
  const SourceModel &model;
  std::vector<SubstanceCentre> &centres;
  std::vector<CentreSums> sums;
  std::size_t first{0};
  std::size_t source{0};
  SplitPlace place;

  void begin_block(std::size_t block_first, std::size_t end) {
    first = block_first;
    sums.assign(end - block_first, CentreSums{});
  }
  void begin_source(std::size_t i) {
    source = i;
    place = split_place(model.source(i));
  }
  void value(std::size_t k, double q) {
    add_source(sums[k - first], source, place, q);
  }
  void end_block(std::size_t, std::size_t end) {
    for (std::size_t k = first; k < end; ++k) {
      centres.push_back(centre_of(sums[k - first], k + 1));
    }
  }
};

} // namespace

std::vector<SubstanceCentre> substance_centres(const SourceModel &model) {
  std::vector<SubstanceCentre> centres;
  centres.reserve(model.substance_count());
  CentreVisitor visit{model, centres, {}, 0, 0, {}};
  walk_substance_blocks(model, visit);
  return centres;
}

} // namespace kildekort
