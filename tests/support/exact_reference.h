// The exact reference of real input: the single nearest to c * 10^p,
// found with big integers, for checking conversions that work in doubles.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pv_test {

// Unsigned integer of any size, little-endian 32-bit limbs, no leading zero
// limbs (zero has no limb).
class BigUint {
public:
  explicit BigUint(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto &limb : limbs_) {
      const std::uint64_t x = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(x);
      carry = x >> 32;
    }
    if (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
  }

  void shift_left(int bits) {
    if (limbs_.empty() || bits == 0) {
      return;
    }
    const int words = bits / 32;
    const int rest = bits % 32;
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (auto &limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry != 0) {
        limbs_.push_back(carry);
      }
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(words), 0U);
  }

  // *this -= other; requires *this >= other.
  void subtract(const BigUint &other) {
    std::int64_t borrow = 0;
    for (std::size_t n = 0; n < limbs_.size(); ++n) {
      std::int64_t x = std::int64_t{limbs_[n]} - borrow -
                       (n < other.limbs_.size() ? other.limbs_[n] : 0);
      borrow = x < 0 ? 1 : 0;
      limbs_[n] = static_cast<std::uint32_t>(x + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) {
      limbs_.pop_back();
    }
  }

  int bit_length() const {
    if (limbs_.empty()) {
      return 0;
    }
    return static_cast<int>(32 * (limbs_.size() - 1)) +
           std::bit_width(limbs_.back());
  }

  friend int compare(const BigUint &a, const BigUint &b) {
    if (a.limbs_.size() != b.limbs_.size()) {
      return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t n = a.limbs_.size(); n-- > 0;) {
      if (a.limbs_[n] != b.limbs_[n]) {
        return a.limbs_[n] < b.limbs_[n] ? -1 : 1;
      }
    }
    return 0;
  }

private:
  std::vector<std::uint32_t> limbs_;
};

inline BigUint shifted(BigUint v, int bits) {
  v.shift_left(bits);
  return v;
}

struct ExactSingle {
  bool out_of_range{false};
  std::uint32_t bits{0}; // magnitude; +0.0 for values below 2^-149
  bool near_edge{false}; // too near a rounding or range edge to compare
};

// The single nearest c * 10^p (ties to even), with the range edges of the
// conversion: below 2^-149 gives +0.0, from halfway between the largest
// single and 2^128 on it is out of range.
inline ExactSingle exact_single(std::uint64_t c, int p) {
  BigUint num(c);
  BigUint den(1);
  for (int n = 0; n < p; ++n) {
    num.multiply(10);
  }
  for (int n = 0; n < -p; ++n) {
    den.multiply(10);
  }
  // e = floor(log2(num / den)).
  const int estimate = num.bit_length() - den.bit_length();
  const bool at_least = estimate >= 0
                            ? compare(num, shifted(den, estimate)) >= 0
                            : compare(shifted(num, -estimate), den) >= 0;
  const int e = at_least ? estimate : estimate - 1;

  // q = floor(v / 2^qe), remainder rem / den2.
  const int qe = std::max(e - 23, -149);
  BigUint rem = shifted(num, qe < 0 ? -qe : 0);
  const BigUint den2 = shifted(den, qe > 0 ? qe : 0);
  std::uint32_t q = 0;
  for (int bit = 24; bit >= 0; --bit) {
    const BigUint part = shifted(den2, bit);
    if (compare(rem, part) >= 0) {
      rem.subtract(part);
      q |= 1U << bit;
    }
  }

  ExactSingle result;
  // Within 2^-20 of a quantum from the halfway point: too near.
  const BigUint twice = shifted(rem, 1);
  const int side = compare(twice, den2);
  BigUint distance = side >= 0 ? twice : den2;
  distance.subtract(side >= 0 ? den2 : twice);
  result.near_edge = compare(shifted(distance, 19), den2) <= 0;

  if (e < -149) {
    // Below 2^-149: underflow. Too near when within 2^-20 below it.
    BigUint below = den2;
    below.subtract(rem);
    result.near_edge = q == 0 && compare(shifted(below, 20), den2) <= 0;
    return result;
  }
  if (e == -149 && q == 1 && compare(shifted(rem, 20), den2) <= 0) {
    result.near_edge = true;
  }
  if (side > 0 || (side == 0 && (q & 1U) != 0)) {
    ++q;
  }
  // Subtle: q == 2^24 after rounding carries into the exponent field, and a
  // subnormal q == 2^23 becomes the smallest normal, both by this one sum.
  const std::int64_t bits = (std::int64_t{qe + 150} << 23) + q - (1 << 23);
  if (bits >= 0x7F800000) {
    result.out_of_range = true;
  } else {
    result.bits = static_cast<std::uint32_t>(bits);
  }
  return result;
}

} // namespace pv_test
