// A sum of doubles and of products of two doubles, kept exactly: however
// many addends, in whatever order, it is the same sum, and it is rounded
// only when it is read. A centre's sums are kept so, so that its figures do
// not drift with the number of sources or their order.
//
// The sum is a fixed-point number of 32-bit chunks over every bit a product
// of two doubles can reach, each chunk held in 64 bits so that carries wait:
// an addend's 53 significant bits fall into two chunks, and its exponent
// says which, with no search and no branch.
//   ExactSum s; s.add(1E20); s.add(1.0); s.add(-1E20);
//   s.rounded() == 1.0 (a double sum gives 0.0)
//   s.add_product(0.1, 0.1); s.rounded() == 1.01 (the double nearest
//   1 + the exact product of the double 0.1 with itself)
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kildekort {

// A value to about 106 bits: hi + lo, hi the double nearest it.
struct DoubleDouble {
  double hi{0.0};
  double lo{0.0};
};

// A finite double and its two halves of 26 bits (Veltkamp's split), for
// products formed exactly without a fused multiply-add.
struct SplitDouble {
  double value{0.0};
  double high{0.0};
  double low{0.0};
  // Within these, a product of two such values takes the exact product:
  // neither it nor the product of the low halves comes near the limits of
  // the doubles.
  bool plain{false};
};

inline SplitDouble split(double value) {
  constexpr double splitter = 134217729.0; // 2^27 + 1
  constexpr double least_plain = 0x1p-400;
  constexpr double most_plain = 0x1p400;
  const double c = splitter * value;
  const double high = c - (c - value);
  const double size = std::fabs(value);
  return {value, high, value - high, size >= least_plain && size <= most_plain};
}

// The exact product a × b as hi + lo (Dekker's product), for plain a and b.
inline DoubleDouble exact_product(const SplitDouble &a, const SplitDouble &b) {
  const double p = a.value * b.value;
  const double e =
      ((a.high * b.high - p) + a.high * b.low + a.low * b.high) + a.low * b.low;
  return {p, e};
}

// a / b to about 106 bits, for a and b to about 106 bits, b nonzero: hi the
// double nearest it or its neighbour.
//   quotient({1.0, 0.0}, {3.0, 0.0}).hi == 1.0 / 3.0
DoubleDouble quotient(DoubleDouble a, DoubleDouble b);

class ExactSum {
public:
  // Adds a finite value.
  void add(double value) {
    add_bits(std::bit_cast<std::uint64_t>(value), 0);
    count_addition();
  }
  // Adds the exact product of two finite values.
  void add_product(const SplitDouble &a, const SplitDouble &b) {
    if (a.plain && b.plain) {
      const DoubleDouble p = exact_product(a, b);
      add_bits(std::bit_cast<std::uint64_t>(p.hi), 0);
      add_bits(std::bit_cast<std::uint64_t>(p.lo), 0);
    } else {
      add_scaled_product(a.value, b.value);
    }
    count_addition();
  }

  bool is_zero() const;
  // The double nearest the sum times 2^scale, ties to the even one; 1 ulp
  // from it at most where that lies among the denormals.
  double rounded(int scale = 0) const;
  // The sum times 2^scale to about 106 bits.
  DoubleDouble leading(int scale = 0) const;
  // The scale that takes the sum to [1, 2) (0 for a sum of 0): sums of
  // denormals, so scaled, keep every bit through a quotient.
  int scale_to_one() const;

  // Bit 0 of the fixed point counts 2^-bias: below the last bit of a
  // product of two denormals (2^-2148).
  static constexpr std::int32_t bias = 2240;
  // Chunks up to past the top bit of a product of the largest doubles
  // (2^2048), with room above it for carries.
  static constexpr std::size_t chunk_count = (bias + 2048 + 64) / 32 + 3;

private:
  // Adds the double whose bits these are, times 2^scale: its significand
  // shifted into place spans two chunks, the lower taking its first 32
  // bits, the upper the rest (at most 52).
  void add_bits(std::uint64_t bits, std::int32_t scale) {
    const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) |
                                      (field != 0 ? std::uint64_t{1} << 52 : 0);
    // The value is significand × 2^(max(field, 1) - 1075) × 2^scale.
    const std::int32_t bit = std::max(field, 1) - 1075 + scale + bias;
    const std::int32_t chunk = bit >> 5;
    const unsigned shift = static_cast<unsigned>(bit) & 31U;
    // 0, or all ones for a negative value: x ^ sign - sign is x or -x.
    const auto sign = -static_cast<std::int64_t>(bits >> 63);
    const auto low =
        static_cast<std::int64_t>((significand << shift) & 0xFFFFFFFFU);
    const auto high = static_cast<std::int64_t>(significand >> (32 - shift));
    std::int64_t *c = chunks_.data() + chunk;
    c[0] += (low ^ sign) - sign;
    c[1] += (high ^ sign) - sign;
  }
  // Each addition adds at most 2^53 to a chunk: the carries are passed on
  // before a chunk can reach 2^63.
  void count_addition() {
    if (++pending_ == most_pending) {
      carry();
    }
  }
  static constexpr std::uint32_t most_pending = 1U << 8;
  void carry();
  void add_scaled_product(double a, double b);
  struct Settled;
  struct Leading;
  Leading leading_bits() const;

  std::array<std::int64_t, chunk_count> chunks_{};
  std::uint32_t pending_{0}; // additions since the carries were passed on
};

} // namespace kildekort
