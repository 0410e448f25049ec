// Integer and real input in their plain spellings, converted without the
// general scanners: the digits are classified sixteen bytes at a time and
// each run of digits is valued eight at a time, with no branch on where the
// point stands. Inline, for the free-format read's hot path.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rio/number/characters.h"
#include "rio/number/decimal_scaling.h"
#include "rio/number/digit_mask.h"

namespace rio {

// Both read bytes past the text's end, whatever its length: the sixteen
// bytes from text, and convert_plain_real also the eight after the point
// (after the end when there is no point). No byte at or beyond
// text + max(16, length + 9) is read, so at most plain_read_past_end bytes
// past the end (for a one-byte text); the slack after a transfer buffer and
// after a joined value's kept bytes rests on this bound.
inline constexpr std::size_t plain_read_past_end = 15;

// The steps of the two conversions below.
namespace plain_steps {

// Ten digits, a sign, a point and an exponent of four bytes: all within
// the sixteen bytes that digit_mask classifies at once.
inline constexpr std::size_t max_plain_length = digit_block_bytes;
inline constexpr unsigned max_kept_digits = 10;
inline constexpr unsigned max_run_digits = 8;
inline constexpr unsigned max_exponent_digits = 2;
// Subtle: with at most eight digits before the point, an exponent of at
// most 30 keeps E within -45 .. 39 whether or not leading zeros are
// counted, so the conversion takes no range branch that the full scan would
// not take as well.
inline constexpr std::int32_t max_exponent_value = 30;

inline constexpr std::array<std::uint64_t, max_run_digits + 1> powers_of_ten = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The n bytes of a plain spelling (n at most 16): a leading sign, and every
// byte after it that is not a digit (bit k for text[k]).
struct Bytes {
  unsigned sign; // 1 when text starts with + or -, else 0
  bool negative; // it starts with -
  std::uint32_t others;
};

[[gnu::always_inline]] inline Bytes classify_bytes(const char *text,
                                                   unsigned n) noexcept {
  const std::uint32_t within = (std::uint32_t{1} << n) - 1;
  const char first = text[0];
  const bool negative = first == '-';
  const unsigned sign =
      static_cast<unsigned>(negative) | static_cast<unsigned>(first == '+');
  return {sign, negative, within & ~digit_mask(text) & ~sign};
}

// The value of the count (0 to 8) digits that are the low bytes of word,
// the first digit lowest (as a little-endian word holds text); the bytes
// above them may be anything.
//   (word of "4850xyz!", 4) -> 4850
[[gnu::always_inline]] inline std::uint64_t
run_word_value(std::uint64_t word, unsigned count) noexcept {
  word &= 0x0F0F0F0F0F0F0F0FULL;
  // Subtle: shifting left drops the bytes after the run and brings in zero
  // digits before it, so the run reads as an eight-digit number. The shift
  // of 64 - 8 * count bits is made in two halves, so that a count of 0
  // shifts every digit out without a shift by the word's width.
  const unsigned half_shift = 32 - 4 * count;
  word = (word << half_shift) << half_shift;
  // Pairs, then fours, then all eight digits, combined in place.
  word = word * 10 + (word >> 8);
  constexpr std::uint64_t pair_mask = 0x000000FF000000FFULL;
  constexpr std::uint64_t upper_pairs = 100 + (1000000ULL << 32);
  constexpr std::uint64_t lower_pairs = 1 + (10000ULL << 32);
  return (((word & pair_mask) * upper_pairs) +
          (((word >> 16) & pair_mask) * lower_pairs)) >>
         32;
}

// The value of the count (0 to 8) digits from text, eight bytes of which are
// read.
//   ("4850", 4) -> 4850
[[gnu::always_inline]] inline std::uint64_t run_value(const char *text,
                                                      unsigned count) noexcept {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return run_word_value(word, count);
}

// The value of the digits of a mantissa, integer_count from integer and
// fraction_count from fraction, at most eight in all, as one run: the
// fraction's bytes placed after the integer's in one word. Eight bytes are
// read from each.
//   ("870189.3": "870189", 6, "3", 1) -> 8701893
[[gnu::always_inline]] inline std::uint64_t
mantissa_value(const char *integer, unsigned integer_count,
               const char *fraction, unsigned fraction_count) noexcept {
  std::uint64_t integer_word;
  std::uint64_t fraction_word;
  std::memcpy(&integer_word, integer, sizeof integer_word);
  std::memcpy(&fraction_word, fraction, sizeof fraction_word);
  // Subtle: shifts by 8 * integer_count bits in two halves, so that eight
  // integer digits and no fraction take no shift by the word's width.
  const unsigned half_shift = 4 * integer_count;
  const std::uint64_t integer_bytes =
      ~((~std::uint64_t{0} << half_shift) << half_shift);
  const std::uint64_t word = (integer_word & integer_bytes) |
                             ((fraction_word << half_shift) << half_shift);
  return run_word_value(word, integer_count + fraction_count);
}

// Whether 1 <= count <= most, in one comparison: a count of 0 wraps round
// to the largest value.
inline constexpr bool in_one_to(std::size_t count, std::size_t most) noexcept {
  return count - 1 < most;
}

// The exponent that ends a plain spelling of n bytes: a letter, perhaps a
// sign, and one or two digits last, worth at most 30. others marks the
// bytes after a leading sign that are no digit (bit k for text[k]), the
// letter and the exponent's sign among them. Sets the exponent and where
// the mantissa ends (at the letter); false when the spelling ends in no
// such exponent.
//   "2.978E+01" -> 1, mantissa_end 5     "5.16D-1" -> -1, mantissa_end 4
//   "1E123", "1.5-3", "1.5E" -> false
[[gnu::always_inline]] inline bool
take_exponent(const char *text, unsigned n, std::uint32_t others,
              std::int32_t &exponent, unsigned &mantissa_end) noexcept {
  // Subtle: a sign here is never at 0 (a leading sign is not among the
  // others), so the letter's index does not wrap.
  const unsigned last_other = static_cast<unsigned>(std::bit_width(others)) - 1;
  const unsigned exponent_digits = n - 1 - last_other;
  const char exponent_sign = text[last_other];
  const bool signed_exponent = exponent_sign == '+' || exponent_sign == '-';
  mantissa_end = last_other - (signed_exponent ? 1U : 0U);
  if (!in_one_to(exponent_digits, max_exponent_digits) ||
      !is_exponent_letter(static_cast<unsigned char>(text[mantissa_end]))) {
    return false;
  }
  const auto digit_at = [text](unsigned at) {
    return static_cast<std::int32_t>(text[at] - '0');
  };
  // Subtle: both the one digit and the two are worked out and one is kept
  // by a mask, with no branch on how many there are (a file mixes both);
  // the byte after a single digit, read for it, lies within the bytes
  // that may be read past the text. The sign is applied the same way.
  const std::int32_t first = digit_at(last_other + 1);
  const std::int32_t two_digits =
      -static_cast<std::int32_t>(exponent_digits - 1);
  const std::int32_t value =
      first + ((first * 9 + digit_at(last_other + 2)) & two_digits);
  if (value > max_exponent_value) {
    return false;
  }
  const std::int32_t negative =
      -static_cast<std::int32_t>(exponent_sign == '-');
  exponent = (value ^ negative) - negative;
  return true;
}

} // namespace plain_steps

// Converts text[0 .. length) when it is a plain decimal: an optional sign
// first, then one to ten digits with at most one point among them (and at
// most eight digits on either side of it), then perhaps an exponent of D, E
// or Q (either case), an optional sign and one or two digits worth at most
// 30; nothing else, sixteen bytes at most. Gives the same bits as scanning
// and converting the text in full, and returns false, leaving bits alone,
// for any other text.
//   "485060.84" -> 0x48ECD89B    "-.5" -> 0xBF000000    "7" -> 0x40E00000
//   "2.978E+01" -> 0x41EE3D71    "5.16D-1"  -> 0x3F041893
//   "1E50", "1.2.3", "12345678901", "0-5", "1.5-3", "INF" -> false
[[gnu::always_inline]] inline bool
convert_plain_real(const char *text, std::size_t length,
                   std::uint32_t &bits) noexcept {
  using namespace plain_steps;
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    if (!in_one_to(length, max_plain_length)) {
      return false;
    }
    const unsigned n = static_cast<unsigned>(length);
    const Bytes bytes = classify_bytes(text, n);
    const bool negative = bytes.negative;
    const unsigned sign = bytes.sign;
    // The point, and the letter and sign of an exponent.
    std::uint32_t others = bytes.others;
    std::int32_t exponent = 0;
    unsigned mantissa_end = n;
    // The usual case first: no byte but a point (or none) among the digits.
    unsigned point = static_cast<unsigned>(
        std::countr_zero(others | (std::uint32_t{1} << n)));
    if ((others & (others - 1)) != 0 || (point < n && text[point] != '.')) {
      if (!take_exponent(text, n, others, exponent, mantissa_end)) {
        return false;
      }
      others &= (std::uint32_t{1} << mantissa_end) - 1;
      if ((others & (others - 1)) != 0) {
        return false;
      }
      point = static_cast<unsigned>(
          std::countr_zero(others | (std::uint32_t{1} << mantissa_end)));
      if (point < mantissa_end && text[point] != '.') {
        return false;
      }
    }
    const unsigned integer_count = point - sign;
    const unsigned fraction_count =
        point < mantissa_end ? mantissa_end - point - 1 : 0;
    const unsigned digit_count = integer_count + fraction_count;
    // The usual mantissa, of one to eight digits, is one run, and no side
    // of its point can hold more than eight.
    std::uint64_t c = 0;
    if (in_one_to(digit_count, max_run_digits)) [[likely]] {
      c = mantissa_value(text + sign, integer_count, text + point + 1,
                         fraction_count);
    } else {
      if (integer_count > max_run_digits || fraction_count > max_run_digits ||
          !in_one_to(digit_count, max_kept_digits)) {
        return false;
      }
      c = run_value(text + sign, integer_count) *
              powers_of_ten[fraction_count] +
          run_value(text + point + 1, fraction_count);
    }
    if (c == 0) {
      bits = 0; // +0.0 whatever the sign
      return true;
    }
    // Subtle: leading zeros stay among the digits and are counted in E too;
    // E - i is the exponent less the number of fraction digits either way,
    // and E stays well within -45 .. 39. With at most eight digits on either
    // side of the point and an exponent of at most 30, the value lies
    // between 10^-38 and 10^38, so convert_decimal's range checks could
    // never fire and are left out.
    std::int32_t i = static_cast<std::int32_t>(digit_count);
    drop_trailing_zeros(c, i);
    bits = rounded_single(
        scaled_decimal(c, i,
                       static_cast<std::int32_t>(integer_count) + exponent),
        negative);
    return true;
  }
}

// Converts text[0 .. length) when it is a plain integer: an optional sign,
// then one to eight digits; nothing else. Gives the value of the full
// conversion, and returns false, leaving value alone, for any other text.
//   "57896" -> 57896     "-0012" -> -12     "+7" -> 7     "-0" -> 0
//   "", "-", "123456789", "1.0", "--7", "1e3" -> false
[[gnu::always_inline]] inline bool
convert_plain_integer(const char *text, std::size_t length,
                      std::int32_t &value) noexcept {
  using namespace plain_steps;
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    if (!in_one_to(length, max_run_digits + 1)) {
      return false;
    }
    const unsigned n = static_cast<unsigned>(length);
    const Bytes bytes = classify_bytes(text, n);
    const unsigned count = n - bytes.sign;
    if (bytes.others != 0 || !in_one_to(count, max_run_digits)) {
      return false;
    }
    // Subtle: eight digits stay below 10^8, far inside 32 bits.
    const auto magnitude =
        static_cast<std::int32_t>(run_value(text + bytes.sign, count));
    value = bytes.negative ? -magnitude : magnitude;
    return true;
  }
}

} // namespace rio
