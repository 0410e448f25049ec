// Scanning the text of a real value in free-format input into its kept
// decimal digits and decimal exponent, following the state table of real
// input in straight loops over the bytes.
#include "rio/number/real_scan.h"

#include <cstdint>

namespace rio {

namespace {

constexpr int max_kept_digits = 10;

// The largest exponent value that may be written; one more is an error.
constexpr std::int32_t max_exponent_value = 4968;

// Subtle: the part of E that comes from counting digit positions (integer
// digits, or zeros after the point) saturates at this magnitude, so that a
// text of any length cannot overflow E. Nothing is lost: once the count
// exceeds max_exponent_value + 45 no exponent value can bring E back into
// -45 .. 39, so a saturated E gives the same result (out of range, or
// underflow) as the exact one would.
constexpr std::uint64_t max_position_count = 100000;
static_assert(max_position_count > max_exponent_value + 45);

bool is_digit(unsigned char ch) noexcept {
  return static_cast<unsigned>(ch - '0') < 10U;
}

bool is_nonzero_digit(unsigned char ch) noexcept {
  return static_cast<unsigned>(ch - '1') < 9U;
}

bool is_sign(unsigned char ch) noexcept { return ch == '+' || ch == '-'; }

// D, E or Q in either case.
bool is_exponent_letter(unsigned char ch) noexcept {
  const unsigned char lower = ch | 0x20U;
  return lower == 'd' || lower == 'e' || lower == 'q';
}

std::int32_t saturated_count(std::uint64_t count) noexcept {
  return static_cast<std::int32_t>(
      count < max_position_count ? count : max_position_count);
}

// Consumes the run of digits at `at`; the first ones are appended to the kept
// digits until ten are kept, the rest are passed over. Returns the index
// after the run.
//   "123x" with 8 kept digits -> keeps 1 and 2, drops 3, returns 3
std::size_t take_digits(const unsigned char *bytes, std::size_t at,
                        std::size_t length, RealScan &scan) noexcept {
  // Subtle: the digits are gathered in locals; stores into scan could alias
  // the bytes and would make every byte be loaded again.
  std::uint64_t digits = scan.digits;
  int count = scan.digit_count;
  while (at < length && count < max_kept_digits && is_digit(bytes[at])) {
    digits = digits * 10 + (bytes[at] - '0');
    ++count;
    ++at;
  }
  while (at < length && is_digit(bytes[at])) {
    ++at;
  }
  scan.digits = digits;
  scan.digit_count = count;
  return at;
}

} // namespace

bool RealScanner::begin_exponent(unsigned char ch) noexcept {
  if (is_exponent_letter(ch)) {
    state_ = State::exponent_lead;
    return true;
  }
  if (is_sign(ch)) {
    exponent_negative_ = ch == '-';
    state_ = State::exponent;
    return true;
  }
  return false;
}

void RealScanner::fail(RealScanError error, std::size_t index,
                       char byte) noexcept {
  scan_.error = error;
  scan_.error_index = index;
  scan_.error_character = byte;
  state_ = State::failed;
}

// States of the table and where they go:
//   lead            '-' sign, '+' '0' stay, '1'..'9' integer, '.' fraction
//                   zeros, exponent letter, I or N special
//   integer         digits; '.' fraction; exponent letter or sign
//   fraction        digits; exponent letter or sign
//   fraction zeros  '0' counts E down; '1'..'9' fraction; letter or sign
//   exponent lead   '0' stays; a sign or '1'..'9' goes to exponent
//   exponent        digits only, the value checked after every one
// Worked examples:
//   "-0012.50"  -> negative, digits 1250, count 4, E 2
//   "00.0031"   -> digits 31, count 2, E -2
//   "1.5D-3"    -> digits 15, count 2, E 1 - 3 = -2
//   "1.5-3"     -> the same (a sign after a digit starts the exponent)
//   "1E0+5"     -> E 1 + 5 = 6 (zeros and then a sign after the letter)
//   "1E05+3"    -> invalid at 4 (no sign once exponent digits began)
//   "-inf"      -> negative infinity
//   "1E4969"    -> exponent_too_large at 5 (the digit that passed 4968)
void RealScanner::feed(const char *text, std::size_t length) noexcept {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  std::size_t at = 0;
  const std::size_t base = static_cast<std::size_t>(seen_);
  seen_ += length;
  while (at < length) {
    const unsigned char ch = bytes[at];
    switch (state_) {
    case State::lead:
      if (ch == '-') {
        scan_.negative = true;
        ++at;
      } else if (ch == '+' || ch == '0') {
        ++at;
      } else if (is_nonzero_digit(ch)) {
        state_ = State::integer;
      } else if (ch == '.') {
        state_ = State::fraction_zeros;
        ++at;
      } else if ((ch | 0x20U) == 'i' || (ch | 0x20U) == 'n') {
        state_ = State::special;
        special_index_ = base + at;
      } else if (is_exponent_letter(ch)) {
        state_ = State::exponent_lead;
        ++at;
      } else {
        fail(RealScanError::invalid_character, base + at, text[at]);
        return;
      }
      break;
    case State::integer: {
      const std::size_t start = at;
      at = take_digits(bytes, at, length, scan_);
      integer_count_ += at - start;
      if (at == length) {
        return;
      }
      if (bytes[at] == '.') {
        // Subtle: after a nonzero integer digit every fraction digit is
        // significant, zeros included, and E does not move.
        state_ = State::fraction;
        ++at;
      } else {
        state_ = State::fraction; // only the exponent may follow
      }
      break;
    }
    case State::fraction:
      at = take_digits(bytes, at, length, scan_);
      if (at == length) {
        return;
      }
      if (!begin_exponent(bytes[at])) {
        fail(RealScanError::invalid_character, base + at, text[at]);
        return;
      }
      ++at;
      break;
    case State::fraction_zeros:
      if (ch == '0') {
        ++zero_count_;
        ++at;
      } else if (is_nonzero_digit(ch)) {
        fraction_significant_ = true;
        state_ = State::fraction;
      } else if (begin_exponent(ch)) {
        ++at;
      } else {
        fail(RealScanError::invalid_character, base + at, text[at]);
        return;
      }
      break;
    case State::exponent_lead:
      if (ch == '0') {
        ++at;
      } else if (is_sign(ch)) {
        exponent_negative_ = ch == '-';
        state_ = State::exponent;
        ++at;
      } else {
        state_ = State::exponent;
      }
      break;
    case State::exponent:
      // Subtle: the value is checked after every digit and never exceeds
      // 4968 before the multiplication, so it cannot overflow.
      for (; at < length; ++at) {
        const unsigned char digit = bytes[at];
        if (!is_digit(digit)) {
          fail(RealScanError::invalid_character, base + at, text[at]);
          return;
        }
        exponent_value_ = exponent_value_ * 10 + (digit - '0');
        if (exponent_value_ > max_exponent_value) {
          fail(RealScanError::exponent_too_large, base + at, text[at]);
          return;
        }
      }
      break;
    case State::special:
      // The rest of the text from the I or N must be exactly INF or NAN.
      for (; at < length; ++at, ++special_count_) {
        if (special_count_ == 3) {
          fail(RealScanError::invalid_character, special_index_, special_[0]);
          return;
        }
        special_[special_count_] = text[at];
      }
      break;
    case State::failed:
      return;
    }
  }
}

RealScan RealScanner::finish() const noexcept {
  RealScan scan = scan_;
  switch (state_) {
  case State::failed:
    return scan;
  case State::special: {
    // Subtle: setting the 0x20 bit maps exactly the two cases of a letter
    // (and nothing else) onto its lower case.
    const unsigned char a = static_cast<unsigned char>(special_[0]) | 0x20U;
    const unsigned char b = static_cast<unsigned char>(special_[1]) | 0x20U;
    const unsigned char c = static_cast<unsigned char>(special_[2]) | 0x20U;
    if (special_count_ == 3 && a == 'i' && b == 'n' && c == 'f') {
      scan.special = RealSpecial::infinity;
    } else if (special_count_ == 3 && a == 'n' && b == 'a' && c == 'n') {
      scan.special = RealSpecial::nan;
    } else {
      scan.error = RealScanError::invalid_character;
      scan.error_index = special_index_;
      scan.error_character = special_[0];
    }
    return scan;
  }
  default:
    break;
  }
  if (integer_count_ > 0) {
    scan.exponent = saturated_count(integer_count_);
  } else if (fraction_significant_) {
    scan.exponent = -saturated_count(zero_count_);
  }
  scan.exponent += exponent_negative_ ? -exponent_value_ : exponent_value_;
  return scan;
}

RealScan scan_real(const char *text, std::size_t length) noexcept {
  RealScanner scanner;
  scanner.feed(text, length);
  return scanner.finish();
}

} // namespace rio
