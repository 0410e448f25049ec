// Scanning the text of a real value in free-format input into its kept
// decimal digits and decimal exponent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rio/number/scan_error.h"

namespace rio {

enum class RealScanError {
  none,
  invalid_character,  // the character at error_index does not belong there
  exponent_too_large, // an exponent value above 4968 was read
};

enum class RealSpecial { none, infinity, nan };

// invalid_character: the error names the offending character;
// exponent_too_large: the exponent digit that took the value above 4968.
struct RealScan : ScanError<RealScanError> {
  std::uint64_t digits{0}; // the kept significant digits as an integer (c)
  int digit_count{0};      // how many significant digits were kept (0..10)
  // E: the value is 0.digits * 10^E. Exact for any text whose digit
  // positions number fewer than 100000; beyond that the positional part
  // saturates, which leaves E far outside -45 .. 39 with the same outcome.
  std::int32_t exponent{0};
  bool negative{false};
  RealSpecial special{RealSpecial::none};
};

// Reads text[0 .. length) with the state table of real input: leading signs
// and zeros, integer digits, a point, fraction digits, an exponent introduced
// by D, E or Q (either case) or by a sign after a digit or point, and the
// special spellings INF and NAN (either case). Only the first ten significant
// digits are kept, later ones are dropped without rounding; digit_count is
// the number kept, before trailing zeros are removed.
//   "1.5E3"  -> digits 15, count 2, exponent 4
//   "0.001"  -> digits 1,  count 1, exponent -2
//   "15+2"   -> digits 15, count 2, exponent 4
//   "-.5"    -> digits 5,  count 1, exponent 0, negative
//   "E5"     -> count 0 (no significant digit)
//   "1.2.3"  -> invalid_character at 3
//   "1E4969x" -> exponent_too_large at 5 (raised before the x is seen)
RealScan scan_real(const char *text, std::size_t length) noexcept;

// scan_real over a text that comes in parts, keeping only what the result
// needs, so that a text of any length takes the same small state:
//   RealScanner s; s.feed("1.2", 3); s.feed("5E1", 3);
//   s.finish() is scan_real("1.25E1", 6).
// Once an error is found the rest of the text is passed over.
class RealScanner {
public:
  void feed(const char *text, std::size_t length) noexcept;
  RealScan finish() const noexcept;

private:
  enum class State : unsigned char {
    lead,           // signs and zeros
    integer,        // digits after a first nonzero one
    fraction,       // digits after a point, each of them significant
    fraction_zeros, // zeros after a point with no integer digit before it
    exponent_lead,  // after D, E or Q: zeros, then a sign or a digit
    exponent,       // the exponent's digits
    special,        // after the I or N that starts INF or NAN
    failed,         // the error is in scan_
  };
  // One part of the text: its bytes, and the index in the whole text of
  // its first byte.
  struct Part {
    const unsigned char *bytes;
    std::size_t length;
    std::uint64_t base;
  };

  // One step per state: each reads the part from at in its state, perhaps
  // moves to another state, and returns where the next step begins (the
  // part's length when it has read to the end of the part, or failed).
  std::size_t lead_step(Part part, std::size_t at) noexcept;
  std::size_t integer_step(Part part, std::size_t at) noexcept;
  std::size_t fraction_step(Part part, std::size_t at) noexcept;
  std::size_t fraction_zeros_step(Part part, std::size_t at) noexcept;
  std::size_t exponent_lead_step(Part part, std::size_t at) noexcept;
  std::size_t exponent_step(Part part, std::size_t at) noexcept;
  std::size_t special_step(Part part, std::size_t at) noexcept;

  // Records the error and passes over the rest of the text; returns the
  // part's length.
  std::size_t fail(RealScanError error, std::uint64_t index, char byte,
                   Part part) noexcept;
  // An exponent letter, or a sign after a digit or the point, begins the
  // exponent; false for any other byte.
  bool begin_exponent(unsigned char ch) noexcept;

  RealScan scan_;                    // digits, sign and error so far
  State state_{State::lead};         // where the next byte goes
  std::uint64_t seen_{0};            // bytes fed so far
  std::uint64_t integer_count_{0};   // integer digits from the first nonzero
  std::uint64_t zero_count_{0};      // zeros after the point, no digit before
  bool fraction_significant_{false}; // a nonzero digit ended those zeros
  bool exponent_negative_{false};
  std::int32_t exponent_value_{0};
  static constexpr std::uint64_t special_length = 3; // INF, NAN
  std::uint64_t special_index_{0};                   // where the I or N stands
  char special_[special_length]{}; // the first bytes from there
  std::uint64_t special_count_{0};
};

} // namespace rio
