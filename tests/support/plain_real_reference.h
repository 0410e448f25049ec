// A plain reference of real input: an independent, deliberately plain
// re-statement of the steps of scanning and converting a real value text
// (state table over std::string, digits collected as characters, powers of
// ten built by repeated multiplication).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "rio/number/real_scan.h"

namespace pv_test {

using rio::RealScanError;

// What the plain scan finds in a text: an error, a special spelling, or the
// significant digits and the decimal exponent.
struct PlainScan {
  RealScanError error{RealScanError::none};
  // Position in the text of the character that stopped the scan; it has meaning only when error is
  // not none.
  std::size_t error_index{0};
  bool special{false}; // INF or NAN, whose bits are in special_bits
  std::uint32_t special_bits{0};
  bool negative{false};
  std::string significant; // every digit from the first nonzero one on
  // For "12.5" significant is "125" and E is 2; for "0.0012" they are "12" and -2.
  long long exponent{0};   // E: the value is 0.significant * 10^E
};

// What reading the text gives by the plain steps.
struct Reference {
  RealScanError error{RealScanError::none};
  std::size_t error_index{0};
  bool out_of_range{false};
  // Holds the sign bit as well, but stays 0 (+0.0) for a zero, an underflow, an error or an
  // out-of-range value, even after a minus sign.
  std::uint32_t bits{0};
};

inline bool is_exponent_letter(char ch) {
  return ch == 'D' || ch == 'E' || ch == 'Q' || ch == 'd' || ch == 'e' ||
         ch == 'q';
}

inline PlainScan plain_fail(RealScanError error, std::size_t index) {
  PlainScan r;
  r.error = error;
  r.error_index = index;
  return r;
}

inline std::string upper(std::string s) {
  for (char &ch : s) {
    if (ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
    }
  }
  return s;
}

// Walks the text once, one character per step, and stops at the first character its state does not
// accept. The text may end in any state, so an empty text scans as zero and "1E" as 1. Blanks are
// not skipped; they fail like any other invalid character.
inline PlainScan plain_scan_real(const std::string &text) {
  enum class State {
    lead,
    integer_digits,
    fraction_lead,
    fraction_digits,
    exponent_lead,
    exponent_digits_lead,
    exponent_digits,
  };
  State state = State::lead;
  bool negative = false;
  bool exponent_negative = false;
  // Decides whether zeros right after the point are significant: in "1.05" the 0 is kept, while in
  // "0.05" it only lowers the exponent.
  bool nonzero_before_point = false;
  std::string significant;
  long long integer_count = 0;
  long long fraction_zeros = 0;
  long long exponent_value = 0;

  for (std::size_t n = 0; n < text.size(); ++n) {
    const char ch = text[n];
    const bool digit = ch >= '0' && ch <= '9';
    const bool nonzero = ch >= '1' && ch <= '9';
    const bool sign = ch == '+' || ch == '-';
    const auto fail = [&] {
      return plain_fail(RealScanError::invalid_character, n);
    };
    // Returns true once the exponent passes the limit. Testing after each digit keeps the value
    // small however many digits follow: "1E4969" fails at index 5, its last digit.
    const auto add_exponent_digit = [&] {
      exponent_value = exponent_value * 10 + (ch - '0');
      return exponent_value > 4968;
    };
    switch (state) {
    // Signs and zeros leave the state unchanged, so they may repeat in any mix, and a minus sign
    // stays in force after a later plus. Leading zeros are not counted: "007" gives one integer
    // digit.
    case State::lead:
      if (ch == '+' || ch == '0') {
      } else if (ch == '-') {
        negative = true;
      } else if (ch == '.') {
        state = State::fraction_lead;
      } else if (nonzero) {
        significant += ch;
        integer_count = 1;
        nonzero_before_point = true;
        state = State::integer_digits;
      } else if (is_exponent_letter(ch)) {
        // No significant digit has been seen, so the value is zero, yet the exponent is still
        // checked and can fail.
        state = State::exponent_lead;
      } else if (ch == 'I' || ch == 'i' || ch == 'N' || ch == 'n') {
        // The whole remainder must be the spelling, in either case; "INFINITY" fails at the index
        // of its first letter.
        const std::string rest = upper(text.substr(n));
        PlainScan r;
        r.special = true;
        r.negative = negative;
        if (rest == "INF") {
          r.special_bits = negative ? 0xFF800000 : 0x7F800000;
        } else if (rest == "NAN") {
          r.special_bits = negative ? 0xFFFFFFFF : 0x7FFFFFFF;
        } else {
          return fail();
        }
        return r;
      } else {
        return fail();
      }
      break;
    case State::integer_digits:
      if (digit) {
        significant += ch;
        ++integer_count;
      } else if (ch == '.') {
        state = State::fraction_lead;
      } else if (sign) {
        // A sign straight after the digits starts the exponent without a letter: "12-3" is 12 *
        // 10^-3.
        exponent_negative = ch == '-';
        state = State::exponent_digits_lead;
      } else if (is_exponent_letter(ch)) {
        state = State::exponent_lead;
      } else {
        return fail();
      }
      break;
    case State::fraction_lead:
      if (ch == '0' && !nonzero_before_point) {
        ++fraction_zeros;
      } else if (digit) {
        significant += ch;
        state = State::fraction_digits;
      } else if (sign) {
        exponent_negative = ch == '-';
        state = State::exponent_digits_lead;
      } else if (is_exponent_letter(ch)) {
        state = State::exponent_lead;
      } else {
        return fail();
      }
      break;
    case State::fraction_digits:
      if (digit) {
        significant += ch;
      } else if (sign) {
        exponent_negative = ch == '-';
        state = State::exponent_digits_lead;
      } else if (is_exponent_letter(ch)) {
        state = State::exponent_lead;
      } else {
        return fail();
      }
      break;
    case State::exponent_lead:
      // Zeros keep this state, so a sign is still accepted after them; once a sign is read, a
      // second one fails.
      if (ch == '0') {
      } else if (sign) {
        exponent_negative = ch == '-';
        state = State::exponent_digits_lead;
      } else if (nonzero) {
        if (add_exponent_digit()) {
          return plain_fail(RealScanError::exponent_too_large, n);
        }
        state = State::exponent_digits;
      } else {
        return fail();
      }
      break;
    case State::exponent_digits_lead:
      if (ch == '0') {
      } else if (nonzero) {
        if (add_exponent_digit()) {
          return plain_fail(RealScanError::exponent_too_large, n);
        }
        state = State::exponent_digits;
      } else {
        return fail();
      }
      break;
    case State::exponent_digits:
      if (digit) {
        if (add_exponent_digit()) {
          return plain_fail(RealScanError::exponent_too_large, n);
        }
      } else {
        return fail();
      }
      break;
    }
  }

  PlainScan r;
  r.negative = negative;
  // At most one of the two counts is nonzero, as fraction zeros are counted only when no nonzero
  // digit precedes the point. "1.05E2" gives 1 + 2 = 3, that is 0.105 * 10^3.
  r.exponent = integer_count > 0 ? integer_count : -fraction_zeros;
  r.exponent += exponent_negative ? -exponent_value : exponent_value;
  r.significant = std::move(significant);
  return r;
}

// The first ten significant digits, without the zeros that end them (the
// scan has a significant digit).
inline std::string kept_digits(const PlainScan &scan) {
  // Further digits are cut off, not rounded. The first digit is nonzero, so the loop below ends
  // before the string is empty.
  std::string kept = scan.significant.substr(0, 10);
  while (kept.back() == '0') {
    kept.pop_back();
  }
  return kept;
}

inline Reference plain_read_real(const std::string &text) {
  const PlainScan scan = plain_scan_real(text);
  Reference r;
  if (scan.error != RealScanError::none) {
    r.error = scan.error;
    r.error_index = scan.error_index;
    return r;
  }
  if (scan.special) {
    r.bits = scan.special_bits;
    return r;
  }
  if (scan.significant.empty()) {
    return r;
  }
  const std::string kept = kept_digits(scan);
  const long long e = scan.exponent;
  const bool negative = scan.negative;
  // The value is at least 10^(e-1), so from e = 40 on it exceeds any single. Together with the
  // lower limit this also bounds the table index below.
  if (e > 39) {
    r.out_of_range = true;
    return r;
  }
  if (e < -45) {
    return r;
  }
  const long long i = static_cast<long long>(kept.size());
  // The value is kept as an integer times 10^(e - i); adding 56 makes the power nonnegative, so it
  // splits into a block of 14 and a rest. With e from -45 to 39 and i from 1 to 10, m runs from 1
  // to 94. "12.5" has m = 2 - 3 + 56 = 55: rest 13, block 3, hence 125 * 1e13 * 1e-14.
  const long long m = e - i + 56;
  double power = 1.0;
  for (long long n = 0; n < m % 14; ++n) {
    power *= 10.0;
  }
  const std::array<double, 8> blocks = {1e-56, 1e-42, 1e-28, 1e-14,
                                        1e0,   1e14,  1e28,  1e42};
  // At most ten digits, so the integer is exact in a double. The two products after it can each
  // round, so regrouping them could change the last bits of t.
  const double c = static_cast<double>(std::stoull(kept));
  const double product = c * power;
  const double t = product * blocks[static_cast<std::size_t>(m / 14)];
  if (t > std::bit_cast<double>(std::uint64_t{0x47EFFFFFF0000000})) {
    r.out_of_range = true;
    return r;
  }
  // Tested before narrowing, since the cast could still round some of these values up to a
  // subnormal.
  if (t <= std::bit_cast<double>(std::uint64_t{0x369FFFFFFE000000})) {
    return r;
  }
  // The sign is applied only here, so both range tests above work on the magnitude.
  const float f = static_cast<float>(negative ? -t : t);
  r.bits = std::bit_cast<std::uint32_t>(f);
  return r;
}

} // namespace pv_test
