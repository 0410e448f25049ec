// Sources in order by a key.
#include "kildekort/map/key_order.h"

#include <array>
#include <bit>
#include <cstddef>

namespace kildekort {

std::vector<std::uint32_t> sources_by_key(std::vector<SourceKey> keys) {
  constexpr int bytes = 8;
  // How many keys have each value of each byte, counted in one pass.
  std::vector<std::array<std::uint32_t, 256>> counts(bytes);
  for (const SourceKey &k : keys) {
    for (int b = 0; b < bytes; ++b) {
      ++counts[b][(k.key >> (8 * b)) & 0xFF];
    }
  }
  // From the least byte to the most, each pass keeping the order of equal
  // bytes, so that the order of the bytes passed holds within them.
  std::vector<SourceKey> sorted(keys.size());
  for (int b = 0; b < bytes; ++b) {
    const std::uint32_t byte_of_first =
        (keys.empty() ? 0 : keys[0].key >> (8 * b)) & 0xFF;
    if (counts[b][byte_of_first] == keys.size()) {
      continue; // every key has this byte
    }
    std::array<std::uint32_t, 256> at{};
    std::uint32_t before = 0;
    for (std::size_t v = 0; v < 256; ++v) {
      at[v] = before;
      before += counts[b][v];
    }
    for (const SourceKey &k : keys) {
      sorted[at[(k.key >> (8 * b)) & 0xFF]++] = k;
    }
    std::swap(keys, sorted);
  }
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const SourceKey &k : keys) {
    order.push_back(k.source);
  }
  return order;
}

std::uint64_t descending_key(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v + 0.0);
  // Ascending order: a negative's bits all turned, a positive's sign set.
  const std::uint64_t ascending =
      (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  return ~ascending;
}

} // namespace kildekort
