// The line-end mask, a byte at a time: for any processor.
#include "rio/unit/line_ends.h"

namespace rio {

void mark_line_ends(const char *bytes, std::size_t length,
                    std::uint64_t *bits) noexcept {
  for (std::size_t at = 0, word = 0; at < length;
       at += line_end_word_bytes, ++word) {
    std::uint64_t marks = 0;
    const std::size_t stop =
        length - at < line_end_word_bytes ? length - at : line_end_word_bytes;
    for (std::size_t k = 0; k < stop; ++k) {
      const char c = bytes[at + k];
      if (c == '\n' || c == '\r') {
        marks |= std::uint64_t{1} << k;
      }
    }
    bits[word] = marks;
  }
}

} // namespace rio
