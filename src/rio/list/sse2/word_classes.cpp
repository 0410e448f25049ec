// The classes of a word of record bytes, sixteen bytes to an SSE2
// comparison.
#include "rio/list/word_classes.h"

#include <emmintrin.h>

namespace rio {

namespace {

constexpr std::size_t lane_bytes = 16;

std::uint64_t lane_mask(__m128i hits) noexcept {
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

__m128i equal(__m128i block, char c) noexcept {
  return _mm_cmpeq_epi8(block, _mm_set1_epi8(c));
}

} // namespace

WordClasses classify_word(const char *word) noexcept {
  std::uint64_t blanks = 0;
  std::uint64_t separators = 0;
  std::uint64_t delimiters = 0;
  for (std::size_t lane = 0; lane < class_word_bytes; lane += lane_bytes) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(word + lane));
    blanks |= lane_mask(_mm_or_si128(equal(block, ' '), equal(block, '\t')))
              << lane;
    separators |= lane_mask(_mm_or_si128(
                      equal(block, ','),
                      _mm_or_si128(equal(block, '/'), equal(block, '*'))))
                  << lane;
    delimiters |= lane_mask(_mm_or_si128(equal(block, '\''), equal(block, '"')))
                  << lane;
  }
  constexpr std::uint64_t in_word =
      class_word_bytes == 64 ? ~std::uint64_t{0}
                             : (std::uint64_t{1} << class_word_bytes) - 1;
  return {~blanks & in_word, blanks | separators, delimiters};
}

} // namespace rio
