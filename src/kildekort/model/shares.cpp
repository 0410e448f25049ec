// The sources that make most of a substance's emission.
#include "kildekort/model/shares.h"

#include <algorithm>
#include <cmath>

namespace kildekort {
namespace {

// How many of the largest values reach the target: the smallest k whose k
// largest sum to it at least. A selection, not a sort: each step splits the
// values left around a pivot and goes on in one side, so the whole costs a
// few passes, not a sort's n log n.
// Leaves those largest first among the values.
std::size_t largest_reaching(std::vector<double>::iterator first,
                             std::vector<double>::iterator last,
                             double target) {
  std::size_t count = 0; // values known to be among the largest
  double sum = 0.0;      // theirs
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
    if (sum + larger_sum >= target && larger != first) {
      last = larger; // the answer is among the larger ones
      continue;
    }
    count += static_cast<std::size_t>(larger - first);
    sum += larger_sum;
    for (auto v = larger; v != equal; ++v) {
      ++count;
      sum += *v;
      if (sum >= target) {
        return count;
      }
    }
    first = equal;
  }
  return count;
}

} // namespace

// Keeps the few largest values so far.
void SharesOf::add(const SourceValue &v) {
  negative_ = negative_ || v.value < 0.0;
  sizes_.push_back(v.value);
  if (largest_.size() == largest_shown && v.value <= largest_.back().value) {
    return;
  }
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
      largest_reaching(sizes_.begin(), sizes_.end(), total_ * 0.9);
  s.for_half = largest_reaching(
      sizes_.begin(),
      sizes_.begin() + static_cast<std::ptrdiff_t>(s.for_nine_tenths),
      total_ / 2.0);
  for (const SourceValue &v : largest_) {
    s.largest.push_back({v.source, v.value / total_});
  }
  return s;
}

} // namespace kildekort
