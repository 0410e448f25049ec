// The table of unit records: numbers 0 to 99 directly, larger ones in a
// list; the preconnected standard units; the closing of all units.
#pragma once

#include <cstdint>

#include "rio/unit.h"

namespace rio {

inline constexpr std::int32_t console_input_unit = 5;
inline constexpr std::int32_t console_output_unit = 6;
inline constexpr std::int32_t error_unit = 0;

// The unit record of the number, created (every field zero) on first use;
// units 5, 6 and 0 are created as the standard streams.
Unit &unit_record(std::int32_t number);

// The unit a console statement uses: 5 for a read, 6 for a write.
std::int32_t console_unit(Direction direction);

// Disconnects every open unit that is not a standard stream and completes a
// pending console line; called whenever the process ends.
void close_all_units(int line);

} // namespace rio
