// The line-end mask of a transfer buffer: one bit per byte, set for a CR or
// an LF, made at each fill so that finding the end of a record is a look-up.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace rio {

// Bytes per word of the mask.
inline constexpr std::size_t line_end_word_bytes = 64;

// Sets bit i of bits (64 to a word, lowest bit first) when bytes[i] is a
// carriage return or a line feed, for i < length; every later bit of the
// words is cleared. bits holds (length + 63) / 64 words. Its body is the
// build's classifier (sse2/ or portable/ beside this file).
//   "ab\r\ncd\n" -> bits[0] = 0b1001100
void mark_line_ends(const char *bytes, std::size_t length,
                    std::uint64_t *bits) noexcept;

// Marks the end of the data, position length, in bits made by
// mark_line_ends for this length, so that a search stops there: bits holds
// length / 64 + 1 words.
//   length 7 -> bit 7 of bits[0] set too     length 64 -> bits[1] = 1
inline void mark_data_end(std::uint64_t *bits, std::size_t length) noexcept {
  const std::size_t word = length / line_end_word_bytes;
  const std::size_t bit = length % line_end_word_bytes;
  // Subtle: a word that starts at the end holds nothing of the data yet.
  const std::uint64_t marks = bit == 0 ? 0 : bits[word];
  bits[word] = marks | (std::uint64_t{1} << bit);
}

// The first marked position at or after from (at most length), which is
// length when no line end stands before it (bits made by mark_line_ends and
// mark_data_end for this length).
inline std::size_t next_marked(const std::uint64_t *bits,
                               std::size_t from) noexcept {
  std::size_t word = from / line_end_word_bytes;
  std::uint64_t marks =
      bits[word] & (~std::uint64_t{0} << (from % line_end_word_bytes));
  while (marks == 0) {
    marks = bits[++word];
  }
  return word * line_end_word_bytes +
         static_cast<std::size_t>(std::countr_zero(marks));
}

} // namespace rio
