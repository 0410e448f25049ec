// The classes of a word of record bytes, a byte at a time: for any
// processor.
#include "rio/list/word_classes.h"

namespace rio {

// Bit k stands for word[k], so the lowest set bit marks the earliest byte. The loop reads all
// class_word_bytes bytes whatever left is, so that many must be readable at word.
WordClasses classify_word(const char *word, std::size_t left) noexcept {
  WordClasses classes{0, 0};
  for (std::size_t k = 0; k < class_word_bytes; ++k) {
    const char c = word[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    const bool blank = c == ' ' || c == '\t';
    if (!blank) {
      classes.nonblanks |= bit;
    }
    // A blank is a stop too, while a comma, slash or star is both nonblank and stop: "12, 7" gives
    // nonblanks 0x17 and stops 0x0C in its low five bits.
    if (blank || c == ',' || c == '/' || c == '*') {
      classes.stops |= bit;
    }
  }
  return {with_piece_end(classes.nonblanks, left),
          with_piece_end(classes.stops, left)};
}

// Same classes as classify_word, in 32-bit masks over class_lane_bytes bytes, all of them read
// regardless of left.
LaneClasses classify_lane(const char *lane, std::size_t left) noexcept {
  LaneClasses classes{0, 0};
  for (std::size_t k = 0; k < class_lane_bytes; ++k) {
    const char c = lane[k];
    const std::uint32_t bit = std::uint32_t{1} << k;
    const bool blank = c == ' ' || c == '\t';
    if (!blank) {
      classes.nonblanks |= bit;
    }
    if (blank || c == ',' || c == '/' || c == '*') {
      classes.stops |= bit;
    }
  }
  return {with_lane_end(classes.nonblanks, left),
          with_lane_end(classes.stops, left)};
}

std::uint32_t delimiter_lane(const char *lane, std::size_t left) noexcept {
  std::uint32_t delimiters = 0;
  for (std::size_t k = 0; k < class_lane_bytes; ++k) {
    // Both quote characters set the same kind of bit, so the mask alone cannot tell which one was
    // found.
    if (lane[k] == '\'' || lane[k] == '"') {
      delimiters |= std::uint32_t{1} << k;
    }
  }
  return with_lane_end(delimiters, left);
}

std::uint64_t delimiter_mask(const char *word, std::size_t left) noexcept {
  std::uint64_t delimiters = 0;
  for (std::size_t k = 0; k < class_word_bytes; ++k) {
    if (word[k] == '\'' || word[k] == '"') {
      delimiters |= std::uint64_t{1} << k;
    }
  }
  return with_piece_end(delimiters, left);
}

} // namespace rio
