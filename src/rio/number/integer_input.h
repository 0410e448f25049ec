// Conversion of the text of an integer value (or of a repeat count) in
// free-format input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rio/number/scan_error.h"

namespace rio {

enum class IntegerError {
  none,
  invalid_character, // the character at error_index does not belong there
  out_of_range,      // the value does not fit 32 bits (error_index 0)
};

struct IntegerResult : ScanError<IntegerError> {
  std::int32_t value{0};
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

// convert_integer over a text that comes in parts, keeping only what the
// result needs, so that a text of any length takes the same small state:
//   IntegerScanner s; s.feed("-00", 3); s.feed("12", 2);
//   s.finish() is convert_integer("-0012", 5).
// Once an invalid character is found the rest of the text is passed over.
class IntegerScanner {
public:
  void feed(const char *text, std::size_t length) noexcept;
  IntegerResult finish() const noexcept;

private:
  std::uint64_t seen_{0};        // bytes fed so far
  std::uint64_t magnitude_{0};   // the first ten significant digits
  std::uint64_t digit_count_{0}; // digits from the first nonzero one
  bool negative_{false};
  ScanError<IntegerError> error_; // the invalid character, once found
};

} // namespace rio
