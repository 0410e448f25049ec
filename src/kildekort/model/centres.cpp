// The exact weighted centres.
#include "kildekort/model/centres.h"

#include <algorithm>
#include <cmath>

#include "kildekort/model/exact_sum.h"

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
    const DoubleDouble q = sums.q.leading();
    const double x = quotient(sums.xq.leading(), q);
    const double y = quotient(sums.yq.leading(), q);
    if (std::isfinite(x) && std::isfinite(y)) {
      c.state = CentreState::defined;
      c.x = x;
      c.y = y;
    } else {
      c.state = CentreState::beyond_range;
    }
  }
  return c;
}

// Where the walk over a source's emissions stands.
struct EmissionPlace {
  std::size_t source{0};
  std::uint64_t run{0};
  std::uint32_t taken{0}; // of the run's substances, passed already
};

// Adds a source's emissions of the substances below end (the first of them
// at p, substance first + 1 the sums' first) and leaves p at substance end.
// Whether the source's record gives substances from end on.
bool add_emissions(const SourceModel &model, EmissionPlace &p,
                   std::size_t first, std::size_t end,
                   std::vector<CentreSums> &sums) {
  const Source &s = model.source(p.source);
  const SplitPlace place = split_place(s);
  std::size_t k = first; // the substance (from 0) at p
  while (p.run < s.run_end && k < end) {
    const EmissionRun &run = model.run(p.run);
    const std::size_t left = run.count - p.taken;
    const std::size_t take = std::min(left, end - k);
    if (run.has_value != 0) {
      const double q = run.value();
      for (std::size_t j = 0; j < take; ++j) {
        add_source(sums[k - first + j], p.source, place, q);
      }
    }
    k += take;
    if (take == left) {
      ++p.run;
      p.taken = 0;
    } else {
      p.taken += static_cast<std::uint32_t>(take);
    }
  }
  return p.run < s.run_end;
}

// Substances summed at once: the sums of a block take a few dozen kilobytes
// however many substances a file has.
constexpr std::size_t block_substances = 64;

} // namespace

// Subtle: the substances in blocks, each block one pass over the sources
// whose records reach it, in file order; a source's walk goes on where the
// block before left it, so that a record of many values costs their count,
// not a walk per block, and a repeated value costs its count.
std::vector<SubstanceCentre> substance_centres(const SourceModel &model) {
  const std::size_t m = model.substance_count();
  std::vector<SubstanceCentre> centres;
  centres.reserve(m);
  std::vector<EmissionPlace> reaching; // the sources that reach the block
  for (std::size_t first = 0; first < m; first += block_substances) {
    const std::size_t end = std::min(m, first + block_substances);
    std::vector<CentreSums> sums(end - first);
    std::vector<EmissionPlace> beyond;
    const auto walk = [&](EmissionPlace p) {
      if (add_emissions(model, p, first, end, sums)) {
        beyond.push_back(p);
      }
    };
    if (first == 0) {
      for (std::size_t i = 0; i < model.source_count(); ++i) {
        walk({i, model.first_run(i), 0});
      }
    } else {
      for (const EmissionPlace &p : reaching) {
        walk(p);
      }
    }
    reaching = std::move(beyond);
    for (std::size_t k = first; k < end; ++k) {
      centres.push_back(centre_of(sums[k - first], k + 1));
    }
  }
  return centres;
}

} // namespace kildekort
