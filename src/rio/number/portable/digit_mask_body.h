// Digit positions, a byte at a time: for any processor. Included by
// digit_mask.h alone.
#pragma once

#include <cstdint>

namespace rio {

inline std::uint32_t digit_mask(const char *text) noexcept {
  std::uint32_t positions = 0;
  for (unsigned k = 0; k < digit_block_bytes; ++k) {
    const unsigned distance = static_cast<unsigned char>(text[k]) - '0';
    positions |= static_cast<std::uint32_t>(distance < 10U) << k;
  }
  return positions;
}

} // namespace rio
