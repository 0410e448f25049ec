// Word-at-a-time searches over record bytes, for the runs that free-format
// input and record transfer step over.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rio/number/simd.h"

namespace rio {

// The searches below may read the sixteen bytes from any position they
// examine, even past length: they serve records in a transfer buffer, which
// has that much slack after its end.

// The bytes one step of a search classifies at once (one SSE2 register).
inline constexpr std::size_t block_bytes = 16;

// Index of the first byte at or after at that is (Wanted true) or is not
// (Wanted false) one of the Listed bytes, or length.
template <bool Wanted, char... Listed>
std::size_t find_first(const char *bytes, std::size_t at,
                       std::size_t length) noexcept {
#if PV_USE_SSE2
  // Subtle: the run mostly ends within the first sixteen bytes, so its end is
  // found without a branch that depends on its length.
  for (; at < length; at += 16) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
    __m128i listed = _mm_setzero_si128();
    ((listed =
          _mm_or_si128(listed, _mm_cmpeq_epi8(block, _mm_set1_epi8(Listed)))),
     ...);
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(listed));
    if constexpr (!Wanted) {
      hits ^= 0xFFFFU;
    }
    if (hits != 0) {
      const std::size_t found =
          at + static_cast<std::size_t>(std::countr_zero(hits));
      return found < length ? found : length;
    }
  }
  return length;
#else
  for (; at < length; ++at) {
    if (((bytes[at] == Listed) || ...) == Wanted) {
      return at;
    }
  }
  return length;
#endif
}

// Index of the first byte at or after at that is neither a blank nor a TAB,
// or length.
//   "   12" from 0 -> 3      "\t 7" from 0 -> 2      "  " from 0 -> 2
inline std::size_t skip_blanks(const char *bytes, std::size_t at,
                               std::size_t length) noexcept {
  return find_first<false, ' ', '\t'>(bytes, at, length);
}

// Index of the first blank, TAB, comma, slash or asterisk at or after at, or
// length: where an undelimited value ends or a repeat count does.
//   "12.5, 3" from 0 -> 4     "2*7" from 0 -> 1     "12" from 0 -> 2
inline std::size_t find_value_stop(const char *bytes, std::size_t at,
                                   std::size_t length) noexcept {
  return find_first<true, ' ', '\t', ',', '/', '*'>(bytes, at, length);
}

// The sixteen bytes from at, classified once: bit k of nonblanks is set
// when bytes[at + k] is neither a blank nor a TAB, bit k of stops when it is
// a blank, TAB, comma, slash or asterisk. Bytes at or after length count as
// both; bit 16 is set in both, so that a search in either ends, at 16 when
// nothing was found in the block.
struct ByteBlock {
  std::uint32_t nonblanks{0};
  std::uint32_t stops{0};
};

inline ByteBlock classify_block(const char *bytes, std::size_t at,
                                std::size_t length) noexcept {
  std::uint32_t blanks = 0;
  std::uint32_t separators = 0;
#if PV_USE_SSE2
  const __m128i block =
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
  const __m128i blank =
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')),
                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\t')));
  const __m128i separator =
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(',')),
                   _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('/')),
                                _mm_cmpeq_epi8(block, _mm_set1_epi8('*'))));
  blanks = static_cast<std::uint32_t>(_mm_movemask_epi8(blank));
  separators = static_cast<std::uint32_t>(_mm_movemask_epi8(separator));
#else
  for (unsigned k = 0; k < 16; ++k) {
    const char c = bytes[at + k];
    blanks |= static_cast<std::uint32_t>(c == ' ' || c == '\t') << k;
    separators |= static_cast<std::uint32_t>(c == ',' || c == '/' || c == '*')
                  << k;
  }
#endif
  const std::size_t left = length - at;
  const std::uint32_t beyond =
      left < 16 ? ~((std::uint32_t{1} << left) - 1) & 0x1FFFFU : 0x10000U;
  return {(~blanks & 0xFFFFU) | beyond, blanks | separators | beyond};
}

// The first position after k whose bit is set in a mask of classify_block
// (16 when there is none in the block).
inline unsigned next_in_block(std::uint32_t mask, unsigned k) noexcept {
  return static_cast<unsigned>(std::countr_zero(mask & (~1U << k)));
}

// Sets bit i of bits (64 to a word, lowest bit first) when bytes[i] is a
// carriage return or a line feed, for i < length; every later bit of the
// words is cleared. bits holds (length + 63) / 64 words.
inline void mark_line_ends(const char *bytes, std::size_t length,
                           std::uint64_t *bits) noexcept {
  std::size_t at = 0;
  std::size_t word = 0;
#if PV_USE_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; at + 64 <= length; at += 64, ++word) {
    std::uint64_t marks = 0;
    for (int part = 0; part < 4; ++part) {
      __m128i block = _mm_loadu_si128(
          reinterpret_cast<const __m128i *>(bytes + at + 16 * part));
      unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
      marks |= std::uint64_t{hits} << (16 * part);
    }
    bits[word] = marks;
  }
#endif
  for (; at < length; at += 64, ++word) {
    std::uint64_t marks = 0;
    std::size_t stop = length - at < 64 ? length - at : 64;
    for (std::size_t k = 0; k < stop; ++k) {
      char c = bytes[at + k];
      if (c == '\n' || c == '\r') {
        marks |= std::uint64_t{1} << k;
      }
    }
    bits[word] = marks;
  }
}

// The first marked position at or after from, or length when there is none
// before it (bits made by mark_line_ends for this length).
inline std::size_t next_marked(const std::uint64_t *bits, std::size_t from,
                               std::size_t length) noexcept {
  if (from >= length) {
    return length;
  }
  std::size_t word = from / 64;
  std::uint64_t marks = bits[word] & (~std::uint64_t{0} << (from % 64));
  const std::size_t last_word = (length - 1) / 64;
  while (marks == 0) {
    if (word == last_word) {
      return length;
    }
    marks = bits[++word];
  }
  return word * 64 + static_cast<std::size_t>(std::countr_zero(marks));
}

} // namespace rio
