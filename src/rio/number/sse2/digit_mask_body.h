// Digit positions, sixteen bytes to an SSE2 comparison. Included by
// digit_mask.h alone.
#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace rio {

inline std::uint32_t digit_mask(const char *text) noexcept {
  const __m128i block =
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
  const __m128i values = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  // Subtle: a byte is a digit when its distance from '0', taken unsigned,
  // is at most 9, i.e. when min(distance, 9) is the distance itself.
  const __m128i digits =
      _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(digits));
}

} // namespace rio
