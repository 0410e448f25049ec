// Which of sixteen bytes are decimal digits, for the plain-number paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// The bytes digit_mask looks at, whatever the text's length.
inline constexpr std::size_t digit_block_bytes = 16;

} // namespace rio

// std::uint32_t rio::digit_mask(const char *text) noexcept:
// bit k set when text[k] is a digit '0'..'9', for k 0 .. 15; all sixteen
// bytes are read.
//   "12.5E+3 ..." -> 0b0000000001001011 in its low bits
// It is the build's classifier, inline in digit_mask_body.h of sse2/ or
// portable/ beside this file, which PV_DIGIT_MASK_BODY names
// (the top-level CMakeLists.txt): the plain-number paths call it for every
// number, and a call there would make a build without link-time optimisation
// reload the statement's scan state after it.
#ifndef PV_DIGIT_MASK_BODY
#error "PV_DIGIT_MASK_BODY names the digit classifier's body (CMakeLists.txt)"
#endif
#include PV_DIGIT_MASK_BODY
