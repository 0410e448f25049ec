// Scanning the text of a real value in free-format input into its kept
// decimal digits and decimal exponent, following the state table of real
// input in straight loops over the bytes.
#include "rio/number/real_scan.h"

#include <cstdint>

#include "rio/number/characters.h"
#include "rio/number/decimal_scaling.h"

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
static_assert(max_position_count >
              max_exponent_value - decimal_scaling::min_decimal_exponent);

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

std::size_t RealScanner::fail(RealScanError error, std::uint64_t index,
                              char byte, Part part) noexcept {
  scan_.set_error(error, index, byte);
  state_ = State::failed;
  return part.length;
}

// Signs and zeros before the first significant digit.
std::size_t RealScanner::lead_step(Part part, std::size_t at) noexcept {
  const unsigned char ch = part.bytes[at];
  if (ch == '-') {
    scan_.negative = true;
    return at + 1;
  }
  if (ch == '+' || ch == '0') {
    return at + 1;
  }
  if (is_nonzero_digit(ch)) {
    state_ = State::integer;
    return at;
  }
  if (ch == '.') {
    state_ = State::fraction_zeros;
    return at + 1;
  }
  const unsigned char lower = lower_case_letter(ch);
  if (lower == 'i' || lower == 'n') {
    state_ = State::special;
    special_index_ = part.base + at;
    return at;
  }
  if (is_exponent_letter(ch)) {
    state_ = State::exponent_lead;
    return at + 1;
  }
  return fail(RealScanError::invalid_character, part.base + at,
              static_cast<char>(ch), part);
}

// The integer digits from the first nonzero one, then the point or the
// exponent.
std::size_t RealScanner::integer_step(Part part, std::size_t at) noexcept {
  const std::size_t start = at;
  at = take_digits(part.bytes, at, part.length, scan_);
  integer_count_ += at - start;
  if (at == part.length) {
    return at;
  }
  // Subtle: after a nonzero integer digit every fraction digit is
  // significant, zeros included, and E does not move; without a point only
  // the exponent may follow, which the fraction state takes as well.
  state_ = State::fraction;
  return part.bytes[at] == '.' ? at + 1 : at;
}

// Significant fraction digits, then the exponent.
std::size_t RealScanner::fraction_step(Part part, std::size_t at) noexcept {
  at = take_digits(part.bytes, at, part.length, scan_);
  if (at == part.length) {
    return at;
  }
  if (!begin_exponent(part.bytes[at])) {
    return fail(RealScanError::invalid_character, part.base + at,
                static_cast<char>(part.bytes[at]), part);
  }
  return at + 1;
}

// Zeros after a point with no integer digit before it: each counts E down.
std::size_t RealScanner::fraction_zeros_step(Part part,
                                             std::size_t at) noexcept {
  const unsigned char ch = part.bytes[at];
  if (ch == '0') {
    ++zero_count_;
    return at + 1;
  }
  if (is_nonzero_digit(ch)) {
    fraction_significant_ = true;
    state_ = State::fraction;
    return at;
  }
  if (begin_exponent(ch)) {
    return at + 1;
  }
  return fail(RealScanError::invalid_character, part.base + at,
              static_cast<char>(ch), part);
}

// After the exponent letter: zeros, then a sign or the first digit.
std::size_t RealScanner::exponent_lead_step(Part part,
                                            std::size_t at) noexcept {
  const unsigned char ch = part.bytes[at];
  if (ch == '0') {
    return at + 1;
  }
  state_ = State::exponent;
  if (is_sign(ch)) {
    exponent_negative_ = ch == '-';
    return at + 1;
  }
  return at;
}

// The exponent's digits, the value checked after every one.
std::size_t RealScanner::exponent_step(Part part, std::size_t at) noexcept {
  // Subtle: the value is checked after every digit and never exceeds 4968
  // before the multiplication, so it cannot overflow.
  for (; at < part.length; ++at) {
    const unsigned char digit = part.bytes[at];
    if (!is_digit(digit)) {
      return fail(RealScanError::invalid_character, part.base + at,
                  static_cast<char>(digit), part);
    }
    exponent_value_ = exponent_value_ * 10 + (digit - '0');
    if (exponent_value_ > max_exponent_value) {
      return fail(RealScanError::exponent_too_large, part.base + at,
                  static_cast<char>(digit), part);
    }
  }
  return at;
}

// The rest of the text from the I or N, which must be exactly INF or NAN
// (finish judges the letters).
std::size_t RealScanner::special_step(Part part, std::size_t at) noexcept {
  for (; at < part.length; ++at, ++special_count_) {
    if (special_count_ == special_length) {
      return fail(RealScanError::invalid_character, special_index_, special_[0],
                  part);
    }
    special_[special_count_] = static_cast<char>(part.bytes[at]);
  }
  return at;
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
  const Part part{reinterpret_cast<const unsigned char *>(text), length, seen_};
  seen_ += length;
  std::size_t at = 0;
  while (at < length) {
    switch (state_) {
    case State::lead:
      at = lead_step(part, at);
      break;
    case State::integer:
      at = integer_step(part, at);
      break;
    case State::fraction:
      at = fraction_step(part, at);
      break;
    case State::fraction_zeros:
      at = fraction_zeros_step(part, at);
      break;
    case State::exponent_lead:
      at = exponent_lead_step(part, at);
      break;
    case State::exponent:
      at = exponent_step(part, at);
      break;
    case State::special:
      at = special_step(part, at);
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
    const auto letter = [this](int k) {
      return lower_case_letter(static_cast<unsigned char>(special_[k]));
    };
    const unsigned char a = letter(0);
    const unsigned char b = letter(1);
    const unsigned char c = letter(2);
    const bool whole = special_count_ == special_length;
    if (whole && a == 'i' && b == 'n' && c == 'f') {
      scan.special = RealSpecial::infinity;
    } else if (whole && a == 'n' && b == 'a' && c == 'n') {
      scan.special = RealSpecial::nan;
    } else {
      scan.set_error(RealScanError::invalid_character, special_index_,
                     special_[0]);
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
