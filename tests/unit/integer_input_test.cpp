// Unit tests of the integer conversion of free-format input.
#include "rio/number/integer_input.h"

#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using rio::convert_integer;
using rio::IntegerError;
using rio::IntegerResult;

// Passing the size makes the length, not a terminator, the end of the input. A case given as a C
// string has already been cut at its first NUL when the std::string is built.
IntegerResult convert(const std::string &text) {
  return convert_integer(text.data(), text.size());
}

struct ValueCase {
  const char *text;
  std::int32_t value;
};

// error_index is the zero-based offset of the offending byte, so "12a" gives 2. A range error
// concerns the whole number and is expected at 0.
struct ErrorCase {
  const char *text;
  IntegerError error;
  std::size_t error_index;
};

TEST(IntegerInput, ConvertsValues) {
  // Signs do not cancel out: one '-' anywhere among them makes the value negative, so "--7" is -7
  // and "+-+5" is -5. A sign may also follow leading zeros, as in "0-0", but not a nonzero digit.
  // A text without digits counts as 0.
  const ValueCase cases[] = {
      {"12", 12},
      {"+0012", 12},
      {"-7", -7},
      {"--7", -7},
      {"-+7", -7},
      {"+-+5", -5},
      {"-0", 0},
      {"0-0", 0},
      {"0", 0},
      {"000", 0},
      {"+", 0},
      {"-", 0},
      {"", 0},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"-2147483648", INT32_MIN},
      {"-0000002147483648", INT32_MIN},
      {"00000000000000000012", 12},
      {"1000000000", 1000000000},
      {"1999999999", 1999999999},
      {"2147483640", 2147483640},
      {"100", 100},
      {"-100", -100},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const IntegerResult result = convert(c.text);
    EXPECT_EQ(result.error, IntegerError::none);
    EXPECT_EQ(result.value, c.value);
  }
}

TEST(IntegerInput, ReportsErrors) {
  constexpr auto invalid = IntegerError::invalid_character;
  constexpr auto out_of_range = IntegerError::out_of_range;
  // 4294967296 is 2^32 and 18446744073709551616 is 2^64: a sum wrapped to 32 or 64 bits would be 0
  // and look valid, so these cases catch a range check made after wrapping.
  const ErrorCase cases[] = {
      {"3.0", invalid, 1},
      {"1e3", invalid, 1},
      {"12a", invalid, 2},
      {"x", invalid, 0},
      {"1-2", invalid, 1},
      {"1+2", invalid, 1},
      {"-0.5", invalid, 2},
      {".5", invalid, 0},
      {"0x1F", invalid, 1},
      {"+ 5", invalid, 1},
      {"5 ", invalid, 1},
      {"'4'", invalid, 0},
      {"\xC6", invalid, 0},
      {"12\xE5", invalid, 2},
      // Every character is checked before the range is judged.
      {"12345678901x", invalid, 11},
      {"99999999999999999999-", invalid, 20},
      {"2147483648", out_of_range, 0},
      {"-2147483649", out_of_range, 0},
      {"9999999999", out_of_range, 0},
      {"-9999999999", out_of_range, 0},
      {"4294967296", out_of_range, 0},
      {"-4294967296", out_of_range, 0},
      {"4294967295", out_of_range, 0},
      {"12345678901", out_of_range, 0},
      {"10000000000", out_of_range, 0},
      {"18446744073709551616", out_of_range, 0},
      {"-000000000018446744073709551615", out_of_range, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const IntegerResult result = convert(c.text);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.error_index, c.error_index);
  }
}

TEST(IntegerInput, ConvertsOnlyTheGivenLength) {
  const char text[] = "123456";
  const IntegerResult three = convert_integer(text, 3);
  EXPECT_EQ(three.error, IntegerError::none);
  EXPECT_EQ(three.value, 123);
  const IntegerResult none = convert_integer(text, 0);
  EXPECT_EQ(none.error, IntegerError::none);
  EXPECT_EQ(none.value, 0);
  // A digit string ending where the length says, not at a terminator.
  const char longer[] = "2147483648";
  // All ten digits would be out of range; the first nine give 214748364, so reading one byte too
  // many shows up as an error.
  const IntegerResult nine = convert_integer(longer, 9);
  EXPECT_EQ(nine.error, IntegerError::none);
  EXPECT_EQ(nine.value, 214748364);
}

TEST(IntegerInput, HandlesVeryLongTexts) {
  // Leading zeros must not count towards any limit on the number of digits.
  const std::string zeros_then_five = std::string(1000000, '0') + "5";
  EXPECT_EQ(convert(zeros_then_five).error, IntegerError::none);
  EXPECT_EQ(convert(zeros_then_five).value, 5);

  // The single '-' has to survive the thousand '+' after it: without it, 2147483648 would be out
  // of range instead of INT32_MIN.
  const std::string signs =
      std::string(1000, '+') + "-" + std::string(1000, '+') + "2147483648";
  EXPECT_EQ(convert(signs).error, IntegerError::none);
  EXPECT_EQ(convert(signs).value, INT32_MIN);

  const std::string long_number = "1" + std::string(1000000, '0');
  EXPECT_EQ(convert(long_number).error, IntegerError::out_of_range);

  // The '1' and the million zeros fill offsets 0 to 1000000, which puts the 'x' at 1000001.
  const IntegerResult bad_tail = convert(long_number + "x");
  EXPECT_EQ(bad_tail.error, IntegerError::invalid_character);
  EXPECT_EQ(bad_tail.error_index, 1000001U);
}

// A value longer than 4 GiB, fed in pieces as a long record comes: the
// position of the invalid character counts every byte before it, on a build
// with 32-bit addresses too.
TEST(IntegerInput, PositionPastFourGiB) {
  constexpr std::uint64_t four_gib = std::uint64_t{1} << 32;
  constexpr std::uint64_t piece_size = std::uint64_t{1} << 20;
  // One 1 MiB buffer is fed 4096 times, so the test covers 4 GiB of input without holding it in
  // memory.
  const std::string zeros(piece_size, '0');
  rio::IntegerScanner scanner;
  for (std::uint64_t fed = 0; fed < four_gib; fed += piece_size) {
    scanner.feed(zeros.data(), zeros.size());
  }
  // The '-' lies at offset 2^32, the '1' one further and the 'x' at 2^32 + 2. The sign is still
  // allowed because only zeros came before it.
  scanner.feed("-1x", 3);
  const IntegerResult result = scanner.finish();
  EXPECT_EQ(result.error, IntegerError::invalid_character);
  EXPECT_EQ(result.error_index, four_gib + 2);
  EXPECT_EQ(result.error_character, 'x');
}

// Every value with up to ten digits near the limits, compared with
// arithmetic on 64 bits.
TEST(IntegerInput, AgreesWithWideArithmeticNearTheLimits) {
  // The counter needs 64 bits, since it runs past INT32_MAX up to 2147485648.
  for (std::int64_t v = 2147483647 - 2000; v <= 2147483648LL + 2000; ++v) {
    for (const bool negative : {false, true}) {
      std::string text = std::to_string(v);
      if (negative) {
        text.insert(text.begin(), '-');
      }
      SCOPED_TRACE(text);
      // The limits are not symmetric: 2147483648 is out of range, while -2147483648 still fits.
      const std::int64_t wanted = negative ? -v : v;
      const IntegerResult result = convert(text);
      if (wanted > INT32_MAX || wanted < INT32_MIN) {
        EXPECT_EQ(result.error, IntegerError::out_of_range);
      } else {
        ASSERT_EQ(result.error, IntegerError::none);
        EXPECT_EQ(result.value, wanted);
      }
    }
  }
}

} // namespace

namespace {

// A text converted in parts gives exactly what the whole text gives,
// wherever the parts are cut.
TEST(IntegerInput, ConvertsATextInPartsAsAWhole) {
  // The fixed seed repeats the same engine output on every run.
  std::mt19937 random{20261213};
  // Repeated characters weight the draw: 5 of the 15 are zeros and 4 are signs, so many texts
  // begin with the mixed zeros and signs that a cut can split.
  const std::string alphabet = "000001239+-+-x.";
  auto check = [&](const std::string &text) {
    SCOPED_TRACE(text.size() < 80 ? text : text.substr(0, 80) + "...");
    const IntegerResult whole = convert(text);
    // Cuts at 0 and at the full size make one part empty, which must change nothing. The cap of 40
    // bounds the work for long texts.
    for (std::size_t cut = 0; cut <= text.size() && cut < 40; ++cut) {
      // State carries over from one feed to the next, so every cut needs a fresh scanner.
      rio::IntegerScanner scanner;
      scanner.feed(text.data(), cut);
      scanner.feed(text.data() + cut, text.size() - cut);
      const IntegerResult parts = scanner.finish();
      EXPECT_EQ(parts.value, whole.value);
      EXPECT_EQ(parts.error, whole.error);
      // The index counts from the start of the whole text, not of the part holding the bad byte.
      EXPECT_EQ(parts.error_index, whole.error_index);
      EXPECT_EQ(parts.error_character, whole.error_character);
    }
  };
  for (int n = 0; n < 5000; ++n) {
    std::string text(std::uniform_int_distribution<std::size_t>{0, 14}(random),
                     ' ');
    for (char &c : text) {
      c = alphabet[std::uniform_int_distribution<std::size_t>{
          0, alphabet.size() - 1}(random)];
    }
    check(text);
  }
  // The '-' is at offset 30, so the cuts fall among the zeros, on either side of the sign and
  // among the first '+' signs.
  check(std::string(30, '0') + "-" + std::string(20, '+') + "2147483648");
  // The 'x' at offset 51 is in the second part for every cut tried; after a cut at 10 it is that
  // part's byte 41, yet 51 must be reported.
  check("1" + std::string(50, '0') + "x");
}

} // namespace
