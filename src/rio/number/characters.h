// Classes of the bytes that spell a number, shared by the scanners and the
// plain paths.
#pragma once

namespace rio {

inline bool is_digit(unsigned char ch) noexcept {
  return static_cast<unsigned>(ch - '0') < 10U;
}

inline bool is_nonzero_digit(unsigned char ch) noexcept {
  return static_cast<unsigned>(ch - '1') < 9U;
}

inline bool is_sign(unsigned char ch) noexcept {
  return ch == '+' || ch == '-';
}

// Subtle: setting the 0x20 bit maps exactly the two cases of a letter (and
// nothing else) onto its lower case; a byte that is no letter may map onto
// one, so compare the result with letters only.
inline unsigned char lower_case_letter(unsigned char ch) noexcept {
  constexpr unsigned char case_bit = 0x20U;
  return static_cast<unsigned char>(ch | case_bit);
}

// D, E or Q in either case.
inline bool is_exponent_letter(unsigned char ch) noexcept {
  const unsigned char lower = lower_case_letter(ch);
  return lower == 'd' || lower == 'e' || lower == 'q';
}

} // namespace rio
