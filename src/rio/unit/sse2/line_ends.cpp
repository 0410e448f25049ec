// The line-end mask, sixteen bytes to an SSE2 comparison.
#include "rio/unit/line_ends.h"

#include <emmintrin.h>

namespace rio {

namespace {

constexpr std::size_t lane_bytes = 16;

// The CR and LF bits of the sixteen bytes from bytes.
std::uint64_t lane_marks(const char *bytes) noexcept {
  const __m128i block =
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
  return static_cast<unsigned>(_mm_movemask_epi8(ends));
}

} // namespace

void mark_line_ends(const char *bytes, std::size_t length,
                    std::uint64_t *bits) noexcept {
  std::size_t at = 0;
  std::size_t word = 0;
  for (; at + line_end_word_bytes <= length;
       at += line_end_word_bytes, ++word) {
    std::uint64_t marks = 0;
    for (std::size_t lane = 0; lane < line_end_word_bytes; lane += lane_bytes) {
      marks |= lane_marks(bytes + at + lane) << lane;
    }
    bits[word] = marks;
  }
  if (at < length) {
    // The last, partial word, a byte at a time: nothing past length is read.
    std::uint64_t marks = 0;
    for (std::size_t k = 0; at + k < length; ++k) {
      const char c = bytes[at + k];
      if (c == '\n' || c == '\r') {
        marks |= std::uint64_t{1} << k;
      }
    }
    bits[word] = marks;
  }
}

} // namespace rio
