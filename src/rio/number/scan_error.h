// The error a number scanner reports: which, at which character of the
// text, and that character. Both scanners keep the first error they meet
// and pass over the rest of the text.
#pragma once

#include <cstdint>

namespace rio {

template <class Error> struct ScanError {
  Error error{Error::none};
  // Index in the text of the character the error names (0 for an error that
  // no single character causes).
  std::uint64_t error_index{0};
  char error_character{0}; // the character at error_index

  bool failed() const noexcept { return error != Error::none; }

  void set_error(Error kind, std::uint64_t index, char character) noexcept {
    error = kind;
    error_index = index;
    error_character = character;
  }
};

} // namespace rio
