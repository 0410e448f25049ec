// Conversion of a scanned real value of free-format input to the bits of an
// IEEE single, scaling in IEEE double with the power and block tables.
#include "rio/real_convert.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "rio/power_tables.h"

namespace rio {

namespace {

constexpr std::uint32_t positive_infinity = 0x7F800000U;
constexpr std::uint32_t negative_infinity = 0xFF800000U;
constexpr std::uint32_t positive_nan = 0x7FFFFFFFU;
constexpr std::uint32_t negative_nan = 0xFFFFFFFFU;
constexpr std::uint32_t positive_zero = 0x00000000U;

// Decimal exponents (value = 0.digits * 10^E) outside these bounds are out of
// range, or underflow, before any arithmetic.
constexpr std::int32_t max_decimal_exponent = 39;
constexpr std::int32_t min_decimal_exponent = -45;

// 3.4028235677973366e+38: halfway between the largest single and 2^128.
constexpr double overflow_threshold =
    std::bit_cast<double>(0x47EFFFFFF0000000ULL);

// 1.4012984591045735e-45: just below 2^-149, the smallest subnormal single.
constexpr double underflow_threshold =
    std::bit_cast<double>(0x369FFFFFFE000000ULL);

// m = E - i + 56 puts 10^(E - i) = 10^j * 10^(14k - 56) with m = 14k + j.
constexpr std::int32_t block_offset = 56;
constexpr std::int32_t block_step = 14;

// The two factors for each m = 14k + j (k 0 .. 6), looked up together.
struct ScaleFactors {
  double power; // power_table[m % 14]
  double block; // block_table[m / 14]
};

constexpr auto scale_factors = [] {
  std::array<ScaleFactors, 7 * block_step> factors{};
  for (std::size_t m = 0; m < factors.size(); ++m) {
    factors[m] = {power_table[m % block_step], block_table[m / block_step]};
  }
  return factors;
}();

RealResult stored(std::uint32_t bits) noexcept {
  return RealResult{bits, RealOutcome::stored};
}

RealResult out_of_range() noexcept {
  return RealResult{0, RealOutcome::out_of_range};
}

} // namespace

// Worked examples (c = digits without trailing zeros, i = their number):
//   "0.1"        c 1,        i 1, E 0:  m 55, k 3, j 13
//                t = (1 * 1e13) * 1e-14            -> 0x3DCCCCCD
//   "575123.45"  c 57512345, i 8, E 6:  m 54, k 3, j 12
//                t = (57512345 * 1e12) * 1e-14     -> 0x490C6937
//   "1500"       c 15,       i 2, E 4:  m 58, k 4, j 2
//                t = (15 * 1e2) * 1e0 = 1500       -> 0x44BB8000
//   "2E-45"      c 2,        i 1, E -44: m 11, k 0, j 11
//                t = (2 * 1e11) * 1e-56 = 2e-45    -> 0x00000001
//   "1E-45"      t = 1e-45, at or below the threshold -> +0.0
//   "16777217"   t = 16777217 exactly, a tie        -> 16777216 (even)
RealResult convert_real(const RealScan &scan) noexcept {
  if (scan.special == RealSpecial::infinity) {
    return stored(scan.negative ? negative_infinity : positive_infinity);
  }
  if (scan.special == RealSpecial::nan) {
    return stored(scan.negative ? negative_nan : positive_nan);
  }
  // Subtle: with no significant digit the sign is ignored; -0.0 never comes
  // out of here, nor out of an underflow below.
  if (scan.digit_count <= 0 || scan.digits == 0) {
    return stored(positive_zero);
  }

  std::uint64_t c = scan.digits;
  std::int32_t i = scan.digit_count;
  while (c % 10 == 0) {
    c /= 10;
    --i;
  }

  const std::int32_t e = scan.exponent;
  if (e > max_decimal_exponent) {
    return out_of_range();
  }
  if (e < min_decimal_exponent) {
    return stored(positive_zero);
  }

  // Subtle: -45 <= E <= 39 and 1 <= i <= 10 keep m in 1 .. 94, so k is 0 .. 6
  // and j 0 .. 13. c has at most ten digits and is exact in a double; each
  // product is rounded on its own (no fused multiply-add).
  const std::int32_t m = e - i + block_offset;
  const ScaleFactors &factors = scale_factors[static_cast<std::size_t>(m)];
  const double scaled = static_cast<double>(c) * factors.power;
  const double t = scaled * factors.block;

  if (t > overflow_threshold) {
    return out_of_range();
  }
  if (t <= underflow_threshold) {
    return stored(positive_zero);
  }
  // Rounding to nearest is symmetric, so negating after rounding is the
  // same as rounding the negated value.
  const float magnitude = static_cast<float>(t);
  return stored(
      std::bit_cast<std::uint32_t>(scan.negative ? -magnitude : magnitude));
}

} // namespace rio
