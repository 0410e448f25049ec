// F and A editing of one output field.
#include "rio/edit/edit_output.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "rio/number/fixed_digits.h"
#include "rio/number/single_bits.h"

namespace rio {

namespace {

using single_bits::exponent_mask;
using single_bits::fraction_mask;
using single_bits::sign_mask;

void fill(char *field, int count, char c) noexcept {
  for (int k = 0; k < count; ++k) {
    field[k] = c;
  }
}

// Zero: "0." and d zeros, right-justified; "." and d zeros when only that
// fits; asterisks when not even that fits. No sign, even for -0.
//   F5.1 -> "  0.0"    F2.1 -> ".0"    F1.1 -> "*"
void edit_zero(char *field, int w, int d) noexcept {
  if (w < d + 1) {
    fill(field, w, '*');
    return;
  }
  fill(field + w - d, d, '0');
  field[w - d - 1] = '.';
  if (w > d + 1) {
    field[w - d - 2] = '0';
  }
}

// Infinity and NaN: sign and text left-justified, asterisks when too wide.
//   F12.1 0xFF800000 -> "-Inf        "    F3.1 0xFFC00000 -> "***"
void edit_special(char *field, int w, std::uint32_t bits) noexcept {
  const char *text = (bits & fraction_mask) == 0 ? "Inf" : "NaN";
  const int s = (bits & sign_mask) != 0 ? 1 : 0;
  if (s + 3 > w) {
    fill(field, w, '*');
    return;
  }
  if (s == 1) {
    field[0] = '-';
  }
  std::memcpy(field + s, text, 3);
}

// Digit k of S after the significant-digit padding: the converted digits,
// then zeros.
// Subtle: the padding (p = d + g - 9 zeros, when 0 < p <= w) brings S to
// exactly g + d characters, which is all a layout ever reads. When p > w
// the number is wider than the field and only asterisks are written, so
// reading zeros past the converted digits never shows.
char padded_digit(const FixedDigits &s, int k) noexcept {
  return k < s.count ? s.digits[k] : '0';
}

} // namespace

// Worked examples (F12.1):
//   42.25f   -> S "423", g 2                 -> "        42.3"
//   -0.05f   -> S "1", g 0, sign shown       -> "        -0.1"
//   -0.04f   -> S "", g -1, value shows zero -> "         0.0"
//   1234567936.0f -> S "123456794", g 10, padded with "00"
//                                            -> "1234567940.0"
//   1e10f    -> g 11: 13 characters needed   -> "************"
void edit_f(char *field, int w, int d, float v) noexcept {
  fill(field, w, ' ');
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);

  if ((bits & ~sign_mask) == 0) {
    edit_zero(field, w, d);
    return;
  }
  if ((bits & exponent_mask) == exponent_mask) {
    edit_special(field, w, bits);
    return;
  }

  const FixedDigits s = fixed_digits(v, d);
  const int g = s.exponent;
  const bool negative = (bits & sign_mask) != 0;
  const int sign = negative && (g > 0 || -g < d) ? 1 : 0;

  if (g > 0) {
    // Sign, the first g digits, '.', the next d digits.
    const int start = w - (sign + g + 1 + d);
    if (start < 0) {
      fill(field, w, '*');
      return;
    }
    char *out = field + start;
    if (sign == 1) {
      *out++ = '-';
    }
    for (int k = 0; k < g; ++k) {
      *out++ = padded_digit(s, k);
    }
    *out++ = '.';
    for (int k = g; k < g + d; ++k) {
      *out++ = padded_digit(s, k);
    }
    return;
  }

  // g <= 0: sign, "0" when there is room for it, '.', then -g zeros and S
  // (d characters in all).
  if (sign + 1 + d > w) {
    fill(field, w, '*');
    return;
  }
  const int leading_zero = w - sign - d - 1 > 0 ? 1 : 0;
  char *out = field + (w - (sign + leading_zero + 1 + d));
  if (sign == 1) {
    *out++ = '-';
  }
  if (leading_zero == 1) {
    *out++ = '0';
  }
  *out = '.';
  // Subtle: the d characters after the point are placed by their index
  // from the end of the field rather than by moving out on, so that the
  // optimiser, too, sees every write land inside the field.
  char *fraction = field + (w - d);
  const int zeros = -g < d ? -g : d;
  for (int k = 0; k < zeros; ++k) {
    fraction[k] = '0';
  }
  for (int k = zeros; k < d; ++k) {
    fraction[k] = padded_digit(s, k - zeros);
  }
}

// Worked examples:
//   A5 "ab"     -> "   ab"
//   A2 "abcde"  -> "ab"
void edit_a(char *field, int w, const char *item, std::size_t length) noexcept {
  const std::size_t width = w > 0 ? static_cast<std::size_t>(w) : 0;
  if (width >= length) {
    const std::size_t blanks = width - length;
    std::memset(field, ' ', blanks);
    std::memcpy(field + blanks, item, length);
    return;
  }
  std::memcpy(field, item, width);
}

} // namespace rio
