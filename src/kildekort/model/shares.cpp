// The sources that make most of a substance's emission.
#include "kildekort/model/shares.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>

#include "kildekort/model/exact_sum.h"

namespace kildekort {
namespace {

using Values = std::vector<double>;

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

// A value at least 0 as a number whose order is the values' order (a -0
// as 0).
std::uint64_t order_key(double v) {
  return std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t{1} << 63);
}

// Values by their leading bits: a histogram of their count and sum in
// buckets of equal steps of the key from the least to the most, at most
// 2^bits + 1 of them; a key below the least counts in the first.
class KeyBuckets {
public:
  static constexpr int bits = 12;
  KeyBuckets(std::uint64_t least, std::uint64_t most) : least_(least) {
    const int width = std::bit_width(most - least);
    shift_ = width > bits ? width - bits : 0;
    base_ = least >> shift_;
    counts_.assign((most >> shift_) - base_ + 1, 0);
    sums_.assign(counts_.size(), 0.0);
  }
  std::size_t of(double v) const {
    return (std::max(order_key(v), least_) >> shift_) - base_;
  }
  void add(double v) {
    const std::size_t b = of(v);
    ++counts_[b];
    sums_[b] += v;
  }
  // Adds to r, from the largest, the buckets that fall short of the target
  // whole; the bucket where the target is reached.
  std::size_t reaching(Reached &r, double target) const {
    std::size_t b = counts_.size() - 1;
    while (b > 0 && r.sum + sums_[b] < target) {
      r.count += counts_[b];
      r.sum += sums_[b];
      --b;
    }
    return b;
  }

private:
  std::uint64_t least_;
  int shift_{0};
  std::uint64_t base_{0};
  std::vector<std::uint32_t> counts_;
  std::vector<double> sums_;
};

// Values so few are ordered whole rather than split further.
constexpr std::size_t few_values = 32;

// Goes on from r, which the values all lie below: how many of the largest
// of them reach the target with r's. The values are split by their bits
// until they are few or equal.
Reached reaching_among(Values values, Reached r, double target) {
  Values next;
  while (!values.empty()) {
    std::uint64_t least = ~std::uint64_t{0};
    std::uint64_t most = 0;
    for (const double v : values) {
      least = std::min(least, order_key(v));
      most = std::max(most, order_key(v));
    }
    if (values.size() <= few_values || most == least) {
      std::sort(values.begin(), values.end(), std::greater<>());
      for (std::size_t i = 0; i < values.size() && r.sum < target; ++i) {
        ++r.count;
        r.sum += values[i];
        r.last = values[i];
      }
      return r;
    }
    KeyBuckets buckets(least, most);
    for (const double v : values) {
      buckets.add(v);
    }
    const std::size_t b = buckets.reaching(r, target);
    next.clear();
    for (const double v : values) {
      if (buckets.of(v) == b) {
        next.push_back(v);
      }
    }
    std::swap(values, next);
  }
  return r;
}

// Values below the largest's 2^-32 are first counted together.
constexpr std::uint64_t first_keys = std::uint64_t{32} << 52;

// How many of the largest values reach each target: the smallest k whose k
// largest sum to it at least, in doubles. A selection by the values' bits,
// not a sort: a histogram of their leading bits finds the bucket where the
// sums from the largest reach the target, and only that bucket's values are
// looked at further, so the whole costs a few passes, not a sort's n log n.
// The largest value is most.
std::array<Reached, 2> largest_reaching(const Values &values, double most,
                                        std::array<double, 2> targets) {
  const std::uint64_t top = order_key(most);
  KeyBuckets buckets(top > first_keys ? top - first_keys : 0, top);
  for (const double v : values) {
    buckets.add(v);
  }
  std::array<Reached, 2> r;
  std::array<std::size_t, 2> at{};
  for (std::size_t t = 0; t < 2; ++t) {
    at[t] = buckets.reaching(r[t], targets[t]);
  }
  std::array<Values, 2> among;
  for (const double v : values) {
    const std::size_t b = buckets.of(v);
    if (b == at[0]) {
      among[0].push_back(v);
    } else if (b == at[1]) {
      among[1].push_back(v);
    }
  }
  if (at[1] == at[0]) {
    among[1] = among[0];
  }
  for (std::size_t t = 0; t < 2; ++t) {
    r[t] = reaching_among(std::move(among[t]), r[t], targets[t]);
  }
  return r;
}

// The least count k at which the k largest values reach the part of all
// of them, decided by exact sums: denominator × their sum − numerator ×
// the total ≥ 0. The values sorted largest first; the search starts at k
// from and steps from there.
std::size_t reaching_exactly(const Values &largest_first, std::size_t from,
                             Part part) {
  const SplitDouble denominator = split(part.denominator);
  const SplitDouble less_denominator = split(-part.denominator);
  const SplitDouble less_numerator = split(-part.numerator);
  ExactSum difference;
  for (const double v : largest_first) {
    difference.add_product(less_numerator, split(v));
  }
  std::size_t k = 0;
  for (; k < from; ++k) {
    difference.add_product(denominator, split(largest_first[k]));
  }
  while (k < largest_first.size() && difference.rounded() < 0.0) {
    difference.add_product(denominator, split(largest_first[k]));
    ++k;
  }
  while (k > 1) {
    ExactSum fewer = difference;
    fewer.add_product(less_denominator, split(largest_first[k - 1]));
    if (fewer.rounded() < 0.0) {
      break;
    }
    difference = fewer;
    --k;
  }
  return k;
}

// How many of the largest values reach each part of the total (the
// values' exact sum); the largest value is most. The selection in doubles
// decides where its sums lie clear of the target by more than their
// rounding; a count at the edge is decided, the values sorted, by exact
// sums.
std::array<std::size_t, 2> largest_reaching_parts(Values &all, double most,
                                                  double total,
                                                  std::array<Part, 2> parts) {
  std::array<double, 2> targets{};
  for (std::size_t t = 0; t < 2; ++t) {
    targets[t] = total * parts[t].numerator / parts[t].denominator;
  }
  const std::array<Reached, 2> r = largest_reaching(all, most, targets);
  // The sums' rounding: each value added at most twice and each bucket's
  // sum once a level, at most eight times in all.
  const double rounding =
      4.0 * static_cast<double>(8 * all.size() + 4) * 0x1p-53 * total;
  std::array<std::size_t, 2> counts{};
  bool sorted = false;
  for (std::size_t t = 0; t < 2; ++t) {
    if (r[t].count > 0 && r[t].sum - targets[t] > rounding &&
        targets[t] - (r[t].sum - r[t].last) > rounding) {
      counts[t] = r[t].count;
      continue;
    }
    if (!sorted) {
      std::sort(all.begin(), all.end(), std::greater<>());
      sorted = true;
    }
    counts[t] = reaching_exactly(
        all, std::clamp<std::size_t>(r[t].count, 1, all.size()), parts[t]);
  }
  return counts;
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
  // Subtle: a total above 0 with no value below 0 has a value above 0, the
  // first of the largest.
  const std::array<std::size_t, 2> counts = largest_reaching_parts(
      sizes_, largest_.front().value, total_, {Part{1.0, 2.0}, {9.0, 10.0}});
  s.for_half = counts[0];
  s.for_nine_tenths = counts[1];
  for (const SourceValue &v : largest_) {
    s.largest.push_back({v.source, v.value / total_});
  }
  return s;
}

} // namespace kildekort
