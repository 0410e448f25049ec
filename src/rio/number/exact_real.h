// The double nearest the value a real's text writes, every digit of the text
// kept: for what a file's numbers mean beyond single precision (the
// coordinates a map and a GIS file show). The conversion of real input to
// single precision does not use it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// Reads a real's text as the scanner of real input reads it (leading signs
// and zeros, digits, a point, an exponent introduced by D, E or Q in either
// case or by a sign after a digit or the point, INF and NAN), and gives the
// double nearest its value, correctly rounded (std::from_chars). Only texts
// that real input reads without error are meant; for any other the result
// is unspecified but no fault. The text may come in parts:
//   ExactRealScanner s; s.feed("5751", 4); s.feed("23.45", 5);
//   s.finish() == 575123.45 (the double nearest it, 575123.4499999999534...)
// Worked examples:
//   "1.5D3"        -> 1500.0
//   "+575123.45"   -> 575123.45
//   "6222875.25"   -> 6222875.25 (single precision holds 6222875.0)
//   "12345678.901" -> 12345678.901 (11 digits: every one counts)
//   "-.5-3"        -> -0.0005
//   "1E400"        -> infinity      "1E-400" -> 0.0
//   "-inf"         -> -infinity     "NaN"    -> a NaN
class ExactRealScanner {
public:
  void feed(const char *text, std::size_t length) noexcept;
  double finish() const noexcept;

  // Significant digits kept; a nonzero digit beyond them is kept as one
  // more, so that rounding still sees it. 800 is more than the 767 a double
  // can need to be rounded right.
  static constexpr std::size_t kept_digits = 800;

private:
  enum class State : unsigned char {
    lead,           // signs and zeros
    integer,        // digits after a first nonzero one
    fraction,       // digits after the point, once a digit is significant
    fraction_zeros, // zeros after a point with no integer digit before it
    exponent_lead,  // after D, E or Q: zeros, then a sign or a digit
    exponent,       // the exponent's digits
    special,        // INF or NAN
  };
  void take_digit(char digit) noexcept;

  State state_{State::lead};
  bool negative_{false};
  char digits_[kept_digits + 1]{}; // the significant digits, then a sticky 1
  std::size_t digit_count_{0};
  bool dropped_nonzero_{false};
  // The value is 0.digits × 10^(position_ + exponent): position_ counts the
  // integer digits from the first nonzero one, or minus the zeros after the
  // point before the first nonzero fraction digit. Both saturate far beyond
  // the range of a double.
  std::int64_t position_{0};
  bool exponent_negative_{false};
  std::int64_t exponent_{0};
  bool nan_{false}; // a special that starts with N
};

// ExactRealScanner over one whole text; a short text (below) at once.
double exact_real(const char *text, std::size_t length) noexcept;

// The double a short real's text writes, where it is one multiplication or
// division of two doubles that hold its digits and its power of ten
// exactly, and so correctly rounded: one sign at most, at most 19 digits
// with at most one point among them, a value of them at most 2^53, an
// exponent of one to four digits (after D, E or Q in either case and a
// sign, or after a sign alone), and a power of ten within 22 either way.
// The usual coordinate and emission are such texts, and real input reads
// each without error. False for any other text.
//   "9.040D0" -> 9.04    "1.234E-02" -> 0.01234    "-.5-3" -> -0.0005
//   "--1" -> false (the scanner reads it)    "1.5E" -> false
//   "0-9" -> false (after zeros alone a sign leads: the scanner gives -9)
bool short_real(const char *text, std::size_t length, double &value) noexcept;

} // namespace rio
