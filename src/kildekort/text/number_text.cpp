// Numbers as kildekort's texts show them.
#include "kildekort/text/number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "rio/edit/edit_output.h"

namespace kildekort {

namespace {

// The longest text written out without an exponent.
constexpr std::size_t longest_plain = 24;

template <class Number>
void append_shortest_of(std::string &out, Number value) {
  const std::size_t start = out.size();
  append_chars(out, value, std::chars_format::fixed);
  if (out.size() - start > longest_plain) {
    out.resize(start);
    append_chars(out, value);
  }
}

// Appends the whole number n over 10^decimals (0 to 15) with decimals
// places, a minus sign before it where negative.
//   (57504, 2, false) -> "575.04"    (4, 1, true) -> "-0.4"    (7, 0) -> "7"
// Subtle: of the caller's width, so that a small one's digits take 32-bit
// divisions.
template <class Whole>
void append_scaled_whole(std::string &out, Whole n, int decimals,
                         bool negative) {
  char text[40]; // 20 digits, 15 decimals, the point and the sign
  char *const end = text + sizeof text;
  char *at = end;
  for (int i = 0; i < decimals; ++i) {
    *--at = static_cast<char>('0' + n % 10U);
    n /= 10U;
  }
  if (decimals > 0) {
    *--at = '.';
  }
  do {
    *--at = static_cast<char>('0' + n % 10U);
    n /= 10U;
  } while (n != 0);
  if (negative) {
    *--at = '-';
  }
  out.append(at, end);
}

// The value rounded to decimals places (1 to 3), written at once where
// that is sure to give what std::to_chars gives: the scaled value is far
// below 2^31, so it is within 2^-22 of the exact one, and it lies farther
// than 2^-20 from the halfway point between two results, so the exact one
// rounds the same way. False otherwise (a tie or a near one, a large
// value), for the general conversion.
//   (12.25, 1) -> false (a tie: the general conversion rounds it to even)
//   (575.04, 1) -> "575.0"    (-0.04, 1) -> "-0.0"
bool append_fixed_at_once(std::string &out, double value, int decimals) {
  constexpr double powers[] = {1.0, 10.0, 100.0, 1000.0};
  constexpr double most_scaled = 0x1p30;
  constexpr double least_margin = 0x1p-20;
  if (decimals < 1 || decimals > 3) {
    return false;
  }
  const double scaled = std::fabs(value) * powers[decimals];
  if (!(scaled < most_scaled)) {
    return false;
  }
  const auto whole = static_cast<std::uint32_t>(scaled); // rounded down
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= least_margin) {
    return false;
  }
  append_scaled_whole<std::uint32_t>(out, whole + (fraction > 0.5 ? 1U : 0U),
                                     decimals, std::signbit(value));
  return true;
}

// A value from 0 to 2^52 rounded to the nearest whole number, a tie to the
// even one, by the addition's own rounding: at 2^52 a double's step is 1.
double whole_nearest(double value) {
  constexpr double step_one = 0x1p52;
  return (value + step_one) - step_one;
}

// A double that is a short decimal, written at once as std::to_chars
// writes its shortest fixed form: the fewest decimals k for which some whole
// N below 2^52 gives it back as N / 10^k. The division is correctly rounded
// (both exact doubles), and below 2^52 the steps of 10^-k are wider than the
// double's, so N is the one decimal with k places that reads back to it:
// the shortest. False for any other value (a quotient of 17 digits, a huge
// or a tiny one), for the general conversion.
//   575123.45 -> "575123.45"    -0.0015 -> "-0.0015"    1e-7 -> "0.0000001"
bool append_short_decimal(std::string &out, double value) {
  constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr double below = 0x1p52;
  const double size = std::fabs(value);
  if (size == 0.0) {
    out += std::signbit(value) ? "-0" : "0";
    return true;
  }
  for (std::size_t k = 0; k < std::size(powers); ++k) {
    const double scaled = size * powers[k];
    if (!(scaled < below)) {
      return false;
    }
    const double whole = whole_nearest(scaled);
    if (whole == 0.0 || whole / powers[k] != size) {
      continue;
    }
    append_scaled_whole<std::uint64_t>(out, static_cast<std::uint64_t>(whole),
                                       static_cast<int>(k),
                                       std::signbit(value));
    return true;
  }
  return false;
}

} // namespace

void append_shortest(std::string &out, float value) {
  append_shortest_of(out, value);
}

void append_shortest(std::string &out, double value) {
  if (!append_short_decimal(out, value)) {
    append_shortest_of(out, value);
  }
}

void append_shortest_fixed(std::string &out, double value) {
  append_chars(out, value, std::chars_format::fixed);
}

namespace {

constexpr int share_digits = 9;

// A share from 1e-22 to 1 written at once, as std::to_chars writes it to
// nine significant digits in its general form: its nine digits N from one
// multiplication by an exact power of ten, far enough from a tie that the
// rounding of the product cannot change them. False otherwise, for the
// general conversion.
bool append_share_at_once(std::string &out, double share) {
  constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr double least_margin = 0x1p-20;
  if (!(share >= 1e-22 && share <= 1.0)) {
    return false;
  }
  // The power of ten of the first digit: share = d.ddd × 10^e, e ≤ 0, the
  // greatest e for which share × 10^-e is at least 1. From the binary
  // exponent b it is ⌊b·log10(2)⌋ or one more (78913 / 2^18 is log10(2) to
  // within 2^-20, close enough for |b| ≤ 74).
  const auto bits = std::bit_cast<std::uint64_t>(share);
  const int binary = static_cast<int>(bits >> 52) - 1023;
  int e = (binary * 78913) >> 18;
  if (e < 0 && share * powers[-(e + 1)] >= 1.0) {
    ++e;
  }
  const int scale = share_digits - 1 - e; // up to 30
  if (scale > 22) {
    return false;
  }
  const double scaled = share * powers[scale]; // in [1e8, 1e9)
  auto n = static_cast<std::uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(n);
  if (std::fabs(fraction - 0.5) <= least_margin || fraction <= least_margin ||
      1.0 - fraction <= least_margin) {
    return false;
  }
  n += fraction > 0.5 ? 1U : 0U;
  if (n == 1000000000U) { // rounded up to the next power of ten
    return false;
  }
  char digits[share_digits];
  for (int i = share_digits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int kept = share_digits; // trailing zeros dropped
  while (kept > 1 && digits[kept - 1] == '0') {
    --kept;
  }
  char text[32];
  char *at = text;
  if (e < -4 || e == 0) { // d.ddd, and the general form's exponent: e-XX
    *at++ = digits[0];
    if (kept > 1) {
      *at++ = '.';
      at = std::copy(digits + 1, digits + kept, at);
    }
    if (e < -4) {
      *at++ = 'e';
      *at++ = '-';
      *at++ = static_cast<char>('0' + -e / 10);
      *at++ = static_cast<char>('0' + -e % 10);
    }
  } else { // 0.000ddd
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -e - 1, '0');
    at = std::copy(digits, digits + kept, at);
  }
  out.append(text, at);
  return true;
}

} // namespace

void append_share(std::string &out, double share) {
  if (!append_share_at_once(out, share)) {
    append_chars(out, share, std::chars_format::general, share_digits);
  }
}

namespace {

// The value rounded to decimals places, its trailing zeros dropped but
// one.
void append_rounded(std::string &out, double value, int decimals) {
  const std::size_t start = out.size();
  append_fixed(out, value, decimals);
  const std::size_t point = out.find('.', start);
  if (point == std::string::npos) {
    out += ".0";
    return;
  }
  std::size_t end = out.size();
  while (end > point + 2 && out[end - 1] == '0') {
    --end;
  }
  out.resize(end);
}

} // namespace

void append_axis_bearing(std::string &out, double degrees, int decimals) {
  const std::size_t start = out.size();
  append_rounded(out, degrees, decimals);
  if (out.compare(start, std::string::npos, "180.0") == 0) {
    out.replace(start, std::string::npos, "0.0");
  }
}

void append_fixed(std::string &out, double value, int decimals) {
  if (!append_fixed_at_once(out, value, decimals)) {
    append_chars(out, value, std::chars_format::fixed, decimals);
  }
}

std::string f12_1(float value) {
  std::string field(12, ' ');
  rio::edit_f(field.data(), 12, 1, value);
  return field;
}

std::string centimetres(double value, double below) {
  // From 10^14 on, a double's step is more than a centimetre.
  constexpr double most_to_the_centimetre = 1e14;
  std::string text;
  if (!(std::fabs(value) < most_to_the_centimetre)) {
    append_shortest(text, value);
    return text;
  }
  // value × 100 exactly, as p + e: value's halves of 26 bits times 100
  // are exact doubles.
  constexpr double splitter = 134217729.0; // 2^27 + 1
  const double c = splitter * value;
  const double high = c - (c - value);
  const double low = value - high;
  const double p = value * 100.0;
  const double e = (high * 100.0 - p) + low * 100.0;
  // The nearest whole number of centimetres to (value + below) × 100, a
  // tie to the even one.
  double r = std::nearbyint(p);
  const double past = e + below * 100.0;
  // Subtle: each the distance past a half, its sign exact: p - r and a half
  // subtract exactly near a tie, and past is added last.
  const double over = ((p - r) - 0.5) + past;
  const double under = ((p - r) + 0.5) + past;
  const auto even = [](double a) { return std::fmod(a, 2.0) == 0.0; };
  if (over > 0.0 || (over == 0.0 && !even(r))) {
    r += 1.0;
  } else if (under < 0.0 || (under == 0.0 && !even(r))) {
    r -= 1.0;
  }
  const auto whole = static_cast<std::uint64_t>(std::fabs(r));
  if (r < 0.0 || (r == 0.0 && std::signbit(value))) {
    text += '-';
  }
  text += std::to_string(whole / 100) + '.';
  text += static_cast<char>('0' + whole % 100 / 10);
  text += static_cast<char>('0' + whole % 10);
  return text;
}

std::string f12_1_trimmed(float value) {
  const std::string field = f12_1(value);
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  return first == std::string::npos ? std::string{}
                                    : field.substr(first, last - first + 1);
}

} // namespace kildekort
