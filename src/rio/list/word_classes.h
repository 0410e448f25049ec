// The classes that free-format input gives the bytes of a record, one bit
// per byte for a word of class_word_bytes bytes. The value scanner
// classifies the word at the cursor when it looks for a record's first
// value, keeps it for the values after it, and classifies the word after it
// only when a search goes on beyond it, so that what no search reaches
// (headers, the third record of a source, the rest of a record after its
// last item) costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// Subtle: 64. The scanner classifies the word at a record's first value
// and finds the values after it from the word's masks alone, so that the
// search for a value waits on no load of the record's bytes; most records
// need one word, and a search that goes on beyond it takes the word after
// it.
inline constexpr std::size_t class_word_bytes = 64;

// Bit k of each mask stands for byte k of the word.
struct WordClasses {
  std::uint64_t nonblanks; // neither a blank nor a TAB
  std::uint64_t stops;     // blank, TAB, comma, slash or asterisk
};

// A mask of the classes of a word of a piece's bytes, left bytes of the
// piece from the word's start, with the piece's end marked when the word
// reaches it: bit left set and no bit after it, so that a search in the
// word stops at the end. The one way the piece's end is marked.
//   mask 0b1010, left 2 -> 0b110      mask 0b1010, left 64 -> 0b1010
inline std::uint64_t with_piece_end(std::uint64_t mask,
                                    std::size_t left) noexcept {
  if (left >= class_word_bytes) {
    return mask;
  }
  const std::uint64_t end = std::uint64_t{1} << left;
  return (mask & (end - 1)) | end;
}

// The classes of the class_word_bytes bytes from word, all of which are
// read, for a word that has left bytes of its piece: the piece's end marked
// in both masks (with_piece_end). Its body, and delimiter_mask's, are the
// build's classifier (sse2/ or portable/ beside this file).
//   "12 ,'a\"*" -> nonblanks ...11111011, stops ...10001100
// Subtle: both stay calls in every build. Link-time optimisation would
// inline them into each search of the scanner, where their constants and
// registers slow the usual value's way, which classifies no word. Both are
// declared pure (they read the bytes and write nothing), so that a caller
// keeps the statement's scan state in registers across the call, with
// link-time optimisation or without it.
[[gnu::noinline, gnu::pure]] WordClasses
classify_word(const char *word, std::size_t left) noexcept;

// The bytes of a lane, the first class_lane_bytes bytes of a word: what the
// value scanner's fast lane classifies to find the usual value at a
// record's start without classifying a whole word.
inline constexpr std::size_t class_lane_bytes = 16;

// Bit k of each mask stands for byte k of the lane; no bit above the lane's
// is set.
struct LaneClasses {
  std::uint32_t nonblanks; // neither a blank nor a TAB
  std::uint32_t stops;     // blank, TAB, comma, slash or asterisk
};

// with_piece_end for a lane's mask.
//   mask 0b1010, left 2 -> 0b110      mask 0b1010, left 16 or more -> 0b1010
inline std::uint32_t with_lane_end(std::uint32_t mask,
                                   std::size_t left) noexcept {
  if (left >= class_lane_bytes) {
    return mask;
  }
  const std::uint32_t end = std::uint32_t{1} << left;
  return (mask & (end - 1)) | end;
}

// classify_word for the class_lane_bytes bytes from lane, all of which are
// read, the piece's end marked in both masks when the lane reaches it (left
// bytes of the piece from lane).
//   " 12 x", left 5 -> nonblanks 0b110110, stops 0b101001
[[gnu::noinline]] LaneClasses classify_lane(const char *lane,
                                            std::size_t left) noexcept;

// delimiter_mask for the class_lane_bytes bytes from lane, all of which are
// read, the piece's end marked as by classify_lane: the first step of the
// search for a closing delimiter, which most values find there.
//   "ab' x\"", left 6 -> 0b1100100
[[gnu::noinline]] std::uint32_t delimiter_lane(const char *lane,
                                               std::size_t left) noexcept;

// The apostrophes and quotation marks among the class_word_bytes bytes from
// word, all of which are read, the piece's end marked as by classify_word.
//   "12 ,'a\"*" -> ...01010000
[[gnu::noinline, gnu::pure]] std::uint64_t
delimiter_mask(const char *word, std::size_t left) noexcept;

} // namespace rio
