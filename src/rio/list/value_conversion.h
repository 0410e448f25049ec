// The numbers of scanned values, converted by the kind of their item, with
// the conversion diagnostics.
#pragma once

#include <cstdint>

#include "rio/list/value_scanner.h"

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

} // namespace rio
