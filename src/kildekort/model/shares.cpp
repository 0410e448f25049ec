// The sources that make most of a substance's emission.
#include "kildekort/model/shares.h"

#include <algorithm>
#include <cmath>

#include "kildekort/model/exact_sum.h"

namespace kildekort {
namespace {

using Values = std::vector<double>;
using Place = Values::iterator;

// A part of the total: numerator / denominator, both small integers.
struct Part {
  double numerator;
  double denominator;
};

// What largest_reaching found: the count, and in doubles their sum and the
// smallest of them.
struct Reached {
  std::size_t count{0};
  double sum{0.0};
  double last{0.0};
};

// How many of the largest values reach the target: the smallest k whose k
// largest sum to it at least, in doubles. A selection, not a sort: each
// step splits the values left around a pivot and goes on in one side, so
// the whole costs a few passes, not a sort's n log n. Leaves those largest
// first among the values.
Reached largest_reaching(Place first, Place last, double target) {
  Reached r;
  while (first != last) {
    const double pivot = *(first + (last - first) / 2);
    const auto larger =
        std::partition(first, last, [&](double v) { return v > pivot; });
    const auto equal =
        std::partition(larger, last, [&](double v) { return v == pivot; });
    double larger_sum = 0.0;
    for (auto v = first; v != larger; ++v) {
      larger_sum += *v;
    }
    if (r.sum + larger_sum >= target && larger != first) {
      last = larger; // the answer is among the larger ones
      continue;
    }
    r.count += static_cast<std::size_t>(larger - first);
    r.sum += larger_sum;
    for (auto v = larger; v != equal; ++v) {
      ++r.count;
      r.sum += *v;
      r.last = *v;
      if (r.sum >= target) {
        return r;
      }
    }
    first = equal;
  }
  return r;
}

// A sum to about 106 bits: each addition's rounding kept (Knuth's sum).
struct CarefulSum {
  double hi{0.0};
  double lo{0.0};
  void add(double v) {
    const double s = hi + v;
    const double back = s - hi;
    lo += (hi - (s - back)) + (v - back);
    hi = s;
  }
};

// Whether the values from first to last reach the part of all the values:
// denominator × their sum - numerator × the total ≥ 0, to about 100 bits,
// so that a count at a tie (sums of whole numbers, equal values) is decided
// as exact sums decide it.
bool reaches_part(Place first, Place last, const Values &all, Part part) {
  CarefulSum some;
  for (auto v = first; v != last; ++v) {
    some.add(*v);
  }
  CarefulSum whole;
  for (const double v : all) {
    whole.add(v);
  }
  const DoubleDouble a = exact_product(split(part.denominator), split(some.hi));
  const DoubleDouble b = exact_product(split(part.numerator), split(whole.hi));
  CarefulSum difference;
  difference.add(a.hi);
  difference.add(-b.hi);
  difference.add(a.lo);
  difference.add(-b.lo);
  difference.add(part.denominator * some.lo);
  difference.add(-part.numerator * whole.lo);
  return !(difference.hi + difference.lo < 0.0);
}

// How many of the largest values of all reach the part of the total (the
// values' exact sum), the largest looked among from the first count ones of
// all; they are left first. The selection in doubles decides where its
// sums lie clear of the target by more than their rounding; a count at the
// edge is decided by sums to about 100 bits.
std::size_t largest_reaching_part(Values &all, std::size_t among, double total,
                                  Part part) {
  const double target = total * part.numerator / part.denominator;
  const auto begin = all.begin();
  const Reached r = largest_reaching(
      begin, begin + static_cast<std::ptrdiff_t>(among), target);
  const double rounding =
      4.0 * static_cast<double>(all.size() + 4) * 0x1p-53 * total;
  if (r.count > 0 && r.sum - target > rounding &&
      target - (r.sum - r.last) > rounding) {
    return r.count;
  }
  std::size_t k = r.count;
  const auto at = [&](std::size_t i) {
    return begin + static_cast<std::ptrdiff_t>(i);
  };
  while (k < among && !reaches_part(begin, at(k), all, part)) {
    std::iter_swap(at(k), std::max_element(at(k), at(among)));
    ++k;
  }
  while (k > 1) {
    std::iter_swap(std::min_element(begin, at(k)), at(k - 1));
    if (!reaches_part(begin, at(k - 1), all, part)) {
      break;
    }
    --k;
  }
  return k;
}

} // namespace

// Keeps the few largest values so far.
void SharesOf::keep_among_largest(const SourceValue &v) {
  // After the equal ones already kept: they came first in the file.
  const auto at = std::upper_bound(
      largest_.begin(), largest_.end(), v.value,
      [](double value, const SourceValue &kept) { return value > kept.value; });
  largest_.insert(at, v);
  if (largest_.size() > largest_shown) {
    largest_.pop_back();
  }
}

SubstanceShares SharesOf::result() {
  SubstanceShares s;
  if (negative_) {
    s.state = SharesState::negative;
    return s;
  }
  if (!std::isfinite(total_)) {
    s.state = SharesState::unfinite;
    return s;
  }
  if (!(total_ > 0.0)) {
    s.state = SharesState::no_emission;
    return s;
  }
  s.state = SharesState::defined;
  // Subtle: the largest that reach nine tenths are left first, and those
  // that reach half are among them.
  s.for_nine_tenths =
      largest_reaching_part(sizes_, sizes_.size(), total_, {9.0, 10.0});
  s.for_half =
      largest_reaching_part(sizes_, s.for_nine_tenths, total_, {1.0, 2.0});
  for (const SourceValue &v : largest_) {
    s.largest.push_back({v.source, v.value / total_});
  }
  return s;
}

} // namespace kildekort
