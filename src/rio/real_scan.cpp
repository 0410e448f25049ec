// Scanning the text of a real value in free-format input into its kept
// decimal digits and decimal exponent, following the state table of real
// input in straight loops over the bytes.
#include "rio/real_scan.h"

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
constexpr std::size_t max_position_count = 100000;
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

std::int32_t saturated_count(std::size_t count) noexcept {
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

RealScan &fail(RealScan &scan, RealScanError error,
               std::size_t index) noexcept {
  scan.error = error;
  scan.error_index = index;
  return scan;
}

// The special state: text[at ..) must be exactly INF or NAN, any case.
//   "Inf" -> infinity   "nAn" -> nan   "INFINITY", "IN" -> invalid at `at`
RealScan &scan_special(const unsigned char *bytes, std::size_t at,
                       std::size_t length, RealScan &scan) noexcept {
  if (length - at == 3) {
    // Subtle: setting the 0x20 bit maps exactly the two cases of a letter
    // (and nothing else) onto its lower case.
    const unsigned char a = bytes[at] | 0x20U;
    const unsigned char b = bytes[at + 1] | 0x20U;
    const unsigned char c = bytes[at + 2] | 0x20U;
    if (a == 'i' && b == 'n' && c == 'f') {
      scan.special = RealSpecial::infinity;
      return scan;
    }
    if (a == 'n' && b == 'a' && c == 'n') {
      scan.special = RealSpecial::nan;
      return scan;
    }
  }
  return fail(scan, RealScanError::invalid_character, at);
}

} // namespace

// States of the table and where they live below:
//   lead                   the first loop (signs and zeros)
//   integer digits         the run after a first nonzero digit
//   fraction lead/digits   after the point (zeros before the first
//                          significant digit count E down when no integer
//                          digit came before the point)
//   exponent lead          after D/E/Q: zeros, then a sign or a digit
//   exponent digits (lead) the final loop, digits only
// Worked examples:
//   "-0012.50"  -> negative, digits 1250, count 4, E 2
//   "00.0031"   -> digits 31, count 2, E -2
//   "1.5D-3"    -> digits 15, count 2, E 1 - 3 = -2
//   "1.5-3"     -> the same (a sign after a digit starts the exponent)
//   "1E0+5"     -> E 1 + 5 = 6 (zeros and then a sign after the letter)
//   "1E05+3"    -> invalid at 4 (no sign once exponent digits began)
//   "-inf"      -> negative infinity
//   "1E4969"    -> exponent_too_large at 5 (the digit that passed 4968)
RealScan scan_real(const char *text, std::size_t length) noexcept {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  RealScan scan;
  std::size_t at = 0;

  // Lead: signs and zeros.
  for (; at < length; ++at) {
    const unsigned char ch = bytes[at];
    if (ch == '-') {
      scan.negative = true;
    } else if (ch != '+' && ch != '0') {
      break;
    }
  }
  if (at == length) {
    return scan;
  }

  const unsigned char first = bytes[at];
  if (is_nonzero_digit(first)) {
    // Integer digits; E counts all of them.
    const std::size_t start = at;
    at = take_digits(bytes, at, length, scan);
    scan.exponent = saturated_count(at - start);
    if (at < length && bytes[at] == '.') {
      // Subtle: after a nonzero integer digit every fraction digit is
      // significant, zeros included, and E does not move.
      at = take_digits(bytes, at + 1, length, scan);
    }
  } else if (first == '.') {
    // Fraction lead with no integer digit: zeros count E down.
    ++at;
    const std::size_t start = at;
    while (at < length && bytes[at] == '0') {
      ++at;
    }
    if (at < length && is_nonzero_digit(bytes[at])) {
      scan.exponent = -saturated_count(at - start);
      at = take_digits(bytes, at, length, scan);
    }
  } else if ((first | 0x20U) == 'i' || (first | 0x20U) == 'n') {
    return scan_special(bytes, at, length, scan);
  } else if (!is_exponent_letter(first)) {
    return fail(scan, RealScanError::invalid_character, at);
  }
  if (at == length) {
    return scan;
  }

  // The exponent, introduced by a letter, or by a sign after a digit or the
  // point (a sign straight from the lead state never gets here: the lead
  // loop took it).
  bool exponent_negative = false;
  const unsigned char introducer = bytes[at];
  if (is_exponent_letter(introducer)) {
    ++at;
    while (at < length && bytes[at] == '0') {
      ++at;
    }
    if (at < length && is_sign(bytes[at])) {
      exponent_negative = bytes[at] == '-';
      ++at;
    }
  } else if (is_sign(introducer)) {
    exponent_negative = introducer == '-';
    ++at;
  } else {
    return fail(scan, RealScanError::invalid_character, at);
  }

  // Subtle: the value is checked after every digit and never exceeds 4968
  // before the multiplication, so it cannot overflow; leading zeros leave it
  // 0, which is why the "lead" and "digits" exponent states share this loop.
  std::int32_t value = 0;
  for (; at < length; ++at) {
    const unsigned char ch = bytes[at];
    if (!is_digit(ch)) {
      return fail(scan, RealScanError::invalid_character, at);
    }
    value = value * 10 + (ch - '0');
    if (value > max_exponent_value) {
      return fail(scan, RealScanError::exponent_too_large, at);
    }
  }
  scan.exponent += exponent_negative ? -value : value;
  return scan;
}

} // namespace rio
