// Settling items: the less usual stores, out of line.
#include "rio/list/item_settling.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rio::settling {

// Stores a character value into a character item: its first item.length
// bytes, or the value padded with blanks. Subtle: every value text lies
// where the sixteen bytes from its start may be read (a transfer buffer, or
// a joined value's kept bytes), so an item of 8 to 16 bytes is filled from
// two words without library calls.
void assign_character_otherwise(ItemDescriptor item, std::string_view text) {
  char *target = static_cast<char *>(item.address);
  const std::size_t kept =
      text.size() < item.length ? text.size() : item.length;
  if constexpr (std::endian::native == std::endian::little) {
    if (item.length >= sizeof(std::uint64_t) &&
        item.length <= 2 * sizeof(std::uint64_t)) {
      constexpr std::uint64_t blanks = 0x2020202020202020ULL;
      // low_bytes[n]: the low n bytes of a word.
      constexpr std::array<std::uint64_t, 9> low_bytes = {0,
                                                          0xFF,
                                                          0xFFFF,
                                                          0xFFFFFF,
                                                          0xFFFFFFFF,
                                                          0xFFFFFFFFFF,
                                                          0xFFFFFFFFFFFF,
                                                          0xFFFFFFFFFFFFFF,
                                                          ~std::uint64_t{0}};
      std::uint64_t words[2];
      std::memcpy(words, text.data(), sizeof words);
      const std::uint64_t keep_first = low_bytes[kept < 8 ? kept : 8];
      const std::uint64_t keep_second = low_bytes[kept > 8 ? kept - 8 : 0];
      words[0] = (words[0] & keep_first) | (blanks & ~keep_first);
      words[1] = (words[1] & keep_second) | (blanks & ~keep_second);
      // Two stores of eight bytes, overlapping when the item is shorter
      // than sixteen.
      char padded[sizeof words];
      std::memcpy(padded, words, sizeof padded);
      std::memcpy(target, padded, 8);
      std::memcpy(target + item.length - 8, padded + item.length - 8, 8);
      return;
    }
  }
  std::memcpy(target, text.data(), kept);
  std::memset(target + kept, ' ', item.length - kept);
}

// assign_value for a value that the take's lanes found (take_usual_value)
// and that is not in its plain spelling: the value as the take would give
// it, converted in full.
void assign_usual_fully(const FreeRead &read, ItemDescriptor item,
                        std::string_view text) {
  assign_value(read, item, scan_steps::lane_value(read, text));
}

} // namespace rio::settling
