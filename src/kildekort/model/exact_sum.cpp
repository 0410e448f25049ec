// Exact sums in fixed point, and the quotient of two of them.
#include "kildekort/model/exact_sum.h"

#include <algorithm>
#include <cstddef>

namespace kildekort {
namespace {

constexpr std::int32_t chunk_bits = 32;
constexpr auto last_chunk =
    static_cast<std::int32_t>(ExactSum::chunk_count) - 1;

using Chunks = std::array<std::int64_t, ExactSum::chunk_count>;

// Passes the carry of every chunk from first to last (below it) on to the
// next one; the last keeps its sign. After it, every chunk but the last lies
// in [0, 2^32).
void pass_carries(Chunks &chunks, std::int32_t first, std::int32_t last) {
  for (auto i = static_cast<std::size_t>(first);
       i < static_cast<std::size_t>(last); ++i) {
    const std::int64_t carry = chunks[i] >> chunk_bits;
    chunks[i] -= carry * (std::int64_t{1} << chunk_bits);
    chunks[i + 1] += carry;
  }
}

// The highest chunk from first to last that is not 0, or first - 1.
std::int32_t top_chunk(const Chunks &chunks, std::int32_t first,
                       std::int32_t last) {
  std::int32_t t = last;
  while (t >= first && chunks[static_cast<std::size_t>(t)] == 0) {
    --t;
  }
  return t;
}

// The chunks that are not 0, from first to last, and one above them for
// the carries; none when last < first.
struct Reached {
  std::int32_t first{0};
  std::int32_t last{-1};
};

Reached reached(const Chunks &chunks) {
  Reached r;
  const auto nonzero = [](std::int64_t c) { return c != 0; };
  const auto low = std::find_if(chunks.begin(), chunks.end(), nonzero);
  if (low == chunks.end()) {
    return r;
  }
  const auto high = std::find_if(chunks.rbegin(), chunks.rend(), nonzero);
  r.first = static_cast<std::int32_t>(low - chunks.begin());
  r.last =
      std::min(static_cast<std::int32_t>(chunks.rend() - high), last_chunk);
  return r;
}

} // namespace

// The sum's chunks that are not 0 and one above them, the carries passed
// on: the others are 0. (Not a member's copy: only the chunks reached.)
struct ExactSum::Settled {
  Chunks chunks;
  std::int32_t first{0};
  std::int32_t last{-1};

  explicit Settled(const ExactSum &s) {
    const Reached r = reached(s.chunks_);
    first = r.first;
    last = r.last;
    if (last < first) {
      return;
    }
    std::copy(s.chunks_.begin() + first, s.chunks_.begin() + last + 1,
              chunks.begin() + first);
    pass_carries(chunks, first, last);
  }
};

DoubleDouble quotient(DoubleDouble a, DoubleDouble b) {
  const double q1 = a.hi / b.hi;
  const SplitDouble q = split(q1);
  const SplitDouble d = split(b.hi);
  if (!q.plain || !d.plain) {
    return {q1, 0.0};
  }
  // Subtle: the remainder a - q1 × b, formed from the exact product, is
  // small; the quotient's second part corrects the first by it.
  const DoubleDouble p = exact_product(q, d);
  const double r = (((a.hi - p.hi) - p.lo) + a.lo) - q1 * b.lo;
  const double q2 = r / b.hi;
  const double hi = q1 + q2;
  return {hi, q2 - (hi - q1)};
}

void ExactSum::add_scaled_product(double a, double b) {
  if (a == 0.0 || b == 0.0) {
    return;
  }
  // Far from 1: the product of the two significands, in [1/4, 1), scaled
  // back by the exponents.
  int ea = 0;
  int eb = 0;
  const DoubleDouble p =
      exact_product(split(std::frexp(a, &ea)), split(std::frexp(b, &eb)));
  add_bits(std::bit_cast<std::uint64_t>(p.hi), ea + eb);
  add_bits(std::bit_cast<std::uint64_t>(p.lo), ea + eb);
}

void ExactSum::carry() {
  pending_ = 0;
  const Reached r = reached(chunks_);
  if (r.last < r.first) {
    return;
  }
  pass_carries(chunks_, r.first, r.last);
  // Subtle: a top chunk of 0, or of -1 over a chunk below it, is folded
  // into that chunk, so that a negative sum's sign does not climb a chunk
  // at every carry.
  for (std::int32_t top = r.last;
       top > r.first && (chunks_[static_cast<std::size_t>(top)] == 0 ||
                         chunks_[static_cast<std::size_t>(top)] == -1);
       --top) {
    chunks_[static_cast<std::size_t>(top - 1)] +=
        chunks_[static_cast<std::size_t>(top)] *
        (std::int64_t{1} << chunk_bits);
    chunks_[static_cast<std::size_t>(top)] = 0;
  }
}

bool ExactSum::is_zero() const {
  const Settled s{*this};
  return top_chunk(s.chunks, s.first, s.last) < s.first;
}

// The sum's leading 64 bits, a sticky bit below them for every bit further
// down that is set, and what its last bit counts: converted, they round as
// the whole.
struct ExactSum::Leading {
  std::uint64_t top64{0}; // 0 for a sum of 0
  int exponent{0};        // top64's last bit counts 2^exponent
  bool negative{false};
};

ExactSum::Leading ExactSum::leading_bits() const {
  Settled s{*this};
  Chunks &m = s.chunks;
  std::int32_t t = top_chunk(m, s.first, s.last);
  if (t < s.first) {
    return {};
  }
  // The magnitude, in chunks of [0, 2^32).
  const bool negative = m[static_cast<std::size_t>(t)] < 0;
  if (negative) {
    for (std::int32_t i = s.first; i <= s.last; ++i) {
      m[static_cast<std::size_t>(i)] = -m[static_cast<std::size_t>(i)];
    }
    pass_carries(m, s.first, s.last);
    t = top_chunk(m, s.first, s.last);
  }
  const auto digit = [&](std::int32_t i) {
    return i >= s.first
               ? static_cast<std::uint64_t>(m[static_cast<std::size_t>(i)])
               : std::uint64_t{0};
  };
  const auto lead = static_cast<unsigned>(
      std::countl_zero(static_cast<std::uint32_t>(digit(t))));
  const std::uint64_t upper = (digit(t) << 32) | digit(t - 1);
  const std::uint64_t third = digit(t - 2);
  std::uint64_t top64 =
      lead == 0 ? upper : (upper << lead) | (third >> (32 - lead));
  bool sticky = (third & ((std::uint64_t{1} << (32 - lead)) - 1)) != 0;
  for (std::int32_t i = s.first; i + 2 < t && !sticky; ++i) {
    sticky = m[static_cast<std::size_t>(i)] != 0;
  }
  top64 |= sticky ? 1U : 0U;
  return {top64, chunk_bits * (t - 1) - static_cast<int>(lead) - bias,
          negative};
}

int ExactSum::scale_to_one() const {
  const Leading l = leading_bits();
  return l.top64 == 0 ? 0 : -(l.exponent + 63);
}

double ExactSum::rounded(int scale) const {
  const Leading l = leading_bits();
  const double magnitude =
      std::ldexp(static_cast<double>(l.top64), l.exponent + scale);
  return l.negative ? -magnitude : magnitude;
}

DoubleDouble ExactSum::leading(int scale) const {
  const double hi = rounded(scale);
  if (!std::isfinite(hi)) {
    return {hi, 0.0};
  }
  ExactSum rest = *this;
  rest.add_bits(std::bit_cast<std::uint64_t>(-hi), -scale);
  return {hi, rest.rounded(scale)};
}

} // namespace kildekort
