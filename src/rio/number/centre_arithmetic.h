// The single-precision arithmetic of an emission-weighted centre: exact
// products, sums formed in double precision and rounded to single, and the
// quotient, as both programs compute their centres.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace rio::centre_arithmetic {

// Every float and double operation is rounded on its own to its type: IEEE
// formats, and no wider intermediate results (a 32-bit Windows build
// computes with SSE2, not with the x87 unit).
static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::numeric_limits<double>::is_iec559);
static_assert(FLT_EVAL_METHOD == 0);

// The exact product of two singles (48 significant bits fit a double).
inline double product(float a, float b) {
  return static_cast<double>(a) * static_cast<double>(b);
}

// A sum formed in double precision and then rounded to single. Subtle: the
// double rounding (to 53 bits, then to 24) is part of the result; a single
// product followed by a single addition may differ in the last bit.
inline float add(float sum, double term) {
  return static_cast<float>(static_cast<double>(sum) + term);
}

// The quotient of two singles, correctly rounded. 0/0 and an infinity over
// an infinity give the NaN with the sign bit set (0xFFC00000, printed
// "-NaN"), whatever NaN the processor makes of them.
inline float quotient(float numerator, float denominator) {
  const bool invalid = (numerator == 0.0F && denominator == 0.0F) ||
                       (std::isinf(numerator) && std::isinf(denominator));
  return invalid ? std::bit_cast<float>(0xFFC00000U) : numerator / denominator;
}

} // namespace rio::centre_arithmetic
