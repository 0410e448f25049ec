// Unit tests of the plain number paths: they take only the spellings they
// claim, and for those give exactly what the full conversions give.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rio/number/integer_input.h"
#include "rio/number/plain_number.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"

namespace {

// The text as it lies in a transfer buffer: followed by sixteen more bytes,
// here digits, so that a path reading past the text's end would see them.
struct Buffered {
  explicit Buffered(const std::string &text, char after = '7') {
    bytes.fill(after);
    std::memcpy(bytes.data(), text.data(), text.size());
    length = text.size();
  }
  std::array<char, 64> bytes{};
  std::size_t length{0};
};

// The full path's outcome: bits when the text converts without a
// diagnostic.
bool full_path(const std::string &text, std::uint32_t &bits) {
  const rio::RealScan scan = rio::scan_real(text.data(), text.size());
  if (scan.error != rio::RealScanError::none) {
    return false;
  }
  const rio::RealResult result = rio::convert_real(scan);
  bits = result.bits;
  return result.outcome == rio::RealOutcome::stored;
}

// Checks one text against the full path; returns whether the plain path
// took it.
bool check_text(const std::string &text, char after = '7') {
  SCOPED_TRACE(text);
  const Buffered buffered{text, after};
  std::uint32_t plain = 0xDEADBEEFU;
  const bool taken =
      rio::convert_plain_real(buffered.bytes.data(), buffered.length, plain);
  if (!taken) {
    EXPECT_EQ(plain, 0xDEADBEEFU) << "bits changed although not taken";
    return false;
  }
  std::uint32_t full = 0;
  EXPECT_TRUE(full_path(text, full)) << "taken, but the full path fails";
  EXPECT_EQ(plain, full) << std::hex << plain << " vs " << full;
  return true;
}

// A text of 1 to max_length bytes drawn from alphabet.
std::string random_text(std::mt19937 &random, std::string_view alphabet,
                        std::size_t max_length) {
  const std::size_t length = 1 + random() % max_length;
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += alphabet[random() % alphabet.size()];
  }
  return text;
}

// Checks count random texts (seeded) with check; returns how many the plain
// path took, so that a caller can see the comparison is not vacuous.
template <class Check>
int count_taken(Check check, unsigned seed, std::string_view alphabet,
                std::size_t max_length, int count) {
  std::mt19937 random(seed);
  int taken = 0;
  for (int k = 0; k < count; ++k) {
    taken += check(random_text(random, alphabet, max_length)) ? 1 : 0;
  }
  return taken;
}

TEST(PlainReal, TakesThePlainSpellingsWithTheFullPathsBits) {
  for (const char *text : {"485060.84",
                           "6047569.34",
                           "865671.8",
                           "-.5",
                           "+7",
                           "7",
                           "0",
                           "-0",
                           "0.0000441",
                           ".00984",
                           "5.",
                           "12345678",
                           "1234567.891",
                           "00000000.1",
                           "2.978E+01",
                           "5.16D-1",
                           "2.928D-4",
                           "9.0e-02",
                           "5.851D1",
                           "1.937D0",
                           "0.48272E+02",
                           "3.2e+01",
                           "1.5q3",
                           "1E30",
                           "1E-30",
                           "0.00000001E30",
                           "0.00000001E-30",
                           "-12345678.90e-30",
                           "99999999.99E30",
                           "16777217",
                           "0.1",
                           "575123.45",
                           "123.000",
                           "-0.0E+00",
                           "5E3",
                           "-5d-3"}) {
    EXPECT_TRUE(check_text(text)) << text;
  }
}

TEST(PlainReal, LeavesEverythingElseToTheFullPath) {
  for (const char *text : {"",
                           "-",
                           ".",
                           "+.",
                           "-.E5",
                           "E5",
                           "-E5",
                           ".-5",
                           "1E31",
                           "1E-31",
                           "1E005",
                           "1.5E",
                           "1.5E+",
                           "1.5-3",
                           "1.5+3",
                           "0-5",
                           "+-5",
                           "--5",
                           "1.2.3",
                           "12345678901",
                           "123456789",
                           "1.234567891",
                           "123456789.0",
                           "12345.1234567890",
                           "1E0+5",
                           "1.5EE3",
                           "1.5E+-3",
                           "INF",
                           "nan",
                           "1,5",
                           "1 5",
                           "1x",
                           "x1",
                           "1.5F3",
                           "12345678901234567"}) {
    EXPECT_FALSE(check_text(text)) << text;
  }
}

// Values spelled the ways point-source files spell them, with whatever
// bytes follow in the buffer.
TEST(PlainReal, AgreesOnGeneratedValues) {
  std::mt19937 random(20261213);
  const char *formats[] = {"%.1f", "%.2f", "%.3E", "%.4e",
                           "%.0f", "%.5f", "%.7f", "%.2E"};
  int taken = 0;
  int total = 0;
  for (int k = 0; k < 200000; ++k) {
    const double magnitude =
        std::uniform_real_distribution<double>(-8.0, 8.0)(random);
    double value = std::pow(10.0, magnitude);
    if (random() % 4 == 0) {
      value = -value;
    }
    char text[64];
    std::snprintf(text, sizeof text, formats[random() % 8], value);
    std::string spelled = text;
    if (random() % 3 == 0) {
      // D exponents and dropped leading zeros, as other programs write them.
      for (char &c : spelled) {
        if (c == 'E') {
          c = 'D';
        }
      }
      if (spelled.rfind("0.", 0) == 0) {
        spelled.erase(0, 1);
      }
    }
    const char after = "0 ,5\r"[random() % 5];
    taken += check_text(spelled, after) ? 1 : 0;
    ++total;
  }
  // Most of these are plain spellings; the comparison must not be vacuous.
  EXPECT_GT(taken, total / 2);
}

// Random strings over the bytes that matter, to reach the edges of the
// accepted shapes.
TEST(PlainReal, AgreesOnRandomTexts) {
  const int taken =
      count_taken([](const std::string &text) { return check_text(text); }, 7,
                  "0123456789000..+-eEdDqQx", 17, 300000);
  EXPECT_GT(taken, 1000);
}

// Checks one integer text against the full conversion; returns whether the
// plain path took it.
bool check_integer(const std::string &text) {
  SCOPED_TRACE(text);
  const Buffered buffered{text};
  std::int32_t plain = 0x5EEDBEEF;
  const bool taken =
      rio::convert_plain_integer(buffered.bytes.data(), buffered.length, plain);
  if (!taken) {
    EXPECT_EQ(plain, 0x5EEDBEEF) << "value changed although not taken";
    return false;
  }
  const rio::IntegerResult full =
      rio::convert_integer(text.data(), text.size());
  EXPECT_EQ(full.error, rio::IntegerError::none) << "taken, but the full "
                                                    "conversion fails";
  EXPECT_EQ(plain, full.value);
  return true;
}

TEST(PlainInteger, TakesSignAndUpToEightDigits) {
  for (const char *text : {"57896", "1", "0", "-0", "+7", "-0012", "99999999",
                           "-99999999", "00000000", "+00000001"}) {
    EXPECT_TRUE(check_integer(text)) << text;
  }
  for (const char *text :
       {"", "-", "+", "123456789", "-123456789", "1.0", "--7", "+-7", "0-7",
        "1e3", "1 2", "1,2", "x", "12345678x", "\xB9"}) {
    EXPECT_FALSE(check_integer(text)) << text;
  }
}

TEST(PlainInteger, AgreesOnRandomTexts) {
  const int taken =
      count_taken(check_integer, 11, "0123456789000+-x. ", 11, 200000);
  EXPECT_GT(taken, 1000);
}

} // namespace
