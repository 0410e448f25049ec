// Decimal digits of a single-precision value for fixed-point editing.
#pragma once

namespace rio {

inline constexpr int max_fixed_digits = 9;

struct FixedDigits {
  char digits[max_fixed_digits]; // '0'..'9'; only the first count matter
  int count;                     // t: how many digits (0..9)
  int exponent;                  // g: |v| is about 0.digits * 10^g
};

// Digits of |v| (finite, nonzero; d >= 0) rounded at the d-th digit after the
// decimal point, with at most nine significant digits, computed in IEEE
// double exactly as the F editor has always done it (scaled estimate,
// sixteen-digit expansion with near-carry repair, ties to even as far as the
// scaling error lets them be seen, half-unit rounding, carry).
//   1.25f,  d=1 -> "12", g=1          42.25f, d=1 -> "423", g=2
//   0.05f,  d=1 -> "1",  g=0          0.04f,  d=1 -> "",   g=-1
//   1234567936.0f, d=1 -> "123456794", g=10
FixedDigits fixed_digits(float v, int d) noexcept;

} // namespace rio
