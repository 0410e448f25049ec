// Tests of F and A editing of output fields.
#include "rio/edit/edit_output.h"
#include "rio/number/fixed_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char sentinel = '#';
constexpr int buffer_size = 128;

// Edits v as Fw.d into a buffer of sentinels and returns the field; fails
// the test when a byte beyond the field was touched.
std::string f_field(std::uint32_t bits, int w, int d) {
  char buffer[buffer_size];
  std::memset(buffer, sentinel, sizeof buffer);
  rio::edit_f(buffer, w, d, std::bit_cast<float>(bits));
  for (int k = w; k < buffer_size; ++k) {
    EXPECT_EQ(buffer[k], sentinel) << "byte " << k << " written, w=" << w;
  }
  return std::string(buffer, static_cast<std::size_t>(w));
}

std::string a_field(int w, std::string_view item) {
  char buffer[buffer_size + 8];
  std::memset(buffer, sentinel, sizeof buffer);
  rio::edit_a(buffer, w, item.data(), item.size());
  for (int k = w; k < static_cast<int>(sizeof buffer); ++k) {
    EXPECT_EQ(buffer[k], sentinel) << "byte " << k << " written, w=" << w;
  }
  return std::string(buffer, static_cast<std::size_t>(w));
}

struct FCase {
  std::uint32_t bits;
  int w;
  int d;
  const char *field;
};

void expect_cases(const std::vector<FCase> &cases) {
  for (const FCase &c : cases) {
    EXPECT_EQ(f_field(c.bits, c.w, c.d), c.field)
        << "bits 0x" << std::hex << c.bits << std::dec << " ("
        << std::bit_cast<float>(c.bits) << ") F" << c.w << "." << c.d;
  }
}

// The documented F12.1 table: single-precision value -> 12-byte field.
TEST(EditF, F12_1Table) {
  expect_cases({
      {0x3D4CCCCD, 12, 1, "         0.1"}, // 0.05
      {0x3E800000, 12, 1, "         0.2"}, // 0.25
      {0x3F400000, 12, 1, "         0.8"}, // 0.75
      {0x3FA00000, 12, 1, "         1.2"}, // 1.25
      {0xC0E80000, 12, 1, "        -7.2"}, // -7.25
      {0x42290000, 12, 1, "        42.3"}, // 42.25
      {0x422B0000, 12, 1, "        42.8"}, // 42.75
      {0x4640E500, 12, 1, "     12345.2"}, // 12345.25
      {0xBD23D70A, 12, 1, "         0.0"}, // -0.04
      {0xBD4CCCCD, 12, 1, "        -0.1"}, // -0.05
      {0xBF000000, 12, 1, "        -0.5"}, // -0.5
      {0x00000000, 12, 1, "         0.0"}, // +0
      {0x80000000, 12, 1, "         0.0"}, // -0
      {0x3A83126F, 12, 1, "         0.0"}, // 0.001
      {0x3EB33333, 12, 1, "         0.3"}, // 0.35
      {0x411F3333, 12, 1, "         9.9"}, // 9.95
      {0x4479FCCD, 12, 1, "      1000.0"}, // 999.95
      {0x4CEB79A3, 12, 1, " 123456792.0"}, // 123456789.0
      {0xCCEB79A3, 12, 1, "-123456792.0"}, // -123456789.0
      {0x4CBEBC20, 12, 1, " 100000000.0"}, // 99999999.95
      {0x4E932C06, 12, 1, "1234567940.0"}, // 1234567890.0
      {0x501502F9, 12, 1, "************"}, // 1.0E10
      {0xCE6E6B28, 12, 1, "************"}, // -1.0E9
      {0x00000001, 12, 1, "         0.0"}, // 1.4E-45
      {0x7F800000, 12, 1, "Inf         "}, {0xFF800000, 12, 1, "-Inf        "},
      {0x7FC00000, 12, 1, "NaN         "}, {0xFFC00000, 12, 1, "-NaN        "},
  });
}

// At most nine significant digits are produced; further integer digits
// print as zeros.
TEST(EditF, NineSignificantDigitLimit) {
  expect_cases({
      {0x4CEB79A3, 12, 1, " 123456792.0"}, // exactly 123456792
      {0x4CBEBC20, 12, 1, " 100000000.0"}, // 99999999.95 is 1e8
      {0x4E932C06, 12, 1, "1234567940.0"}, // 1234567936: 9 digits rounded
      {0x4EB2D05E, 12, 1, "1500000000.0"}, // 1.5e9 exactly
      {0x501502F9, 13, 1, "10000000000.0"},
      {0xCE6E6B28, 13, 1, "-1000000000.0"},
      {0xD01502F9, 14, 1, "-10000000000.0"},
      {0xD01502F9, 13, 1, "*************"},
      // FLT_MAX = 340282346638528859811704183484516925440: 340282347 and
      // thirty zeros.
      {0x7F7FFFFF, 50, 1, "         340282347000000000000000000000000000000.0"},
      {0x7F7FFFFF, 12, 1, "************"},
      // 12345.25 as F12.6: ten digits wanted, nine kept, then a zero.
      {0x4640E500, 13, 6, " 12345.250000"},
  });
}

TEST(EditF, Subnormals) {
  expect_cases({
      {0x00000001, 12, 1, "         0.0"}, // smallest
      {0x80000001, 12, 1, "         0.0"}, // no sign: shows zero
      {0x007FFFFF, 12, 1, "         0.0"}, // largest
      {0x807FFFFF, 5, 1, "  0.0"},
      // 1e-40 = 9.99994610111...e-41: 40 zeros after the point, then nine
      // digits rounded (999994610) and one padding zero.
      {0x000116C2, 60, 50,
       "        0.00000000000000000000000000000000000000009999946100"},
      {0x800116C2, 60, 50,
       "       -0.00000000000000000000000000000000000000009999946100"},
      // 2^-149 = 1.40129846432e-45: 44 zeros, then 140129846.
      {0x00000001, 60, 53,
       "     0.00000000000000000000000000000000000000000000140129846"},
  });
}

// An exact binary tie is rounded to even only where the scaling leaves it
// exact; .75 goes up either way.
TEST(EditF, Ties) {
  expect_cases({
      {0x3E800000, 12, 1, "         0.2"}, // 0.25
      {0x3FA00000, 12, 1, "         1.2"}, // 1.25
      {0xC0E80000, 12, 1, "        -7.2"}, // -7.25
      {0x4640E500, 12, 1, "     12345.2"}, // 12345.25
      {0x42290000, 12, 1, "        42.3"}, // 42.25
      {0x4904F8B4, 12, 1, "    544651.3"}, // 544651.25
      {0x3F400000, 12, 1, "         0.8"}, // 0.75
      {0x3FE00000, 12, 1, "         1.8"}, // 1.75
      {0x40300000, 12, 1, "         2.8"}, // 2.75
      {0xC0F80000, 12, 1, "        -7.8"}, // -7.75
      {0x422B0000, 12, 1, "        42.8"}, // 42.75
      {0x4640E700, 12, 1, "     12345.8"}, // 12345.75
      // Below 1 the scale is exactly 1: ties go to even.
      {0x3E000000, 5, 2, " 0.12"}, // 0.125
      {0x3EC00000, 5, 2, " 0.38"}, // 0.375
      {0xBE000000, 5, 2, "-0.12"}, // -0.125
      // No digit shown (t = 0) with g = 0: 0.5 stays 0, 0.75 becomes 1.
      {0x3F000000, 4, 0, "  0."},
      {0x3F400000, 4, 0, "  1."},
  });
}

// A carry out of the first digit lengthens the number.
TEST(EditF, CarryIntoNewDigit) {
  expect_cases({
      {0x411F5C29, 12, 1, "        10.0"}, // 9.96
      {0x3F75C28F, 12, 1, "         1.0"}, // 0.96
      {0x4479FCCD, 12, 1, "      1000.0"}, // 999.95001220703125
      {0x4479FCCD, 6, 1, "1000.0"},
      {0x4479FCCD, 5, 1, "*****"},
  });
}

// The repair after the digits are drawn looks at the remainder in single
// precision, so a remainder within about 5e-8 of the next digit counts as a
// carry. Where only one digit is drawn this can round up a value that lies
// just below the boundary:
//   0.0054999999701976776 as F12.3: g = -2, x = 0.54999999701976776, t = 1,
//   x + 0.05 = 0.59999999701976776, digit 5, remainder 0.99999997...,
//   single(9.9999997...) = 10: digit 6.
//   0.014999999664723873 as F12.2: x = 0.14999999664723873, g = -1, t = 1,
//   x + 0.05 -> digit 1, remainder 0.99999996647..., single(...) = 10.
TEST(EditF, NearCarryRepairRoundsUp) {
  expect_cases({
      {0x3BB43958, 12, 3, "       0.006"},
      {0x3C75C28F, 12, 2, "        0.02"},
      // The same values with room for more digits round correctly.
      {0x3BB43958, 12, 4, "      0.0055"},
      {0x3C75C28F, 12, 3, "       0.015"},
  });
}

TEST(EditF, OtherWidthsAndLayoutLimits) {
  expect_cases({
      // Zero: "0.", then "." only, then asterisks.
      {0x00000000, 12, 0, "          0."},
      {0x80000000, 12, 0, "          0."},
      {0x00000000, 3, 1, "0.0"},
      {0x00000000, 2, 1, ".0"},
      {0x80000000, 2, 1, ".0"},
      {0x00000000, 1, 1, "*"},
      {0x00000000, 1, 0, "."},
      {0x00000000, 4, 2, "0.00"},
      {0x00000000, 3, 2, ".00"},
      // F5.1
      {0x42290000, 5, 1, " 42.3"},
      {0xC0E80000, 5, 1, " -7.2"},
      {0xBD4CCCCD, 5, 1, " -0.1"},
      {0x4640E500, 5, 1, "*****"},
      // F3.1: the leading 0 goes first, then the whole field.
      {0x3D4CCCCD, 3, 1, "0.1"},
      {0xBD4CCCCD, 3, 1, "-.1"},
      {0xBD4CCCCD, 2, 1, "**"},
      {0x3D4CCCCD, 2, 1, ".1"},
      {0x3D4CCCCD, 1, 1, "*"},
      {0xC0E80000, 3, 1, "***"},
      {0x3FA00000, 3, 1, "1.2"},
      // F4.2
      {0x3E000000, 4, 2, "0.12"},
      {0xBE000000, 4, 2, "-.12"},
      {0x3FC00000, 4, 2, "1.50"},
      {0xC0200000, 4, 2, "****"},
      {0xBD23D70A, 4, 2, "-.04"}, // -0.039999999
      {0x3A83126F, 4, 2, "0.00"}, // 0.001
      {0xBA83126F, 4, 2, "0.00"}, // -0.001: shows zero, no sign
      // F12.0
      {0x42290000, 12, 0, "         42."},
      {0xC0E80000, 12, 0, "         -7."},
      {0x3D4CCCCD, 12, 0, "          0."}, // 0.05
      {0xBD4CCCCD, 12, 0, "          0."}, // -0.05 shows zero
      {0x4E932C06, 12, 0, " 1234567940."},
      // More fraction digits.
      {0x3EB33333, 12, 3, "       0.350"}, // 0.34999999
      {0x3EB33333, 12, 9, " 0.349999994"},
      {0x3A83126F, 12, 6, "    0.001000"},
      {0x3A83126F, 12, 9, " 0.001000000"},
      {0x3A83126F, 14, 11, " 0.00100000005"},
      // 0.001000000047497451: nine digits, then padding zeros.
      {0x3A83126F, 14, 12, "0.001000000050"},
      {0x3A83126F, 14, 13, ".0010000000500"},
  });
}

TEST(EditF, InfinityAndNaNInNarrowFields) {
  expect_cases({
      {0x7F800000, 3, 1, "Inf"},
      {0xFF800000, 3, 1, "***"},
      {0xFF800000, 4, 1, "-Inf"},
      {0x7FC00000, 2, 1, "**"},
      {0xFFC00000, 4, 1, "-NaN"},
      {0x7F800001, 5, 1, "NaN  "}, // signalling NaN
      {0xFFFFFFFF, 6, 2, "-NaN  "},
  });
}

TEST(FixedDigits, DigitsAndExponent) {
  struct Case {
    std::uint32_t bits;
    int d;
    const char *digits;
    int exponent;
  };
  const Case cases[] = {
      {0x3FA00000, 1, "12", 1},         // 1.25
      {0x42290000, 1, "423", 2},        // 42.25
      {0x3D4CCCCD, 1, "1", 0},          // 0.05
      {0x3D23D70A, 1, "", -1},          // 0.04
      {0x4E932C06, 1, "123456794", 10}, // 1234567936
      {0x3A83126F, 1, "", -2},          // 0.001
      {0x00000001, 1, "", -44},         // 2^-149
      {0x7F7FFFFF, 1, "340282347", 39}, // FLT_MAX
  };
  for (const Case &c : cases) {
    const rio::FixedDigits got =
        rio::fixed_digits(std::bit_cast<float>(c.bits), c.d);
    EXPECT_EQ(std::string(got.digits, static_cast<std::size_t>(got.count)),
              c.digits)
        << "bits 0x" << std::hex << c.bits;
    EXPECT_EQ(got.exponent, c.exponent) << "bits 0x" << std::hex << c.bits;
  }
}

TEST(EditA, WidthAgainstLength) {
  EXPECT_EQ(a_field(5, "ab"), "   ab");
  EXPECT_EQ(a_field(2, "ab"), "ab");
  EXPECT_EQ(a_field(2, "abcde"), "ab");
  EXPECT_EQ(a_field(1, " x"), " ");
  EXPECT_EQ(a_field(3, ""), "   ");
  EXPECT_EQ(a_field(0, "abc"), "");
}

TEST(EditA, A100WithA100ByteItem) {
  std::string item = "punkter.dat";
  item.resize(100, ' ');
  const std::string field = a_field(100, item);
  ASSERT_EQ(field.size(), 100U);
  EXPECT_EQ(field, item); // trailing blanks included
  EXPECT_EQ(a_field(104, item), "    " + item);
  EXPECT_EQ(a_field(9, item), "punkter.d");
}

// ---------------------------------------------------------------------------
// Property: away from exact ties, the field is the correctly rounded value
// (nine significant digits at most, then zeros) laid out by the F rules.

// Digits of the exact value u (0 < |u|), rounded to nine significant
// digits, and whether the exact value lies half-way at that digit.
struct NineDigits {
  std::string digits; // nine digits
  int exponent;       // u is about d.dddddddd * 10^exponent
  bool tie;
};

NineDigits nine_digits(double u) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(u),
                                 std::chars_format::scientific, 8)
                       .ptr;
  const std::string text(buffer, end);
  NineDigits result;
  result.digits = text.substr(0, 1) + text.substr(2, 8);
  result.exponent = std::stoi(text.substr(11));
  // The exact expansion (a float has at most 105 significant digits).
  char exact[200];
  const auto exact_end =
      std::to_chars(exact, exact + sizeof exact, std::fabs(u),
                    std::chars_format::scientific, 120)
          .ptr;
  const std::string_view rest(exact + 10, exact_end);
  result.tie = rest.size() > 1 && rest[0] == '5';
  for (std::size_t k = 1; result.tie && k < rest.size() && rest[k] != 'e';
       ++k) {
    result.tie = rest[k] == '0';
  }
  return result;
}

// The number as a correct Fw.d editor would write it, before the layout:
// "[-]ddd.ddd" (no digit before the point when |u| < 1 rounds to "0.").
std::string correct_number(double u, int d) {
  char buffer[128];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, u,
                                 std::chars_format::fixed, d)
                       .ptr;
  std::string text(buffer, end);
  if (d == 0) {
    text += '.';
  }
  const bool negative = text[0] == '-';
  const std::string magnitude = text.substr(negative ? 1 : 0);
  const std::size_t first = magnitude.find_first_not_of("0.");
  if (first == std::string::npos) {
    return magnitude; // shows zero: no sign
  }
  const std::size_t last = magnitude.find_last_not_of("0.");
  int significant = 0;
  for (std::size_t k = first; k <= last; ++k) {
    significant += magnitude[k] != '.' ? 1 : 0;
  }
  if (significant <= 9) {
    return text;
  }
  // More than nine significant digits: nine rounded ones, then zeros.
  const NineDigits nine = nine_digits(u);
  std::string all;
  std::string integer = "0";
  if (nine.exponent >= 0) {
    all = nine.digits;
    all.resize(static_cast<std::size_t>(nine.exponent + 1 + d), '0');
    integer = all.substr(0, static_cast<std::size_t>(nine.exponent + 1));
    all = all.substr(static_cast<std::size_t>(nine.exponent + 1));
  } else {
    all = std::string(static_cast<std::size_t>(-nine.exponent - 1), '0') +
          nine.digits;
    all.resize(static_cast<std::size_t>(d), '0');
  }
  return (negative ? "-" : "") + integer + "." + all;
}

std::string laid_out(std::string number, int w, int d) {
  const int s = number[0] == '-' ? 1 : 0;
  if (number.compare(static_cast<std::size_t>(s), 2, "0.") == 0 &&
      w - s - d - 1 <= 0) {
    number.erase(static_cast<std::size_t>(s), 1);
  }
  if (static_cast<int>(number.size()) > w) {
    return std::string(static_cast<std::size_t>(w), '*');
  }
  return std::string(static_cast<std::size_t>(w) - number.size(), ' ') + number;
}

// Exact decimal tie at the d-th fraction digit, or at the ninth significant
// digit when more are shown. Subtle: |v| * 10^d is exact in a double for
// d <= 9 (24 + 21 + 9 bits at most).
bool exact_tie(float v, int d) {
  const double u = static_cast<double>(v);
  const double scaled = std::fabs(u) * std::pow(10.0, d);
  if (scaled - std::floor(scaled) == 0.5) {
    return true;
  }
  return nine_digits(u).tie;
}

// Checks one finite nonzero value; returns the accepted fields on mismatch.
::testing::AssertionResult field_is_correct(float v, int w, int d) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const std::string got = f_field(bits, w, d);
  const double u = static_cast<double>(v);
  std::string want = laid_out(correct_number(u, d), w, d);
  if (got == want) {
    return ::testing::AssertionSuccess();
  }
  if (exact_tie(v, d)) {
    // Either neighbour is acceptable for an exact tie.
    const double toward_zero = std::nextafter(u, 0.0);
    const double away = std::nextafter(u, u < 0 ? -INFINITY : INFINITY);
    if (got == laid_out(correct_number(toward_zero, d), w, d) ||
        got == laid_out(correct_number(away, d), w, d)) {
      return ::testing::AssertionSuccess();
    }
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", bits);
  return ::testing::AssertionFailure()
         << hex << " F" << w << "." << d << ": got \"" << got << "\", want \""
         << want << "\"";
}

// splitmix64: a small deterministic generator.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

bool finite_nonzero(float v) { return std::isfinite(v) && v != 0.0F; }

constexpr int max_reported = 10;

void check_sample(int w, int d, const std::vector<float> &values) {
  int failures = 0;
  for (const float v : values) {
    if (!finite_nonzero(v)) {
      continue;
    }
    const ::testing::AssertionResult ok = field_is_correct(v, w, d);
    if (!ok) {
      ++failures;
      if (failures <= max_reported) {
        ADD_FAILURE() << ok.message();
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << values.size() << " values";
}

std::vector<float> random_bit_patterns(std::uint64_t seed, int count) {
  Random random{seed};
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    values.push_back(
        std::bit_cast<float>(static_cast<std::uint32_t>(random.next())));
  }
  return values;
}

// Log-uniform magnitudes in [low, high), both signs: uniform over the bit
// patterns in between.
std::vector<float> random_in_range(std::uint64_t seed, float low, float high,
                                   int count) {
  Random random{seed};
  const std::uint32_t first = std::bit_cast<std::uint32_t>(low);
  const std::uint32_t span = std::bit_cast<std::uint32_t>(high) - first;
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const std::uint64_t r = random.next();
    std::uint32_t bits = first + static_cast<std::uint32_t>((r >> 1) % span);
    if ((r & 1U) != 0) {
      bits |= 0x80000000U;
    }
    values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

// Singles nearest to (k + 1/2) * 10^-d and their neighbours a few units in
// the last place away, k log-uniform below 10^digits.
std::vector<float> near_rounding_boundaries(std::uint64_t seed, int d,
                                            int digits, int count) {
  Random random{seed};
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(count) * 7);
  for (int k = 0; k < count; ++k) {
    const double whole = std::floor(std::pow(10.0, random.unit() * digits));
    const double boundary = (whole + 0.5) / std::pow(10.0, d);
    const float nearest =
        static_cast<float>((random.next() & 1U) != 0 ? -boundary : boundary);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(nearest);
    for (std::uint32_t step = 0; step <= 6; ++step) {
      values.push_back(std::bit_cast<float>(bits + step - 3));
    }
  }
  return values;
}

TEST(EditFProperty, F12_1RandomBitPatterns) {
  check_sample(12, 1, random_bit_patterns(1, 1000000));
}

TEST(EditFProperty, F12_1RandomValues) {
  check_sample(12, 1, random_in_range(2, 1e-3F, 1e9F, 1000000));
  check_sample(12, 1, random_in_range(3, 1e9F, 1e10F, 50000));
}

TEST(EditFProperty, F12_1NearRoundingBoundaries) {
  check_sample(12, 1, near_rounding_boundaries(4, 1, 9, 100000));
}

// With two or more fraction digits a few values just below a rounding
// boundary round up (see EditF.NearCarryRepairRoundsUp), so only random
// values are sampled there.
TEST(EditFProperty, OtherFormats) {
  check_sample(12, 0, random_in_range(5, 1e-3F, 1e11F, 100000));
  check_sample(12, 0, near_rounding_boundaries(6, 0, 9, 10000));
  check_sample(12, 3, random_in_range(7, 1e-5F, 1e9F, 100000));
  check_sample(20, 9, random_in_range(9, 1e-12F, 1e10F, 100000));
  check_sample(6, 2, random_in_range(10, 1e-4F, 1e4F, 100000));
}

} // namespace
