// Numbers as kildekort's texts show them.
#include "kildekort/text/number_text.h"

#include <cmath>
#include <cstdint>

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
  const std::uint32_t rounded = whole + (fraction > 0.5 ? 1U : 0U);
  char text[16];
  char *end = text + sizeof text;
  char *at = end;
  std::uint32_t rest = rounded;
  for (int i = 0; i < decimals; ++i) {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (std::signbit(value)) {
    *--at = '-';
  }
  out.append(at, end);
  return true;
}

} // namespace

void append_shortest(std::string &out, float value) {
  append_shortest_of(out, value);
}

void append_shortest(std::string &out, double value) {
  append_shortest_of(out, value);
}

void append_shortest_fixed(std::string &out, double value) {
  append_chars(out, value, std::chars_format::fixed);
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
