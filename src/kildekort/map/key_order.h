// Sources put in order by a key of 64 bits, those of equal keys in the
// order given: a radix sort, one pass for each byte in which the keys
// differ, so that a map of many sources costs a few passes over them, not a
// sort's n log n comparisons.
//   Keys 5, 3, 5, 1 of sources 0, 1, 2, 3: sources 3, 1, 0, 2.
#pragma once

#include <cstdint>
#include <vector>

namespace kildekort {

struct SourceKey {
  std::uint64_t key{0};
  std::uint32_t source{0};
};

// The sources in ascending order of their keys.
std::vector<std::uint32_t> sources_by_key(std::vector<SourceKey> keys);

// A key whose ascending order is the values' descending order; -0 is 0's.
std::uint64_t descending_key(double v);

} // namespace kildekort
