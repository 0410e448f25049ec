// The steps that turn kept decimal digits and a decimal exponent into the
// bits of a single, in double arithmetic with the power and block tables:
// the real conversion and the plain-number path share them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "rio/number/power_tables.h"
#include "rio/number/real_convert.h"

namespace rio {

namespace decimal_scaling {

// Decimal exponents (value = 0.digits * 10^E) outside these bounds are out of
// range, or underflow, before any arithmetic.
inline constexpr std::int32_t max_decimal_exponent = 39;
inline constexpr std::int32_t min_decimal_exponent = -45;

// 3.4028235677973366e+38: halfway between the largest single and 2^128.
inline constexpr double overflow_threshold =
    std::bit_cast<double>(0x47EFFFFFF0000000ULL);

// 1.4012984591045735e-45: just below 2^-149, the smallest subnormal single.
inline constexpr double underflow_threshold =
    std::bit_cast<double>(0x369FFFFFFE000000ULL);

// m = E - i + 56 puts 10^(E - i) = 10^j * 10^(14k - 56) with m = 14k + j.
inline constexpr std::int32_t block_offset = 56;
inline constexpr std::int32_t block_step = 14;

// The two factors for each m = 14k + j (k 0 .. 6), looked up together.
struct ScaleFactors {
  double power; // power_table[m % 14]
  double block; // block_table[m / 14]
};

inline constexpr auto scale_factors = [] {
  std::array<ScaleFactors, 7 * block_step> factors{};
  for (std::size_t m = 0; m < factors.size(); ++m) {
    factors[m] = {power_table[m % block_step], block_table[m / block_step]};
  }
  return factors;
}();

} // namespace decimal_scaling

// The steps of convert_decimal, for a caller that knows its value lies
// well inside the single range.

// Drops the trailing zero digits of c (not 0), counting them off i.
[[gnu::always_inline]] inline void
drop_trailing_zeros(std::uint64_t &c, std::int32_t &i) noexcept {
  while (c % 10 == 0) {
    c /= 10;
    --i;
  }
}

// t = (c * 10^j) * B[k] in doubles with m = E - i + 56, k = m / 14,
// j = m % 14, each product rounded on its own (no fused multiply-add).
// Subtle: -45 <= E <= 39 and 1 <= i <= 10 keep m in 1 .. 94, so k is 0 .. 6
// and j 0 .. 13; c has at most ten digits and is exact in a double.
[[gnu::always_inline]] inline double
scaled_decimal(std::uint64_t c, std::int32_t i, std::int32_t e) noexcept {
  using namespace decimal_scaling;
  const std::int32_t m = e - i + block_offset;
  const ScaleFactors &factors = scale_factors[static_cast<std::size_t>(m)];
  // c is below 2^63: converted as a signed integer, in one instruction.
  const double scaled =
      static_cast<double>(static_cast<std::int64_t>(c)) * factors.power;
  return scaled * factors.block;
}

// t rounded to the nearest single, negated when negative. Rounding to
// nearest is symmetric, so negating after rounding is the same as rounding
// the negated value.
[[gnu::always_inline]] inline std::uint32_t
rounded_single(double t, bool negative) noexcept {
  const float magnitude = static_cast<float>(t);
  return std::bit_cast<std::uint32_t>(negative ? -magnitude : magnitude);
}

// The conversion after the special cases: c with i digits (at most ten), of
// which the first E stand before the point; c = 0 gives +0.0. With trailing
// zero digits dropped (i digits left, value c): E > 39 is out of range,
// E < -45 underflows to +0.0, else t = scaled_decimal(c, i, E); t above
// 0x47EFFFFFF0000000 is out of range, t at or below 0x369FFFFFFE000000
// underflows to +0.0, else t (negated when negative) is rounded to the
// nearest single. Leading zero digits may be counted in i and E alike while
// E stays within -45 .. 39: the outcome depends on c and E - i only.
//   (1, 1, 0)        m 55, k 3, j 13: t = (1 * 1e13) * 1e-14  -> 0x3DCCCCCD
//   (0001, 4, 3)     the same value, the same m               -> 0x3DCCCCCD
//   (57512345, 8, 6) m 54, k 3, j 12: t = (57512345 * 1e12) * 1e-14
//                                                             -> 0x490C6937
//   (15, 2, 4)       m 58, k 4, j 2:  t = 1500                -> 0x44BB8000
//   (2, 1, -44)      m 11, k 0, j 11: t = 2e-45               -> 0x00000001
//   (1, 1, -44)      t = 1e-45, at or below the threshold     -> +0.0
//   (16777217, 8, 8) t = 16777217 exactly, a tie        -> 16777216 (even)
inline RealResult convert_decimal(std::uint64_t c, std::int32_t i,
                                  std::int32_t e, bool negative) noexcept {
  using namespace decimal_scaling;
  constexpr RealResult positive_zero{0, RealOutcome::stored};
  constexpr RealResult out_of_range{0, RealOutcome::out_of_range};
  // Subtle: with no significant digit the sign is ignored; -0.0 never comes
  // out of here, nor out of an underflow below.
  if (c == 0) {
    return positive_zero;
  }
  drop_trailing_zeros(c, i);
  if (e > max_decimal_exponent) {
    return out_of_range;
  }
  if (e < min_decimal_exponent) {
    return positive_zero;
  }
  const double t = scaled_decimal(c, i, e);
  if (t > overflow_threshold) {
    return out_of_range;
  }
  if (t <= underflow_threshold) {
    return positive_zero;
  }
  return {rounded_single(t, negative), RealOutcome::stored};
}

} // namespace rio
