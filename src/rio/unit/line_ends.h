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

// The first marked position at or after from, or length when there is none
// before it (bits made by mark_line_ends for this length).
inline std::size_t next_marked(const std::uint64_t *bits, std::size_t from,
                               std::size_t length) noexcept {
  if (from >= length) {
    return length;
  }
  std::size_t word = from / line_end_word_bytes;
  std::uint64_t marks =
      bits[word] & (~std::uint64_t{0} << (from % line_end_word_bytes));
  const std::size_t last_word = (length - 1) / line_end_word_bytes;
  while (marks == 0) {
    if (word == last_word) {
      return length;
    }
    marks = bits[++word];
  }
  return word * line_end_word_bytes +
         static_cast<std::size_t>(std::countr_zero(marks));
}

} // namespace rio
