// Conversion of the text of an integer value (or of a repeat count) in
// free-format input to a 32-bit signed integer.
#include "rio/integer_input.h"

#include <cstdint>

namespace rio {

namespace {

// More significant digits than this never fit 32 bits.
constexpr std::size_t max_significant_digits = 10;

constexpr std::uint64_t largest_positive = 2147483647U;
constexpr std::uint64_t largest_negative = 2147483648U; // magnitude

bool is_digit(unsigned char ch) noexcept {
  return static_cast<unsigned>(ch - '0') < 10U;
}

IntegerResult invalid_at(std::size_t index) noexcept {
  IntegerResult result;
  result.error = IntegerError::invalid_character;
  result.error_index = index;
  return result;
}

} // namespace

// Leading signs and zeros, then the digits from the first nonzero one:
//   "+0012"  -> sign/zero run "+00", digits "12"            -> 12
//   "-+7"    -> '-' sticks, '+' does not undo it            -> -7
//   "0-0"    -> no nonzero digit                            -> 0
//   "12a"    -> 'a' after the first digit                   -> invalid at 2
//   "1-2"    -> a sign after the first digit                -> invalid at 1
//   "12345678901" -> eleven significant digits              -> out_of_range
//   "-2147483648" -> equal to the negative limit            -> INT32_MIN
IntegerResult convert_integer(const char *text, std::size_t length) noexcept {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  bool negative = false;
  std::size_t at = 0;
  for (; at < length; ++at) {
    const unsigned char ch = bytes[at];
    if (ch == '+' || ch == '0') {
      continue;
    }
    if (ch == '-') {
      negative = true;
      continue;
    }
    if (ch >= '1' && ch <= '9') {
      break;
    }
    return invalid_at(at);
  }

  // Subtle: only the first ten digits are accumulated, so the magnitude stays
  // below 10^10 and cannot wrap; any further digit is still checked (every
  // character of the text must be a digit before the range is judged) and
  // makes the value out of range by its mere presence.
  const std::size_t first = at;
  std::uint64_t magnitude = 0;
  for (; at < length && at - first < max_significant_digits; ++at) {
    const unsigned char ch = bytes[at];
    if (!is_digit(ch)) {
      return invalid_at(at);
    }
    magnitude = magnitude * 10 + (ch - '0');
  }
  for (; at < length; ++at) {
    if (!is_digit(bytes[at])) {
      return invalid_at(at);
    }
  }

  IntegerResult result;
  if (length - first > max_significant_digits ||
      magnitude > (negative ? largest_negative : largest_positive)) {
    result.error = IntegerError::out_of_range;
    return result;
  }
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  result.value = static_cast<std::int32_t>(value);
  return result;
}

} // namespace rio
