// The classes that free-format input gives the bytes of a record, one bit
// per byte for a word of class_word_bytes bytes: the value scanner
// classifies a word when it first reaches it, so that what no search reaches
// (headers, the third record of a source, the rest of a record after its
// last item) costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// Subtle: 32 rather than 64. A read statement of the usual file needs the
// bytes of its first 20 to 50 columns only, and a word of 64 classifies
// bytes that no search reaches (measured: some 3 % more instructions in a
// whole run).
inline constexpr std::size_t class_word_bytes = 32;

// Bit k of each mask stands for byte k of the word.
struct WordClasses {
  std::uint64_t nonblanks;  // neither a blank nor a TAB
  std::uint64_t stops;      // blank, TAB, comma, slash or asterisk
  std::uint64_t delimiters; // apostrophe or quotation mark
};

// The classes of the class_word_bytes bytes from word, all of which are
// read; the bits above them are clear. Its body is
// the build's classifier (sse2/ or portable/ beside this file).
//   "12 ,'a\"*" -> nonblanks ...11111011, stops ...10001100,
//                  delimiters ...01010000
WordClasses classify_word(const char *word) noexcept;

} // namespace rio
