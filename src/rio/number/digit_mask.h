// Which of sixteen bytes are decimal digits, for the plain-number paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// The bytes digit_mask looks at, whatever the text's length.
inline constexpr std::size_t digit_block_bytes = 16;

// Bit k set when text[k] is a digit '0'..'9', for k 0 .. 15; all sixteen
// bytes are read. Its body is the build's classifier (sse2/ or portable/
// beside this file).
//   "12.5E+3 ..." -> 0b0000000001001011 in its low bits
std::uint32_t digit_mask(const char *text) noexcept;

} // namespace rio
