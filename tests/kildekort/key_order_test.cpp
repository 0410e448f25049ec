// The map's order of sources by a key: a radix sort against a stable sort,
// and the key of a descending order of doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kildekort/map/key_order.h"

namespace {

using namespace kildekort;

TEST(KeyOrder, AsAStableSortOfTheKeys) {
  std::mt19937_64 rng(7);
  // Keys of every bit, keys that differ in a few bytes only, and many ties.
  const auto key = [&](int kind) -> std::uint64_t {
    switch (kind) {
    case 0:
      return rng();
    case 1:
      return 0x4000'0000'0000'0000 | ((rng() % 4) << 40) | (rng() % 300);
    default:
      return rng() % 3;
    }
  };
  for (int kind = 0; kind < 3; ++kind) {
    for (const std::size_t n : {0UL, 1UL, 5UL, 1000UL, 70000UL}) {
      std::vector<SourceKey> keys;
      for (std::size_t i = 0; i < n; ++i) {
        // Sources not in file order, as a subset's are.
        keys.push_back({key(kind), static_cast<std::uint32_t>(3 * (n - i))});
      }
      std::vector<SourceKey> want = keys;
      std::stable_sort(
          want.begin(), want.end(),
          [](const SourceKey &a, const SourceKey &b) { return a.key < b.key; });
      const std::vector<std::uint32_t> got = sources_by_key(keys);
      ASSERT_EQ(got.size(), n);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(got[i], want[i].source) << kind << " " << n << " " << i;
      }
    }
  }
}

TEST(KeyOrder, DescendingKeyOrdersDoublesLargestFirst) {
  const std::vector<double> descending = {INFINITY,  1e300,    2.5,        1.0,
                                          0x1p-1074, 0.0,      -0x1p-1074, -1.0,
                                          -1e300,    -INFINITY};
  for (std::size_t i = 0; i + 1 < descending.size(); ++i) {
    EXPECT_LT(descending_key(descending[i]), descending_key(descending[i + 1]))
        << descending[i];
  }
  EXPECT_EQ(descending_key(-0.0), descending_key(0.0));
}

} // namespace
