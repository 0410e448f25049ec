// The classes of a word of record bytes, sixteen bytes to an SSE2
// comparison.
#include "rio/list/word_classes.h"

#include <emmintrin.h>

namespace rio {

namespace {

constexpr std::size_t lane_bytes = sizeof(__m128i);

// A lane may start at any byte of a piece, so the load is unaligned. It reads all sixteen bytes
// however few are left, which the buffer's slack after the piece allows for.
__m128i load_lane(const char *word, std::size_t lane) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(word + lane));
}

// The lane's bits in a mask of the word.
std::uint64_t lane_mask(__m128i hits, std::size_t lane) noexcept {
  // Widened to 64 bits before the shift, or the hits of later lanes would be lost: byte 3 of the
  // lane at 32 must give bit 35.
  return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(hits))}
         << lane;
}

__m128i equal(__m128i block, char c) noexcept {
  return _mm_cmpeq_epi8(block, _mm_set1_epi8(c));
}

} // namespace

LaneClasses classify_lane(const char *lane, std::size_t left) noexcept {
  const __m128i block = load_lane(lane, 0);
  const __m128i blanks = _mm_or_si128(equal(block, ' '), equal(block, '\t'));
  const __m128i separators = _mm_or_si128(
      equal(block, ','), _mm_or_si128(equal(block, '/'), equal(block, '*')));
  // The inversion also sets the bits above the sixteen lanes' bytes; the narrowing cast drops
  // them, or they would pass for nonblanks beyond the lane. For "  12 3" the blanks are bits 0, 1
  // and 4, so bits 2, 3 and 5 are set here.
  const auto nonblanks = static_cast<std::uint32_t>(
      static_cast<std::uint16_t>(~_mm_movemask_epi8(blanks)));
  const auto stops = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(blanks, separators)));
  // The bytes past left were compared too, whatever they hold, so both masks need the piece's end
  // put in before a search may use them.
  return {with_lane_end(nonblanks, left), with_lane_end(stops, left)};
}

WordClasses classify_word(const char *word, std::size_t left) noexcept {
  std::uint64_t blanks = 0;
  std::uint64_t stops = 0;
  for (std::size_t lane = 0; lane < class_word_bytes; lane += lane_bytes) {
    const __m128i block = load_lane(word, lane);
    const __m128i lane_blanks =
        _mm_or_si128(equal(block, ' '), equal(block, '\t'));
    const __m128i separators = _mm_or_si128(
        equal(block, ','), _mm_or_si128(equal(block, '/'), equal(block, '*')));
    blanks |= lane_mask(lane_blanks, lane);
    stops |= lane_mask(_mm_or_si128(lane_blanks, separators), lane);
  }
  // Blanks are inverted only once every lane is in: inverting a single lane's mask would set the
  // bits of all the others.
  return {with_piece_end(~blanks, left), with_piece_end(stops, left)};
}

// Marks both kinds of delimiter, so find_delimiter still compares each hit with the one it looks
// for: it steps over the quotation mark in 'a"b'.
std::uint32_t delimiter_lane(const char *lane, std::size_t left) noexcept {
  const __m128i block = load_lane(lane, 0);
  const auto delimiters = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(equal(block, '\''), equal(block, '"'))));
  return with_lane_end(delimiters, left);
}

std::uint64_t delimiter_mask(const char *word, std::size_t left) noexcept {
  std::uint64_t delimiters = 0;
  for (std::size_t lane = 0; lane < class_word_bytes; lane += lane_bytes) {
    const __m128i block = load_lane(word, lane);
    delimiters |=
        lane_mask(_mm_or_si128(equal(block, '\''), equal(block, '"')), lane);
  }
  return with_piece_end(delimiters, left);
}

} // namespace rio
