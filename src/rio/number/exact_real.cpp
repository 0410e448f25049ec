// The double nearest a real's text, through std::from_chars.
#include "rio/number/exact_real.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "rio/number/characters.h"

namespace rio {
namespace {

// Far beyond any decimal exponent a double can reach (about -343 .. 309),
// so that saturating loses nothing.
constexpr std::int64_t saturation = 1000000;

// Callers pass values already within the bound, or a digit or single step, so the 64-bit sum
// cannot overflow before it is clamped.
std::int64_t saturated_add(std::int64_t value, std::int64_t step) noexcept {
  const std::int64_t sum = value + step;
  return sum > saturation ? saturation : sum < -saturation ? -saturation : sum;
}

// Powers of ten a double holds exactly.
constexpr double exact_powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^22 is the last exact power because 5^22 is below 2^53 and 5^23 is not; it is also the last
// index of the table.
constexpr int most_exact_power = 22;
constexpr int most_short_digits = 19; // always below 2^64
constexpr int most_short_exponent_digits = 4;

} // namespace

// Gathers all digits as one integer and tracks the power of ten of the last one, then scales once.
// "9.040D0" gives digits 9040 and power 1 - 4 = -3, so 9040 / 1000. When it returns false, value
// is left untouched.
bool short_real(const char *text, std::size_t length, double &value) noexcept {
  std::size_t at = 0;
  const bool negative = length > 0 && text[0] == '-';
  if (length > 0 && is_sign(static_cast<unsigned char>(text[0]))) {
    ++at;
  }
  // Every digit counts, leading zeros too, so that at most 19 of them are
  // always below 2^64.
  std::uint64_t digits = 0;
  int count = 0;
  int point = -1; // the digits before the point, once there is one
  for (; at < length; ++at) {
    // A character below '0' wraps to a large unsigned number, so the single comparison rejects
    // both sides of the digit range.
    const auto digit = static_cast<unsigned>(text[at] - '0');
    if (digit < 10) {
      digits = digits * 10 + digit;
      ++count;
    } else if (text[at] == '.' && point < 0) {
      point = count;
    } else {
      break;
    }
  }
  // More than 19 digits may have wrapped the sum, which is harmless for an unsigned type because
  // that sum is discarded here.
  if (count == 0 || count > most_short_digits) {
    return false;
  }
  int power = point < 0 ? 0 : point - count; // of the last digit
  if (at < length) {
    const auto ch = static_cast<unsigned char>(text[at]);
    if (is_exponent_letter(ch)) {
      ++at;
    } else if (!is_sign(ch) || (digits == 0 && point < 0)) {
      // Subtle: after zeros alone, a sign is one more leading sign, not
      // an exponent's ("0-9" is -9).
      return false;
    }
    bool exponent_negative = false;
    // An exponent letter has been stepped over by now, but a bare sign has not, so "5E-3" and
    // "5-3" both have their sign read here.
    if (at < length && is_sign(static_cast<unsigned char>(text[at]))) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    const std::size_t first = at;
    int exponent = 0;
    for (; at < length; ++at) {
      const auto digit = static_cast<unsigned>(text[at] - '0');
      // Leading zeros count towards the four digits, so "1E00001" is left to the scanner.
      if (digit >= 10 || at - first == most_short_exponent_digits) {
        return false;
      }
      exponent = exponent * 10 + static_cast<int>(digit);
    }
    if (at == first) {
      return false;
    }
    power += exponent_negative ? -exponent : exponent;
  }
  // Every integer up to 2^53 converts to double without rounding. A zero with a large exponent,
  // such as "0E99", also leaves here, and the scanner gives 0 for it.
  if (digits > (std::uint64_t{1} << 53) || power < -most_exact_power ||
      power > most_exact_power) {
    return false;
  }
  if (digits == 0) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  const auto d = static_cast<double>(digits);
  // Negative powers divide because 10^-k has no exact double; dividing by the exact 10^k rounds
  // only once. "1.234E-02" becomes 1234 / 10^5.
  value = power < 0 ? d / exact_powers_of_ten[-power]
                    : d * exact_powers_of_ten[power];
  value = negative ? -value : value;
  return true;
}

void ExactRealScanner::take_digit(char digit) noexcept {
  if (digit_count_ < kept_digits) {
    digits_[digit_count_++] = digit;
  } else if (digit != '0') {
    dropped_nonzero_ = true;
  }
}

// All progress lives in the members, so a text may be split between any two bytes. "575123.45"
// leaves digits 57512345 and position_ 6, that is 0.57512345 × 10^6.
void ExactRealScanner::feed(const char *text, std::size_t length) noexcept {
  for (std::size_t at = 0; at < length; ++at) {
    const auto ch = static_cast<unsigned char>(text[at]);
    switch (state_) {
    case State::lead:
      if (ch == '-') {
        negative_ = true;
      } else if (is_nonzero_digit(ch)) {
        state_ = State::integer;
        take_digit(static_cast<char>(ch));
        position_ = 1;
      } else if (ch == '.') {
        state_ = State::fraction_zeros;
      } else if (is_exponent_letter(ch)) {
        state_ = State::exponent_lead;
      } else if (lower_case_letter(ch) == 'i' || lower_case_letter(ch) == 'n') {
        state_ = State::special;
        nan_ = lower_case_letter(ch) == 'n';
      }
      break; // '+' and '0' stay
    case State::integer:
      if (is_digit(ch)) {
        take_digit(static_cast<char>(ch));
        position_ = saturated_add(position_, 1);
        break;
      }
      // The state moves on before the byte is examined: a point is used up here, while a letter or
      // sign falls through to start the exponent.
      state_ = State::fraction;
      if (ch == '.') {
        break;
      }
      [[fallthrough]];
    case State::fraction:
      if (is_digit(ch)) {
        // Fraction digits leave position_ alone, since they only lengthen 0.digits: "12.5" is
        // 0.125 × 10^2.
        take_digit(static_cast<char>(ch));
      } else if (is_exponent_letter(ch)) {
        state_ = State::exponent_lead;
      } else if (is_sign(ch)) {
        exponent_negative_ = ch == '-';
        state_ = State::exponent;
      }
      break;
    case State::fraction_zeros:
      if (ch == '0') {
        // Each zero here lowers the scale by one: ".005" ends with position_ -2 and digit 5, that
        // is 0.5 × 10^-2.
        position_ = saturated_add(position_, -1);
      } else if (is_nonzero_digit(ch)) {
        state_ = State::fraction;
        take_digit(static_cast<char>(ch));
      } else if (is_exponent_letter(ch)) {
        position_ = 0; // no significant digit: the value is 0
        state_ = State::exponent_lead;
      } else if (is_sign(ch)) {
        position_ = 0;
        exponent_negative_ = ch == '-';
        state_ = State::exponent;
      }
      break;
    case State::exponent_lead:
      if (ch == '0') {
        break;
      }
      state_ = State::exponent;
      if (is_sign(ch)) {
        exponent_negative_ = ch == '-';
        break;
      }
      [[fallthrough]];
    case State::exponent:
      if (is_digit(ch)) {
        // Clamping the product before adding the digit keeps a very long exponent bounded: 123456
        // followed by 7 gives 1234560, cut to 1000000. The sign is kept apart until finish().
        exponent_ = saturated_add(exponent_ * 10 > saturation ? saturation
                                                              : exponent_ * 10,
                                  ch - '0');
      }
      break;
    case State::special:
      break;
    }
  }
}

// Rebuilds a normalised text from the kept digits and lets std::from_chars round it once. No
// member changes.
double ExactRealScanner::finish() const noexcept {
  if (state_ == State::special) {
    if (nan_) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    return negative_ ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
  }
  const double zero = negative_ ? -0.0 : 0.0;
  if (digit_count_ == 0) {
    return zero;
  }
  // "-0.<digits>[1]e<E>", at most 3 + 801 + 1 + 8 bytes.
  char text[kept_digits + 32];
  std::size_t length = 0;
  if (negative_) {
    text[length++] = '-';
  }
  text[length++] = '0';
  text[length++] = '.';
  for (std::size_t i = 0; i < digit_count_; ++i) {
    text[length++] = digits_[i];
  }
  // The extra 1 puts the text just above the kept digits, so a value slightly past a halfway point
  // is not mistaken for a tie.
  if (dropped_nonzero_) {
    text[length++] = '1';
  }
  // For "1.5D3" this is 1 + 3 = 4, giving "0.15e4".
  const std::int64_t e =
      saturated_add(position_, exponent_negative_ ? -exponent_ : exponent_);
  text[length++] = 'e';
  const std::to_chars_result exponent_text =
      std::to_chars(text + length, text + sizeof text, e);
  // Subtle: the buffer holds the longest text, so this does not fail; were
  // it to, no byte it did not set is read.
  if (exponent_text.ec != std::errc{}) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  double value = 0.0;
  const std::from_chars_result r =
      std::from_chars(text, exponent_text.ptr, value);
  // The error code does not tell overflow from underflow, but with a mantissa in 0.1 .. 1 the sign
  // of e does: "1E400" has e = 401, "1E-400" has e = -399.
  if (r.ec == std::errc::result_out_of_range) {
    if (e > 0) {
      return negative_ ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
    }
    return zero;
  }
  return value;
}

double exact_real(const char *text, std::size_t length) noexcept {
  if (double value = 0.0; short_real(text, length, value)) {
    return value;
  }
  // The scanner starts again from the first byte; nothing short_real gathered is reused.
  ExactRealScanner scanner;
  scanner.feed(text, length);
  return scanner.finish();
}

} // namespace rio
