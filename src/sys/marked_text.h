// Text with the spans that came from outside the program marked: what a
// file held or a person typed, quoted in the program's own text. On a
// person's screen the control bytes of such a span are shown as symbols and
// never obeyed (sys/screen_text.h); a file or a pipe gets every byte as it
// is.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace sys {

// Bytes of a text that came from outside the program, from the text's start.
struct OutsideSpan {
  std::size_t start{0};
  std::size_t length{0};
};

struct MarkedText {
  std::string_view bytes;
  // In order, not overlapping, each within bytes.
  std::span<const OutsideSpan> outside;
};

} // namespace sys
