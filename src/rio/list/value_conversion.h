// The numbers of scanned values, converted by the kind of their item, with
// the conversion diagnostics.
#pragma once

#include <cstdint>

#include "rio/list/value_scanner.h"
#include "rio/number/plain_number.h"

namespace rio {

// integer_value and real_bits for a value that is not in its plain
// spelling: the scanners and the full conversion, with the diagnostics.
std::int32_t integer_value_fully(const ValueScan &scan,
                                 const ScannedValue &value);
std::uint32_t real_bits_fully(const ValueScan &scan, const ScannedValue &value);

// The integer an undelimited value (or a repeat count) spells; diagnostic
// 173 for a character that does not belong, 171 beyond 32 bits. A value in
// its plain spelling is converted at once, which gives the same value.
//   "+0012" -> 12     "-7" -> -7     "3.0" -> 173 quoting "."
[[gnu::always_inline]] inline std::int32_t
integer_value(const ValueScan &scan, const ScannedValue &value) {
  std::int32_t number = 0;
  if (value.joined == nullptr &&
      convert_plain_integer(value.text.data(), value.text.size(), number)) {
    return number;
  }
  return integer_value_fully(scan, value);
}

// The bits of the single an undelimited value spells; diagnostic 173 for a
// character that does not belong, 176 beyond the single range. A value that
// underflows gives +0.0. A value in its plain spelling is converted at once,
// which gives the same bits.
//   "1.5" -> 0x3FC00000     "-INF" -> 0xFF800000     "1E39" -> 176
[[gnu::always_inline]] inline std::uint32_t
real_bits(const ValueScan &scan, const ScannedValue &value) {
  std::uint32_t bits = 0;
  if (value.joined == nullptr &&
      convert_plain_real(value.text.data(), value.text.size(), bits)) {
    return bits;
  }
  return real_bits_fully(scan, value);
}

} // namespace rio
