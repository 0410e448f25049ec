// Exhaustive check of F12.1 editing over all 2^32 single-precision patterns.
#include "rio/edit/edit_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int width = 12;
constexpr int fraction = 1;
constexpr std::uint64_t pattern_count = 1ULL << 32;
constexpr std::uint64_t block_size = 1ULL << 20;
constexpr std::size_t max_reported = 20;

struct Field {
  char text[width];
  bool operator==(const Field &other) const {
    return std::memcmp(text, other.text, width) == 0;
  }
};

Field edited(float v) {
  Field field;
  rio::edit_f(field.text, width, fraction, v);
  return field;
}

// Right-justifies a number of length n, or gives asterisks.
Field laid_out(const char *number, std::size_t n) {
  Field field;
  if (n > width) {
    std::memset(field.text, '*', width);
    return field;
  }
  std::memset(field.text, ' ', width - n);
  std::memcpy(field.text + (width - n), number, n);
  return field;
}

// Counts the significant digits of a fixed-point number (no sign).
int significant_digits(const char *begin, const char *end) {
  const char *first = begin;
  while (first < end && (*first == '0' || *first == '.')) {
    ++first;
  }
  const char *last = end;
  while (last > first && (last[-1] == '0' || last[-1] == '.')) {
    --last;
  }
  int count = 0;
  for (const char *p = first; p < last; ++p) {
    count += *p != '.' ? 1 : 0;
  }
  return count;
}

enum class Kind { plain, padded };

// The field a correct F12.1 editor with a nine-significant-digit limit
// writes for the exact value u: the value rounded at the first fraction
// digit when that needs at most nine significant digits, else rounded to
// nine significant digits and padded with zeros.
Field correct_field(double u, Kind *kind) {
  char number[64];
  char *p = number;
  const double magnitude = std::fabs(u);
  if (u < 0) {
    *p++ = '-';
  }
  char *const digits = p;
  char *end = std::to_chars(p, number + sizeof number, magnitude,
                            std::chars_format::fixed, fraction)
                  .ptr;
  const int significant = significant_digits(digits, end);
  if (significant == 0) {
    // Shows zero: no sign.
    *kind = Kind::plain;
    return laid_out(digits, static_cast<std::size_t>(end - digits));
  }
  if (significant <= 9) {
    *kind = Kind::plain;
    return laid_out(number, static_cast<std::size_t>(end - number));
  }
  // "d.ddddddddeXX": nine digits and the exponent.
  *kind = Kind::padded;
  char nine[32];
  const char *nine_end = std::to_chars(nine, nine + sizeof nine, magnitude,
                                       std::chars_format::scientific, 8)
                             .ptr;
  int exponent = 0;
  const char *exponent_text = nine + 11; // after "d.dddddddde"
  if (*exponent_text == '+') {
    ++exponent_text;
  }
  std::from_chars(exponent_text, nine_end, exponent);
  // Subtle: more than nine significant digits at one fraction digit means
  // at least nine integer digits, so exponent >= 8.
  const int integer_digits = exponent + 1;
  for (int k = 0; k < integer_digits + fraction; ++k) {
    char c = '0';
    if (k == 0) {
      c = nine[0];
    } else if (k < 9) {
      c = nine[k + 1];
    }
    if (k == integer_digits) {
      *p++ = '.';
    }
    *p++ = c;
  }
  return laid_out(number, static_cast<std::size_t>(p - number));
}

// Exact decimal tie at the shown fraction digit, or (for a padded field) at
// the ninth significant digit. Subtle: |v| * 10 is exact in a double, and
// a padded value is an integer below 2^53, so fmod is exact.
bool exact_tie(double u, Kind kind) {
  const double magnitude = std::fabs(u);
  const double scaled = magnitude * 10.0;
  if (scaled - std::floor(scaled) == 0.5) {
    return true;
  }
  if (kind != Kind::padded) {
    return false;
  }
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  const double unit = std::pow(10.0, exponent - 8);
  return std::fmod(magnitude, unit) == unit / 2;
}

struct Mismatch {
  std::uint32_t bits;
  Field got;
  Field want;
};

struct Tally {
  std::uint64_t specials = 0;     // zero, infinity, NaN
  std::uint64_t beyond = 0;       // |v| >= 1e11: asterisks
  std::uint64_t plain = 0;        // compared with the rounded value
  std::uint64_t padded = 0;       // more than nine digits: padding form
  std::uint64_t ties = 0;         // exact ties: either neighbour
  std::uint64_t ties_to_zero = 0; // ... of which printed toward zero
  std::uint64_t mismatches = 0;
  std::vector<Mismatch> first; // lowest patterns first

  void add(const Tally &other) {
    specials += other.specials;
    beyond += other.beyond;
    plain += other.plain;
    padded += other.padded;
    ties += other.ties;
    ties_to_zero += other.ties_to_zero;
    mismatches += other.mismatches;
    first.insert(first.end(), other.first.begin(), other.first.end());
  }
};

Field special_field(std::uint32_t bits) {
  const bool negative = (bits & 0x80000000U) != 0;
  if ((bits & 0x7FFFFFFFU) == 0) {
    return laid_out("0.0", 3);
  }
  Field field;
  std::memset(field.text, ' ', width);
  const char *text = (bits & 0x007FFFFFU) == 0 ? "Inf" : "NaN";
  std::memcpy(field.text + (negative ? 1 : 0), text, 3);
  if (negative) {
    field.text[0] = '-';
  }
  return field;
}

void check_one(std::uint32_t bits, Tally &tally) {
  const float v = std::bit_cast<float>(bits);
  const Field got = edited(v);
  Field want;
  bool ok = false;
  if ((bits & 0x7FFFFFFFU) == 0 || !std::isfinite(v)) {
    ++tally.specials;
    want = special_field(bits);
    ok = got == want;
  } else if (std::fabs(v) >= 1e11F) {
    // At least twelve integer digits, a point and a fraction digit.
    ++tally.beyond;
    std::memset(want.text, '*', width);
    ok = got == want;
  } else {
    const double u = static_cast<double>(v);
    Kind kind = Kind::plain;
    want = correct_field(u, &kind);
    ok = got == want;
    if (exact_tie(u, kind)) {
      ++tally.ties;
      Kind ignored = Kind::plain;
      const Field down = correct_field(std::nextafter(u, 0.0), &ignored);
      const Field up = correct_field(
          std::nextafter(u, u < 0 ? -INFINITY : INFINITY), &ignored);
      ok = got == down || got == up;
      tally.ties_to_zero += got == down ? 1 : 0;
    } else if (kind == Kind::padded) {
      ++tally.padded;
    } else {
      ++tally.plain;
    }
  }
  if (!ok) {
    ++tally.mismatches;
    if (tally.first.size() < max_reported) {
      tally.first.push_back({bits, got, want});
    }
  }
}

TEST(FEditSweep, AllSinglePrecisionPatternsAsF12_1) {
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> next_block{0};
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&next_block, &tally = tallies[t]] {
      for (;;) {
        const std::uint64_t start = next_block.fetch_add(block_size);
        if (start >= pattern_count) {
          return;
        }
        for (std::uint64_t b = start; b < start + block_size; ++b) {
          check_one(static_cast<std::uint32_t>(b), tally);
        }
      }
    });
  }
  for (std::thread &worker : workers) {
    worker.join();
  }
  Tally total;
  for (const Tally &tally : tallies) {
    total.add(tally);
  }
  std::sort(
      total.first.begin(), total.first.end(),
      [](const Mismatch &a, const Mismatch &b) { return a.bits < b.bits; });

  std::printf("threads %u\n", threads);
  std::printf("zero/Inf/NaN %llu, beyond 1e11 %llu, rounded %llu, "
              "padded %llu, exact ties %llu (%llu toward zero), "
              "mismatches %llu\n",
              static_cast<unsigned long long>(total.specials),
              static_cast<unsigned long long>(total.beyond),
              static_cast<unsigned long long>(total.plain),
              static_cast<unsigned long long>(total.padded),
              static_cast<unsigned long long>(total.ties),
              static_cast<unsigned long long>(total.ties_to_zero),
              static_cast<unsigned long long>(total.mismatches));
  for (std::size_t k = 0; k < total.first.size() && k < max_reported; ++k) {
    const Mismatch &m = total.first[k];
    std::printf("0x%08X %.17g got \"%.12s\" want \"%.12s\"\n", m.bits,
                static_cast<double>(std::bit_cast<float>(m.bits)), m.got.text,
                m.want.text);
  }
  EXPECT_EQ(total.specials + total.beyond + total.plain + total.padded +
                total.ties,
            pattern_count);
  EXPECT_EQ(total.mismatches, 0U);
}

} // namespace
