// The bit fields of an IEEE single, and the special values free-format input
// stores: one set for every reader and writer of single-precision bits.
#pragma once

#include <cstdint>

namespace rio::single_bits {

inline constexpr int fraction_bits = 23; // below the exponent field
inline constexpr int exponent_bias = 127;

inline constexpr std::uint32_t sign_mask = 0x80000000U;
// The exponent field in place, and the same field shifted down.
inline constexpr std::uint32_t exponent_mask = 0x7F800000U;
inline constexpr std::uint32_t exponent_field_mask = 0xFFU;
inline constexpr std::uint32_t fraction_mask = 0x007FFFFFU;

static_assert(exponent_mask == exponent_field_mask << fraction_bits);
static_assert((sign_mask | exponent_mask | fraction_mask) == 0xFFFFFFFFU);

inline constexpr std::uint32_t positive_infinity = exponent_mask;
inline constexpr std::uint32_t negative_infinity = sign_mask | exponent_mask;
// "NAN" and "-NAN" of free-format input: every fraction bit set.
inline constexpr std::uint32_t positive_nan = exponent_mask | fraction_mask;
inline constexpr std::uint32_t negative_nan =
    sign_mask | exponent_mask | fraction_mask;

} // namespace rio::single_bits
