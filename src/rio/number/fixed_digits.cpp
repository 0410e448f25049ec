// Decimal digits of a single-precision value for F editing, in IEEE double.
#include "rio/number/fixed_digits.h"

#include <bit>
#include <cstdint>

#include "rio/number/decimal_scaling.h"
#include "rio/number/power_tables.h"
#include "rio/number/single_bits.h"

namespace rio {

namespace {

// log10(2) cut to twelve decimals, 0.301029995664, as the nearest double
// (not the double nearest log10(2), which ends in ...79FF).
constexpr double log10_of_two = std::bit_cast<double>(0x3FD34413509F7B52ULL);

// The double nearest 0.1 (a little above 0.1).
constexpr double one_tenth = 0.1;

using single_bits::exponent_bias;
using single_bits::exponent_field_mask;
using single_bits::fraction_bits;

// 2^25: lifts a subnormal single into the normal range without rounding.
constexpr int subnormal_lift_bits = 25;
constexpr double subnormal_lift = 33554432.0;
static_assert(subnormal_lift == static_cast<double>(1 << subnormal_lift_bits));

// half_unit[t] = the double nearest 0.5 * 10^-t: half a unit of the t-th
// digit after the point of a scaled value 0.1 <= x < 1.
constexpr double half_unit[10] = {0.5,  0.05, 0.005, 0.0005, 0.00005,
                                  5e-6, 5e-7, 5e-8,  5e-9,   5e-10};

constexpr int expansion_digits = 16;
constexpr int max_digits = max_fixed_digits;

// Exponent field (biased) of a single.
int exponent_field(float v) noexcept {
  return static_cast<int>((std::bit_cast<std::uint32_t>(v) >> fraction_bits) &
                          exponent_field_mask);
}

// Adds one unit at digit[count - 1] of a digit string, carrying to the
// left: the last digit that is not 9 goes up by one and every digit after
// it becomes 0. A string of nines only is left as it is.
//   "1239" -> "1240"    "1999" -> "2000"    "999" -> "999"
void add_unit_at_last(int *digit, int count) noexcept {
  int j = count - 1;
  while (j >= 0 && digit[j] == 9) {
    --j;
  }
  if (j < 0) {
    return;
  }
  ++digit[j];
  for (int k = j + 1; k < count; ++k) {
    digit[k] = 0;
  }
}

// trunc(single(z * 10)) == 10: a remainder so close to 1 that, as a single,
// the next digit would already be ten.
bool next_digit_is_ten(double z) noexcept {
  return static_cast<int>(static_cast<float>(z * 10.0)) == 10;
}

// 1. The binary exponent e2 of v (nonzero): v = 1.f * 2^e2, the exponent of
// a subnormal found by lifting it into the normal range first.
int binary_exponent(float v) noexcept {
  if (exponent_field(v) == 0) {
    const float lifted =
        static_cast<float>(static_cast<double>(v) * subnormal_lift);
    return exponent_field(lifted) - (exponent_bias + subnormal_lift_bits);
  }
  return exponent_field(v) - exponent_bias;
}

// 3. |v| * 10^-g, the table product formed first.
// Subtle: e2 is -149..127, so g is -44..38 and m = 56 - g is 18..100: l
// stays within 1..7 and i within 0..13.
double scaled_magnitude(float v, int g) noexcept {
  using decimal_scaling::block_offset;
  using decimal_scaling::block_step;
  const double magnitude = static_cast<double>(v < 0.0F ? -v : v);
  const int m = block_offset - g;
  const int l = m / block_step;
  const int i = m % block_step;
  return (power_table[i] * block_table[l]) * magnitude;
}

// 6. x (0.1 <= x < 1, about |v| * 10^-g) with half a unit of its t-th digit
// added (0 <= t <= 9), unless x is a tie that already goes to the even
// digit: the tie is judged on a sixteen-digit expansion of x, repaired
// where its ninth digit's remainder is a near carry.
double rounded_at_digit(double x, int t, int g) noexcept {
  // 6a. Sixteen-digit expansion of a copy; r is the remainder after the
  // last digit that can be kept.
  int expansion[expansion_digits];
  double y = x;
  double r = 0.0;
  for (int j = 0; j < expansion_digits; ++j) {
    y = y * 10.0;
    expansion[j] = static_cast<int>(y);
    y = y - expansion[j];
    if (j == max_digits - 1) {
      r = y;
    }
  }
  // 6b. Near-carry repair.
  if (next_digit_is_ten(r)) {
    add_unit_at_last(expansion, expansion_digits);
  }
  // 6c. Tie test. Subtle: t <= 9, so D[t] and D[t + 1 .. 15] exist.
  bool tie = expansion[t] == 5;
  for (int j = t + 1; tie && j < expansion_digits; ++j) {
    tie = expansion[j] == 0;
  }
  // 6d. Half unit, except for a tie that already goes to the even digit.
  const bool keep_even =
      tie && ((t >= 1 && expansion[t - 1] % 2 == 0) || (t == 0 && g == 0));
  return keep_even ? x : x + half_unit[t];
}

// 8. The first count digits of x (0.1 <= x < 1) as characters, the rest
// '0', with a near carry after the last one repaired.
void draw_digits(double x, int count, char (&digits)[max_digits]) noexcept {
  int digit[max_digits] = {};
  for (int j = 0; j < count; ++j) {
    x = x * 10.0;
    digit[j] = static_cast<int>(x);
    x = x - digit[j];
  }
  if (count > 0 && next_digit_is_ten(x)) {
    add_unit_at_last(digit, count);
  }
  for (int j = 0; j < max_digits; ++j) {
    digits[j] = static_cast<char>('0' + digit[j]);
  }
}

} // namespace

// Worked examples (d = 1):
//   1.25f: e2 = 0, g = 0, x = 1.25 * (10^0 * 10^0) = 1.25 -> 0.125, g = 1;
//          t = 2, D = 1 2 5 0 ..., a seen tie with D[1] = 2 even: no
//          half unit; digits "12", g = 1 (prints 1.2).
//   42.25f: e2 = 5, g = 1, x = 42.25 * (10^13 * 10^-14) = 4.2250000000000005
//          -> 0.42250000000000010, g = 2; t = 3, D = 4 2 2 5 0 ... 0 1: no
//          tie, x + 0.0005 -> digits "423", g = 2 (prints 42.3).
//   0.05f: e2 = -5, g = -1, x = 0.05 * (10^1 * 10^0) = 0.5000000075;
//          t = 0, x + 0.5 >= 1: carry to x = 0.1..., g = 0, t = 1;
//          digits "1", g = 0 (prints 0.1).
FixedDigits fixed_digits(float v, int d) noexcept {
  // 1. Binary exponent.
  const int e2 = binary_exponent(v);

  // 2. Decimal exponent estimate (trunc: toward zero).
  int g = static_cast<int>(static_cast<double>(e2) * log10_of_two);

  // 3. Scale by 10^-g.
  double x = scaled_magnitude(v, g);

  // 4. Normalise to 0.1 <= x < 1 (at most two steps).
  if (x >= 1.0) {
    x = x * one_tenth;
    ++g;
    if (x >= 1.0) {
      x = x * one_tenth;
      ++g;
    }
  }

  // 5. Digits wanted.
  int t = g + d < max_digits ? g + d : max_digits;

  // 6. Rounding at digit t.
  if (t >= 0) {
    x = rounded_at_digit(x, t, g);
  }

  // 7. Carry out of the first digit.
  if (x >= 1.0) {
    x = x * one_tenth;
    ++g;
    t = t + 1 < max_digits ? t + 1 : max_digits;
  }

  // 8. Draw t digits from x itself.
  FixedDigits result{};
  result.count = t > 0 ? t : 0;
  result.exponent = g;
  draw_digits(x, result.count, result.digits);
  return result;
}

} // namespace rio
