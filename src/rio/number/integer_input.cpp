// Conversion of the text of an integer value (or of a repeat count) in
// free-format input to a 32-bit signed integer.
#include "rio/number/integer_input.h"

#include <cstdint>

#include "rio/number/characters.h"

namespace rio {

namespace {

// More significant digits than this never fit 32 bits.
constexpr std::uint64_t max_significant_digits = 10;

constexpr std::uint64_t largest_positive = 2147483647U;
constexpr std::uint64_t largest_negative = 2147483648U; // magnitude

} // namespace

// Leading signs and zeros, then the digits from the first nonzero one:
//   "+0012"  -> sign/zero run "+00", digits "12"            -> 12
//   "-+7"    -> '-' sticks, '+' does not undo it            -> -7
//   "0-0"    -> no nonzero digit                            -> 0
//   "12a"    -> 'a' after the first digit                   -> invalid at 2
//   "1-2"    -> a sign after the first digit                -> invalid at 1
//   "12345678901" -> eleven significant digits              -> out_of_range
//   "-2147483648" -> equal to the negative limit            -> INT32_MIN
void IntegerScanner::feed(const char *text, std::size_t length) noexcept {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  const std::uint64_t base = seen_;
  seen_ += length;
  if (error_.failed()) {
    return;
  }
  std::size_t at = 0;
  if (digit_count_ == 0) {
    for (; at < length; ++at) {
      const unsigned char ch = bytes[at];
      if (ch == '+' || ch == '0') {
        continue;
      }
      if (ch == '-') {
        negative_ = true;
        continue;
      }
      if (ch >= '1' && ch <= '9') {
        break;
      }
      error_.set_error(IntegerError::invalid_character, base + at, text[at]);
      return;
    }
  }
  // Subtle: only the first ten digits are accumulated, so the magnitude stays
  // below 10^10 and cannot wrap; any further digit is still checked (every
  // character of the text must be a digit before the range is judged) and
  // makes the value out of range by its mere presence.
  std::uint64_t magnitude = magnitude_;
  std::uint64_t count = digit_count_;
  for (; at < length; ++at, ++count) {
    const unsigned char ch = bytes[at];
    if (!is_digit(ch)) {
      error_.set_error(IntegerError::invalid_character, base + at, text[at]);
      break;
    }
    if (count < max_significant_digits) {
      magnitude = magnitude * 10 + (ch - '0');
    }
  }
  magnitude_ = magnitude;
  digit_count_ = count;
}

IntegerResult IntegerScanner::finish() const noexcept {
  IntegerResult result;
  if (error_.failed()) {
    static_cast<ScanError<IntegerError> &>(result) = error_;
    return result;
  }
  if (digit_count_ > max_significant_digits ||
      magnitude_ > (negative_ ? largest_negative : largest_positive)) {
    result.set_error(IntegerError::out_of_range, 0, 0);
    return result;
  }
  const std::int64_t value = negative_ ? -static_cast<std::int64_t>(magnitude_)
                                       : static_cast<std::int64_t>(magnitude_);
  result.value = static_cast<std::int32_t>(value);
  return result;
}

IntegerResult convert_integer(const char *text, std::size_t length) noexcept {
  IntegerScanner scanner;
  scanner.feed(text, length);
  return scanner.finish();
}

} // namespace rio
