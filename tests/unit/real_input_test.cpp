// Unit tests of the real conversion of free-format input: scanning of the
// text and conversion to the bits of an IEEE single.
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "exact_reference.h"
#include "plain_real_reference.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"

namespace {

using rio::RealOutcome;
using rio::RealScanError;

// What reading a real value text gives: a scan error, or the conversion.
struct Read {
  RealScanError error{RealScanError::none};
  std::size_t error_index{0};
  RealOutcome outcome{RealOutcome::stored};
  std::uint32_t bits{0};
};

Read read_real(const std::string &text) {
  const rio::RealScan scan = rio::scan_real(text.data(), text.size());
  Read read;
  read.error = scan.error;
  read.error_index = scan.error_index;
  if (scan.error == RealScanError::none) {
    const rio::RealResult result = rio::convert_real(scan);
    read.outcome = result.outcome;
    read.bits = result.bits;
  }
  return read;
}

struct BitsCase {
  const char *text;
  std::uint32_t bits;
};

// The text for a failure message, cut when long. Subtle: cut in place;
// g++ 12 with link-time optimisation takes the concatenation of a cut copy
// for a read past a short string's inline buffer.
std::string shown(const std::string &text) {
  std::string out = text;
  if (out.size() >= 80) {
    out.resize(80);
    out += "...";
  }
  return out;
}

void expect_stored(const BitsCase &c) {
  SCOPED_TRACE(shown(c.text));
  const Read read = read_real(c.text);
  ASSERT_EQ(read.error, RealScanError::none);
  ASSERT_EQ(read.outcome, RealOutcome::stored);
  EXPECT_EQ(read.bits, c.bits) << std::hex << read.bits;
}

void expect_out_of_range(const std::string &text) {
  SCOPED_TRACE(shown(text));
  const Read read = read_real(text);
  ASSERT_EQ(read.error, RealScanError::none);
  EXPECT_EQ(read.outcome, RealOutcome::out_of_range);
}

TEST(RealInput, ConvertsOrdinaryValues) {
  const BitsCase cases[] = {
      {"1.5", 0x3FC00000},       {"-.5", 0xBF000000},
      {"5.", 0x40A00000},        {"5", 0x40A00000},
      {"+5.000", 0x40A00000},    {"500.0", 0x43FA0000},
      {"2.5", 0x40200000},       {"0.1", 0x3DCCCCCD},
      {"-0.1", 0xBDCCCCCD},      {"575123.45", 0x490C6937},
      {"6223456.7", 0x4ABDECC1}, {"1E38", 0x7E967699},
      {"1E33", 0x76453719},      {"1E-33", 0x08A6274C},
      {"1.5-3", 0x3AC49BA6},     {"15E-4", 0x3AC49BA6},
      {"0.0015", 0x3AC49BA6},    {".15D-2", 0x3AC49BA6},
      {"1E-38", 0x006CE3EE},     {"9.999999999E-39", 0x006CE3EE},
  };
  for (const auto &c : cases) {
    expect_stored(c);
  }
}

TEST(RealInput, AcceptsEveryExponentSpelling) {
  // 1500.0 in single precision.
  constexpr std::uint32_t fifteen_hundred = 0x44BB8000;
  const char *const texts[] = {
      "1.5E3",  "1.5e+3",   "1.5D3",   "1.5q3",    "1.5+3",    "15+2",
      "1.5Q3",  "1.5d+3",   "1.5E03",  "1.5E+003", "1500",     "1500.",
      "+1500.", "0001.5e3", "1.5E0+3", ".15E4",    "15000E-1", "1.5e0003",
  };
  for (const char *text : texts) {
    expect_stored({text, fifteen_hundred});
  }
}

TEST(RealInput, ExponentWithoutDigitsCountsZero) {
  for (const char *text :
       {"1.5E", "1.5E+", "1.5-", "1.5e-", "1.5D0", "1.5q", "1.5E000", "1.5+"}) {
    expect_stored({text, 0x3FC00000});
  }
}

TEST(RealInput, NoSignificantDigitIsPositiveZero) {
  for (const char *text :
       {"E5", ".", "+", "-", "-0.0", "", "0", "-0", "0.0", "-.E3", "000.000E-7",
        "-0E999", "-0D4968", "--", ".-5", "-E-5", "0.0000000000000"}) {
    expect_stored({text, 0x00000000});
  }
}

TEST(RealInput, ConvertsSpecialSpellings) {
  const BitsCase cases[] = {
      {"INF", 0x7F800000},   {"inf", 0x7F800000},   {"+Inf", 0x7F800000},
      {"0iNf", 0x7F800000},  {"-INF", 0xFF800000},  {"+-inf", 0xFF800000},
      {"NaN", 0x7FFFFFFF},   {"NAN", 0x7FFFFFFF},   {"-nan", 0xFFFFFFFF},
      {"-+nAn", 0xFFFFFFFF}, {"-0NAN", 0xFFFFFFFF},
  };
  for (const auto &c : cases) {
    expect_stored(c);
  }
}

TEST(RealInput, LimitsOfTheSingleRange) {
  const BitsCase cases[] = {
      // Largest single; the threshold is halfway to 2^128.
      {"3.4028235E38", 0x7F7FFFFF},
      {"-3.4028235E38", 0xFF7FFFFF},
      {"3.40282356E38", 0x7F7FFFFF},
      {"0.34028235E39", 0x7F7FFFFF},
      // Smallest normal single.
      {"1.17549435E-38", 0x00800000},
      // Subnormals.
      {"1E-40", 0x000116C2},
      {"2E-45", 0x00000001},
      {"-2E-45", 0x80000001},
      {"0.2E-44", 0x00000001},
      {"1.5E-45", 0x00000001},
      {"-1.5E-45", 0x80000001},
      {"1.401299E-45", 0x00000001},
      {"1.40129846E-45", 0x00000001},
      // At or below the underflow threshold (just under 2^-149): +0.0, even
      // where the nearest single would be 2^-149, and whatever the sign.
      {"1.40129845E-45", 0x00000000},
      {"1.401298E-45", 0x00000000},
      {"1.4E-45", 0x00000000},
      {"1E-45", 0x00000000},
      {"-1E-45", 0x00000000},
      {"0.1E-44", 0x00000000},
      // E = -45: always below the threshold.
      {"0.9999999999E-45", 0x00000000},
      {"0.1234567891E-45", 0x00000000},
      // E < -45: underflow before any arithmetic.
      {"1E-46", 0x00000000},
      {"1E-47", 0x00000000},
      {"-1E-50", 0x00000000},
      {"1E-4968", 0x00000000},
  };
  for (const auto &c : cases) {
    expect_stored(c);
  }
  for (const char *text :
       {"3.4028236E38", "-3.4028236E38", "3.402823568E38", "1E39", "-1E39",
        "0.1E40", "0.9999999999E39", "1E4968",
        "99999999999999999999999999999999999999999",
        "340282357000000000000000000000000000000"}) {
    expect_out_of_range(text);
  }
}

TEST(RealInput, KeepsOnlyTenDigitsWithoutRounding) {
  const BitsCase cases[] = {
      // Converted as 12345678900000.
      {"12345678901234", 0x5533A73D},
      {"12345678900000", 0x5533A73D},
      // 16777217 is a tie between two singles and goes to the even one; the
      // eleventh digit that would tip it upwards is dropped.
      {"16777217", 0x4B800000},
      {"16777217.001", 0x4B800000},
      {"16777217.01", 0x4B800001},
      {"16777219", 0x4B800002},
      // 16777218.99 after the cut; rounding the eleventh digit instead would
      // give the tie 16777219 and then 16777220.
      {"16777218.995", 0x4B800001},
      // Ten digits 1999999999, then all the nines beyond them are dropped.
      {"1.99999999999999999999", 0x40000000},
      // "05" beyond the tenth digit is dropped: 1.0.
      {"10000000000.5E-10", 0x3F800000},
  };
  for (const auto &c : cases) {
    expect_stored(c);
  }
}

struct ErrorCase {
  const char *text;
  RealScanError error;
  std::size_t error_index;
};

TEST(RealInput, ReportsScanErrors) {
  constexpr auto invalid = RealScanError::invalid_character;
  constexpr auto too_large = RealScanError::exponent_too_large;
  const ErrorCase cases[] = {
      {"INFINITY", invalid, 0},    {"IN", invalid, 0},
      {"I", invalid, 0},           {"NA", invalid, 0},
      {"NAN0", invalid, 0},        {"INF ", invalid, 0},
      {"-INFX", invalid, 1},       {"1INF", invalid, 1},
      {".INF", invalid, 1},        {"1.5E+-3", invalid, 5},
      {"1.2.3", invalid, 3},       {"1..2", invalid, 2},
      {"-.5.", invalid, 3},        {"x", invalid, 0},
      {"1x", invalid, 1},          {"1EE5", invalid, 2},
      {"1E5E", invalid, 3},        {"1E5.", invalid, 3},
      {"1E5+", invalid, 3},        {"1+5-", invalid, 3},
      {"1E05+3", invalid, 4},      {"1E+0+3", invalid, 4},
      {"1.5E3D", invalid, 5},      {"E.5", invalid, 1},
      {"1.5 ", invalid, 3},        {" 1", invalid, 0},
      {"1,5", invalid, 1},         {"'1.5'", invalid, 0},
      {"0x1p3", invalid, 1},       {"1F3", invalid, 1},
      {"1E5x", invalid, 3},        {"\xB5", invalid, 0},
      {"1.5\xE6", invalid, 3},     {"1E4969", too_large, 5},
      {"1E4969x", too_large, 5},   {"1E4969.", too_large, 5},
      {"-1E-4969", too_large, 7},  {"1E49680", too_large, 6},
      {"1D99999", too_large, 5},   {"1.5+5000", too_large, 7},
      {"E00004969", too_large, 8}, {"-.e-9999", too_large, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = read_real(c.text);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.error_index, c.error_index);
  }
}

struct ScanCase {
  const char *text;
  std::uint64_t digits;
  int digit_count;
  std::int32_t exponent;
  bool negative;
};

TEST(RealInput, ScansDigitsAndDecimalExponent) {
  const ScanCase cases[] = {
      {"1.5E3", 15, 2, 4, false},
      {"0.001", 1, 1, -2, false},
      {"15+2", 15, 2, 4, false},
      {"-.5", 5, 1, 0, true},
      {"12345678901234", 1234567890, 10, 14, false},
      {"100", 100, 3, 3, false},
      {"10.05", 1005, 4, 2, false},
      {"00.0031", 31, 2, -2, false},
      {"0.000123456789012", 1234567890, 10, -3, false},
      {"-0012.50", 1250, 4, 2, true},
      {"1.5D-3", 15, 2, -2, false},
      {"1E0+5", 1, 1, 6, false},
      {"1E00-3", 1, 1, -2, false},
      {".5E", 5, 1, 0, false},
      {"9999999999999.9", 9999999999, 10, 13, false},
      {"--+7.", 7, 1, 1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const rio::RealScan scan =
        rio::scan_real(c.text, std::char_traits<char>::length(c.text));
    ASSERT_EQ(scan.error, RealScanError::none);
    EXPECT_EQ(scan.digits, c.digits);
    EXPECT_EQ(scan.digit_count, c.digit_count);
    EXPECT_EQ(scan.exponent, c.exponent);
    EXPECT_EQ(scan.negative, c.negative);
    EXPECT_EQ(scan.special, rio::RealSpecial::none);
  }
  for (const char *text : {"E5", ".", "", "-0.0", "+"}) {
    SCOPED_TRACE(text);
    const rio::RealScan scan =
        rio::scan_real(text, std::char_traits<char>::length(text));
    ASSERT_EQ(scan.error, RealScanError::none);
    EXPECT_EQ(scan.digit_count, 0);
  }
}

TEST(RealInput, ConvertsOnlyTheGivenLength) {
  const char text[] = "1.5E3x";
  const rio::RealScan scan = rio::scan_real(text, 5);
  ASSERT_EQ(scan.error, RealScanError::none);
  EXPECT_EQ(rio::convert_real(scan).bits, 0x44BB8000U);
  const char special[] = "INFINITY";
  const rio::RealScan inf = rio::scan_real(special, 3);
  ASSERT_EQ(inf.error, RealScanError::none);
  EXPECT_EQ(rio::convert_real(inf).bits, 0x7F800000U);
}

TEST(RealInput, ConvertsTextsOfAnyLength) {
  const std::string five_thousand(5000, '0');
  const std::string two_million(2000000, '0');

  // 10^5000 * 10^-4967 (E = 5001 - 4967 = 34): the same value as 1E33.
  expect_stored({("1" + five_thousand + "E-4967").c_str(), 0x76453719});
  // E = -5000 + 4968 = -32: 0.1E-32, the same value as 1E-33.
  expect_stored({("0." + five_thousand + "1E4968").c_str(), 0x08A6274C});
  // 100 zeros after the point, then the exponent brings E back to 0.
  expect_stored({("0." + std::string(100, '0') + "1E100").c_str(), 0x3DCCCCCD});
  // Far beyond any exponent value that could bring E back into range.
  expect_out_of_range("1" + two_million + "E-4968");
  expect_out_of_range(std::string(1000000, '9'));
  expect_stored({("0." + two_million + "1E4968").c_str(), 0x00000000});
  expect_stored({("-0." + two_million + "1").c_str(), 0x00000000});
  // A million fraction digits after 1.: ten kept, 1.999999999 -> 2.0.
  expect_stored({("1." + std::string(1000000, '9')).c_str(), 0x40000000});
  // Only zeros, however many.
  expect_stored({(two_million + "." + two_million).c_str(), 0x00000000});

  const Read late_error = read_real("1" + two_million + "x");
  EXPECT_EQ(late_error.error, RealScanError::invalid_character);
  EXPECT_EQ(late_error.error_index, 2000001U);
}

// A value longer than 4 GiB, fed in pieces as a long record comes: the
// position of the invalid character counts every byte before it, on a build
// with 32-bit addresses too.
TEST(RealInput, PositionPastFourGiB) {
  constexpr std::uint64_t four_gib = std::uint64_t{1} << 32;
  constexpr std::uint64_t piece_size = std::uint64_t{1} << 20;
  const std::string zeros(piece_size, '0');
  rio::RealScanner scanner;
  scanner.feed("1", 1);
  for (std::uint64_t fed = 0; fed < four_gib; fed += piece_size) {
    scanner.feed(zeros.data(), zeros.size());
  }
  scanner.feed("x", 1);
  const rio::RealScan scan = scanner.finish();
  EXPECT_EQ(scan.error, RealScanError::invalid_character);
  EXPECT_EQ(scan.error_index, four_gib + 1);
  EXPECT_EQ(scan.error_character, 'x');
}

// ---------------------------------------------------------------------------
// Cross-check 1: an independent, deliberately plain re-statement of the same
// steps (plain_real_reference.h), compared on a large deterministic sample
// of texts, valid and invalid.

using pv_test::plain_read_real;
using pv_test::Reference;

// A deterministic source of choices (the raw engine output is fixed by the
// standard; distributions are not, so none is used).
class Choices {
public:
  explicit Choices(std::uint64_t seed) : engine_(seed) {}
  // 0 .. n-1
  int below(int n) { return static_cast<int>(engine_() % std::uint64_t(n)); }
  // lo .. hi
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  char digit() { return static_cast<char>('0' + below(10)); }
  char nonzero_digit() { return static_cast<char>('1' + below(9)); }
  template <class T, std::size_t N> const T &one_of(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

private:
  std::mt19937_64 engine_;
};

// A text built around a chosen decimal exponent E, with random signs, zeros,
// digit strings (up to well beyond ten digits), point and exponent spelling;
// some of the texts are then damaged on purpose.
std::string random_real_text(Choices &choose) {
  const int kind = choose.below(100);
  if (kind < 2) {
    const char *const specials[] = {"INF", "inf",      "NaN",  "nan",
                                    "In",  "INFINITY", "nAnA", "iNf"};
    const char *const prefixes[] = {"", "-", "+", "0", "-0", "1"};
    return std::string(choose.one_of(prefixes)) + choose.one_of(specials);
  }
  const char *const signs[] = {"", "", "", "+", "-", "-", "--", "+-", "-+0"};
  std::string text = choose.one_of(signs);
  text.append(static_cast<std::size_t>(choose.below(3)), '0');

  std::string integer;
  const int integer_length = choose.below(4) == 0 ? 0 : choose.between(1, 16);
  for (int n = 0; n < integer_length; ++n) {
    integer += choose.digit();
  }
  const bool point = choose.below(3) != 0 || integer.empty();
  std::string fraction;
  if (point) {
    fraction.append(static_cast<std::size_t>(
                        choose.below(4) == 0 ? choose.between(0, 12) : 0),
                    '0');
    const int fraction_length = choose.between(0, 14);
    for (int n = 0; n < fraction_length; ++n) {
      fraction += choose.digit();
    }
  }
  text += integer;
  if (point) {
    text += '.';
    text += fraction;
  }

  // The E the digits alone give.
  const std::size_t first_nonzero = integer.find_first_not_of('0');
  int base = 0;
  if (first_nonzero != std::string::npos) {
    base = static_cast<int>(integer.size() - first_nonzero);
  } else {
    const std::size_t fraction_nonzero = fraction.find_first_not_of('0');
    base = fraction_nonzero == std::string::npos
               ? 0
               : -static_cast<int>(fraction_nonzero);
  }
  const int target = choose.between(-52, 46);
  const int value = target - base;
  const int spelling = choose.below(6);
  if (spelling != 0 || value != 0) {
    const char *const letters[] = {"E", "e", "D", "d", "Q", "q", ""};
    std::string exponent = choose.one_of(letters);
    if (value < 0) {
      exponent += '-';
    } else if (exponent.empty() || choose.below(2) == 0) {
      exponent += '+';
    }
    exponent.append(static_cast<std::size_t>(choose.below(3)), '0');
    if (value != 0 || choose.below(2) == 0) {
      exponent += std::to_string(value < 0 ? -value : value);
    }
    text += exponent;
  }

  if (choose.below(10) == 0) {
    const char damage[] = {'x', '.', '+', '-', 'E', '0', 'I', 'N', ' ', '9'};
    const auto at = static_cast<std::size_t>(
        choose.below(static_cast<int>(text.size()) + 1));
    text.insert(at, 1, choose.one_of(damage));
  }
  return text;
}

TEST(RealInput, AgreesWithAPlainRestatementOfTheSteps) {
  Choices choose(20240611);
  constexpr int samples = 60000;
  int stored_nonzero = 0;
  int out_of_range = 0;
  int errors = 0;
  int subnormal = 0;
  for (int n = 0; n < samples; ++n) {
    const std::string text = random_real_text(choose);
    const Read read = read_real(text);
    const Reference want = plain_read_real(text);
    ASSERT_EQ(read.error, want.error) << text;
    if (want.error != RealScanError::none) {
      ASSERT_EQ(read.error_index, want.error_index) << text;
      ++errors;
      continue;
    }
    ASSERT_EQ(read.outcome == RealOutcome::out_of_range, want.out_of_range)
        << text;
    if (want.out_of_range) {
      ++out_of_range;
      continue;
    }
    ASSERT_EQ(read.bits, want.bits) << text;
    if ((want.bits & 0x7FFFFFFFU) != 0) {
      ++stored_nonzero;
    }
    if ((want.bits & 0x7F800000U) == 0 && (want.bits & 0x007FFFFFU) != 0) {
      ++subnormal;
    }
  }
  // The sample reaches every kind of outcome in quantity.
  EXPECT_GT(stored_nonzero, samples / 2);
  EXPECT_GT(out_of_range, samples / 50);
  EXPECT_GT(errors, samples / 50);
  EXPECT_GT(subnormal, samples / 100);
}

// ---------------------------------------------------------------------------
// Cross-check 2: texts of at most ten significant digits against the
// correctly rounded single of their exact value, found with big integers
// (exact_reference.h).

using pv_test::exact_single;
using pv_test::ExactSingle;

TEST(RealInput, ExactValuesFarFromEdgesRoundCorrectly) {
  // The exact computation itself, on known values.
  EXPECT_EQ(exact_single(1, -1).bits, 0x3DCCCCCDU);
  EXPECT_EQ(exact_single(57512345, -2).bits, 0x490C6937U);
  EXPECT_EQ(exact_single(1, -40).bits, 0x000116C2U);
  EXPECT_EQ(exact_single(34028235, 31).bits, 0x7F7FFFFFU);
  EXPECT_TRUE(exact_single(34028236, 31).out_of_range);
  EXPECT_TRUE(exact_single(16777217, 0).near_edge);

  Choices choose(7);
  constexpr int samples = 20000;
  int compared = 0;
  int zero = 0;
  int out_of_range = 0;
  for (int n = 0; n < samples; ++n) {
    // c with 1..10 digits, then a decimal exponent E from -47 to 41.
    const int count = choose.between(1, 10);
    std::string digits(1, choose.nonzero_digit());
    for (int d = 1; d < count; ++d) {
      digits += choose.digit();
    }
    const std::uint64_t c = std::stoull(digits);
    const int e = choose.between(-47, 41);
    const int p = e - count; // value = c * 10^p

    // Spell it with the point after `before` digits (and extra zeros after
    // the point when it leads), and the exponent that makes up the rest.
    const int before = choose.between(0, count);
    const int zeros = before == 0 ? choose.between(0, 3) : 0;
    const int exponent = p + (count - before) + zeros;
    const bool negative = choose.below(2) == 0;
    std::string text = negative ? "-" : "";
    text += digits.substr(0, static_cast<std::size_t>(before));
    if (before < count || choose.below(2) == 0) {
      text += '.';
      text.append(static_cast<std::size_t>(zeros), '0');
      text += digits.substr(static_cast<std::size_t>(before));
    }
    if (exponent != 0) {
      const char *const letters[] = {"E", "e", "D", "Q", ""};
      text += choose.one_of(letters);
      text += exponent < 0 ? "-" : "+";
      text += std::to_string(exponent < 0 ? -exponent : exponent);
    }

    const ExactSingle want = exact_single(c, p);
    if (want.near_edge) {
      continue;
    }
    ++compared;
    const Read read = read_real(text);
    ASSERT_EQ(read.error, RealScanError::none) << text;
    ASSERT_EQ(read.outcome == RealOutcome::out_of_range, want.out_of_range)
        << text;
    if (want.out_of_range) {
      ++out_of_range;
      continue;
    }
    const std::uint32_t bits =
        want.bits == 0 ? 0U : want.bits | (negative ? 0x80000000U : 0U);
    ASSERT_EQ(read.bits, bits) << text;
    if (bits == 0) {
      ++zero;
    }
  }
  // Nearly every sample is far from an edge, and every range is reached.
  EXPECT_GT(compared, samples * 99 / 100);
  EXPECT_GT(zero, samples / 100);
  EXPECT_GT(out_of_range, samples / 100);
}

} // namespace

namespace {

// A text scanned in parts gives exactly what the whole text gives, the error
// and its character included, wherever the parts are cut.
void expect_same_in_parts(const std::string &text, std::mt19937 &random) {
  SCOPED_TRACE(shown(text));
  const rio::RealScan whole = rio::scan_real(text.data(), text.size());
  for (int trial = 0; trial < 4; ++trial) {
    rio::RealScanner scanner;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t part = std::uniform_int_distribution<std::size_t>{
          0, text.size() - at}(random);
      scanner.feed(text.data() + at, part);
      at += part;
    }
    const rio::RealScan parts = scanner.finish();
    EXPECT_EQ(parts.digits, whole.digits);
    EXPECT_EQ(parts.digit_count, whole.digit_count);
    EXPECT_EQ(parts.exponent, whole.exponent);
    EXPECT_EQ(parts.negative, whole.negative);
    EXPECT_EQ(parts.special, whole.special);
    EXPECT_EQ(parts.error, whole.error);
    EXPECT_EQ(parts.error_index, whole.error_index);
    EXPECT_EQ(parts.error_character, whole.error_character);
  }
}

TEST(RealInput, ScansATextInPartsAsAWhole) {
  std::mt19937 random{20261213};
  for (const char *text : {"1.5E3", "00.0031", "-0012.50", "1E0+5", "1E05+3",
                           "1.5-3", "inf", "-NaN", "INFINITY", "IN", "1E4969x",
                           ".E5", "1.2.3", "12345678901234"}) {
    expect_same_in_parts(text, random);
  }
  // Texts made of the bytes that matter to the state table.
  const std::string alphabet = "0000011239+-..eEdDqQiInNfFaA x";
  for (int n = 0; n < 20000; ++n) {
    std::string text(std::uniform_int_distribution<std::size_t>{0, 12}(random),
                     ' ');
    for (char &c : text) {
      c = alphabet[std::uniform_int_distribution<std::size_t>{
          0, alphabet.size() - 1}(random)];
    }
    expect_same_in_parts(text, random);
  }
  // Runs far longer than any part.
  expect_same_in_parts(std::string(30000, '0') + "12" +
                           std::string(20000, '0') + ".5E-4" +
                           std::string(9000, '0') + "1",
                       random);
  expect_same_in_parts("." + std::string(150000, '0') + "1E4968", random);
}

} // namespace
