// The numbers of scanned values, converted by the kind of their item: the
// number, or what is wrong with the value as a ReadFault.
#pragma once

#include <cstdint>
#include <optional>

#include "rio/list/read_fault.h"
#include "rio/list/value_scanner.h"
#include "rio/number/plain_number.h"

namespace rio {

struct IntegerConversion {
  std::int32_t value{0};
  ReadFault fault{}; // kind none when the value converted
};

struct RealConversion {
  std::uint32_t bits{0};
  ReadFault fault{}; // kind none when the value converted
};

// integer_value and real_bits for a value that is not in its plain
// spelling: the scanners and the full conversion.
IntegerConversion integer_value_fully(const ScannedValue &value);
RealConversion real_bits_fully(const ScannedValue &value);

// The integer an undelimited value (or a repeat count) spells; an
// invalid_character fault for a character that does not belong,
// integer_out_of_range beyond 32 bits. A value in its plain spelling is
// converted at once, which gives the same value. A value joined from pieces,
// or kept for a repeat count, is converted from every one of its digits.
//   "+0012" -> 12     "-7" -> -7     "3.0" at 4 -> invalid_character '.' at 5
[[gnu::always_inline]] inline IntegerConversion
integer_value(const ScannedValue &value) {
  IntegerConversion conversion;
  if (value.joined == nullptr &&
      convert_plain_integer(value.text.data(), value.text.size(),
                            conversion.value)) {
    return conversion;
  }
  return integer_value_fully(value);
}

// The bits of the single an undelimited value spells; an invalid_character
// fault for a character that does not belong, real_out_of_range beyond the
// single range. A value that underflows gives +0.0. A value in its plain
// spelling is converted at once, which gives the same bits.
//   "1.5" -> 0x3FC00000     "-INF" -> 0xFF800000
//   "1E39" at 7 -> real_out_of_range at 7
[[gnu::always_inline]] inline RealConversion
real_bits(const ScannedValue &value) {
  RealConversion conversion;
  if (value.joined == nullptr &&
      convert_plain_real(value.text.data(), value.text.size(),
                         conversion.bits)) {
    return conversion;
  }
  return real_bits_fully(value);
}

// The double nearest the number an undelimited value spells, from every one
// of its digits; meant for a value that real_bits converts without a fault.
// None for a value longer than what a joined value keeps of it
// (JoinedValue::kept_capacity bytes), whose later digits are not kept.
//   "6222875.25" -> 6222875.25 (single precision holds 6222875.0)
std::optional<double> exact_real_value(const ScannedValue &value);

} // namespace rio
