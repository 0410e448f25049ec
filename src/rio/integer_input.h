// Conversion of the text of an integer value (or of a repeat count) in
// free-format input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

enum class IntegerError {
  none,
  invalid_character, // the character at error_index does not belong there
  out_of_range,      // the value does not fit 32 bits
};

struct IntegerResult {
  std::int32_t value{0};
  IntegerError error{IntegerError::none};
  // invalid_character: index in the text of the offending character (0 for
  // out_of_range, which no single character causes).
  std::size_t error_index{0};
};

// Converts text[0 .. length). Signs and zeros may precede the first nonzero
// digit ('-' anywhere there makes the value negative, several signs are
// allowed); from the first nonzero digit on only digits may follow. More than
// ten significant digits, or ten that exceed 2147483647 (2147483648 when
// negative), are out of range. A text with no nonzero digit is 0.
//   "+0012" -> 12     "--7" -> -7     "-0" -> 0     "" -> 0
//   "-2147483648" -> INT32_MIN        "2147483648" -> out_of_range
//   "3.0" -> invalid_character at 1   "1e3" -> invalid_character at 1
//   "12345678901x" -> invalid_character at 11 (every character is checked
//                     before the range is judged)
IntegerResult convert_integer(const char *text, std::size_t length) noexcept;

} // namespace rio
