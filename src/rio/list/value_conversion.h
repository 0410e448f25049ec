// The numbers of scanned values, converted by the kind of their item, with
// the conversion diagnostics.
#pragma once

#include <cstdint>

#include "rio/list/value_scanner.h"
#include "rio/number/plain_number.h"

namespace rio {

// The integer an undelimited value (or a repeat count) spells; diagnostic
// 173 for a character that does not belong, 171 beyond 32 bits.
//   "+0012" -> 12     "-7" -> -7     "3.0" -> 173 quoting "."
std::int32_t integer_value(const ValueScan &scan, const ScannedValue &value);

// The bits of the single an undelimited value spells; diagnostic 173 for a
// character that does not belong, 176 beyond the single range. A value that
// underflows gives +0.0.
//   "1.5" -> 0x3FC00000     "-INF" -> 0xFF800000     "1E39" -> 176
std::uint32_t real_bits(const ValueScan &scan, const ScannedValue &value);

// The same for a value in its plain spelling, at once; false, storing
// nothing, for any other (the caller then takes the functions above).
[[gnu::always_inline]] inline bool
plain_integer_value(const ScannedValue &value, std::int32_t &number) {
  return value.joined == nullptr &&
         convert_plain_integer(value.text.data(), value.text.size(), number);
}

[[gnu::always_inline]] inline bool plain_real_bits(const ScannedValue &value,
                                                   std::uint32_t &bits) {
  return value.joined == nullptr &&
         convert_plain_real(value.text.data(), value.text.size(), bits);
}

} // namespace rio
