// The double nearest a real's text: hand-picked spellings, then random
// texts cut into parts anywhere, against std::from_chars (correctly rounded
// by the standard) of the same value written plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "rio/list/value_conversion.h"
#include "rio/number/exact_real.h"

namespace {

std::uint64_t bits_of(double d) { return std::bit_cast<std::uint64_t>(d); }

// The value of a plain spelling ("-12.5e3", "inf").
double plain_value(const std::string &plain) {
  if (plain == "inf" || plain == "-inf") {
    return plain[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  double value = 0.0;
  const std::from_chars_result r =
      std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the doubles: an overflow when the exponent is positive.
    const bool negative = plain[0] == '-';
    const std::size_t e = plain.find_first_of("eE");
    const bool overflow = e != std::string::npos && plain[e + 1] != '-';
    return overflow ? (negative ? -HUGE_VAL : HUGE_VAL)
                    : (negative ? -0.0 : 0.0);
  }
  return value;
}

double exact(const std::string &text) {
  return rio::exact_real(text.data(), text.size());
}

struct Spelling {
  const char *text;
  const char *plain; // the same value as strtod reads it
};

constexpr Spelling spellings[] = {
    {"1.5D3", "1500"},
    {"1.5d3", "1500"},
    {"1.5Q3", "1500"},
    {"+575123.45", "575123.45"},
    {"6222875.25", "6222875.25"},
    {"12345678.901", "12345678.901"},
    {"575123.4500000000000000000001", "575123.4500000000000000000001"},
    {"-.5-3", "-0.5e-3"},
    {"15+2", "1500"},
    {"1.-2", "0.01"},
    {"1E0+5", "1e5"},
    {"00.0031", "0.0031"},
    {"-0012.50", "-12.5"},
    {"--1", "-1"},
    {"+-+2.5", "-2.5"},
    {".", "0"},
    {"E5", "0"},
    {"0.000E7", "0"},
    {"1E400", "inf"},
    {"-1E400", "-inf"},
    {"1E-400", "0"},
    {"4.9406564584124654E-324", "4.9406564584124654E-324"},
    {"2.4703282292062328E-324", "2.4703282292062328E-324"},
    {"1.7976931348623158E308", "1.7976931348623158E308"},
    {"inf", "inf"},
    {"-INF", "-inf"},
};

TEST(ExactReal, GivesTheNearestDoubleForEverySpelling) {
  for (const Spelling &s : spellings) {
    EXPECT_EQ(bits_of(exact(s.text)), bits_of(plain_value(s.plain))) << s.text;
  }
  EXPECT_TRUE(std::signbit(exact("-0.0")));
  EXPECT_TRUE(std::isnan(exact("NaN")));
}

// A halfway case decided by the 900th digit, past the digits kept: the
// nonzero digit beyond them still rounds up.
TEST(ExactReal, ADigitBeyondTheKeptOnesStillRounds) {
  // 2^53 + 1, halfway between two doubles, then a tail.
  const std::string halfway = "9007199254740993";
  const std::string down = halfway + "." + std::string(900, '0');
  const std::string up = down + "1";
  EXPECT_EQ(bits_of(exact(down)), bits_of(9007199254740992.0));
  EXPECT_EQ(bits_of(exact(up)), bits_of(9007199254740994.0));
}

TEST(ExactReal, AgreesWithFromCharsOnRandomTextsFedInParts) {
  std::mt19937_64 rng{2027};
  auto digits = [&](std::size_t n) {
    std::string d;
    for (std::size_t i = 0; i < n; ++i) {
      d += static_cast<char>('0' + rng() % 10);
    }
    return d;
  };
  for (int run = 0; run < 20000; ++run) {
    const std::string integer = digits(rng() % 12);
    const std::string fraction = digits(rng() % 25);
    const int exponent = static_cast<int>(rng() % 700) - 350;
    const bool negative = rng() % 2 == 0;
    std::string text = (negative ? "-" : "") + integer + "." + fraction;
    const char letters[] = "DEQde";
    if (rng() % 3 != 0) {
      text += letters[rng() % 5];
    }
    text += (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
    const std::string plain =
        (negative ? "-" : "") + (integer.empty() ? "0" : integer) + "." +
        (fraction.empty() ? "0" : fraction) + "e" + std::to_string(exponent);
    rio::ExactRealScanner scanner;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t part = 1 + rng() % 7;
      const std::size_t take = std::min(part, text.size() - at);
      scanner.feed(text.data() + at, take);
      at += take;
    }
    ASSERT_EQ(bits_of(scanner.finish()), bits_of(plain_value(plain))) << text;
  }
}

// A short text is converted at once: the same double as the scanner gives,
// for random texts of the shapes files use and of shapes that are not
// short; and every text taken so is one real input reads without a fault.
TEST(ExactReal, ShortTextsAtOnceAsTheScannerReadsThem) {
  const struct {
    const char *text;
    bool short_text;
  } cases[] = {
      {"9.040D0", true},
      {"1.234E-02", true},
      {"-.5-3", true},
      {"+575123.45", true},
      {"15+2", true},
      {"0.000E+00", true},
      {"0000000000123456789", true},
      {"5.", true},
      {"12345678901234567890", false}, // 20 digits
      {".0-5426", false},              // a power of ten far out
      {"0-9", false},                  // -9: a sign after zeros leads
      {"9007199254740993", false},     // beyond 2^53: rounded
      {"1E23", false},
      {"1E-23", false},
      {"1.5E", false},
      {"E5", false},
      {"--1", false},
      {"1.5E00001", false},
      {"INF", false},
      {"1.2.3", false},
  };
  for (const auto &c : cases) {
    double value = 0.0;
    EXPECT_EQ(rio::short_real(c.text, std::strlen(c.text), value), c.short_text)
        << c.text;
  }
  std::mt19937_64 rng{42};
  const char alphabet[] = "0123456789..+-eEdDqQ";
  int shorts = 0;
  for (int run = 0; run < 200000; ++run) {
    std::string text;
    if (rng() % 2 == 0) { // a file's shape
      text += "+-"[rng() % 2];
      text.erase(0, rng() % 2);
      for (std::size_t n = rng() % 12; n > 0; --n) {
        text += static_cast<char>('0' + rng() % 10);
      }
      text.insert(rng() % (text.size() + 1), ".");
      if (rng() % 2 == 0) {
        text += "EeDdQq+-"[rng() % 8];
        text += "+-"[rng() % 2];
        text += std::to_string(rng() % 40);
      }
    } else { // anything
      for (std::size_t n = 1 + rng() % 10; n > 0; --n) {
        text += alphabet[rng() % (sizeof alphabet - 1)];
      }
    }
    double value = 0.0;
    if (!rio::short_real(text.data(), text.size(), value)) {
      continue;
    }
    ++shorts;
    // As real input reads it: single precision, and every digit.
    rio::ExactRealScanner scanner;
    scanner.feed(text.data(), text.size());
    ASSERT_EQ(bits_of(value), bits_of(scanner.finish())) << text;
    rio::ScannedValue scanned;
    scanned.kind = rio::ValueKind::undelimited;
    scanned.text = text;
    const rio::RealConversion single = rio::real_bits_fully(scanned);
    ASSERT_TRUE(single.fault.kind == rio::ReadFaultKind::none ||
                (single.fault.kind == rio::ReadFaultKind::real_out_of_range &&
                 std::fabs(value) >= 1e38))
        << text;
    // The same number, in single precision (below the normal singles a
    // value underflows to +0.0).
    const double as_single = std::bit_cast<float>(single.bits);
    ASSERT_TRUE(single.fault.kind != rio::ReadFaultKind::none ||
                std::fabs(as_single - value) <= std::fabs(value) * 0x1p-23 ||
                std::fabs(value) < 1.2e-38)
        << text;
  }
  EXPECT_GT(shorts, 50000);
}

} // namespace
