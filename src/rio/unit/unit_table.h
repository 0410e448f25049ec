// The table of unit records: numbers 0 to 99 directly, larger ones in a
// list; the preconnected standard units; the closing of all units.
#pragma once

#include <cstdint>
#include <memory>

#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {

inline constexpr std::int32_t console_input_unit = 5;
inline constexpr std::int32_t console_output_unit = 6;
inline constexpr std::int32_t error_unit = 0;

inline constexpr std::int32_t direct_unit_count = 100;

// The records of units 0 to 99 by number; a slot is empty until the unit is
// first used.
extern std::unique_ptr<Unit> direct_unit_records[direct_unit_count];

// The unit record of a number with no record yet, or of 100 and more.
Unit &make_or_find_unit_record(std::int32_t number);

// The unit record of the number, created (every field zero) on first use;
// units 5, 6 and 0 are created as the standard streams.
inline Unit &unit_record(std::int32_t number) {
  if (number >= 0 && number < direct_unit_count) {
    if (Unit *unit = direct_unit_records[number].get()) {
      return *unit;
    }
  }
  return make_or_find_unit_record(number);
}

// Begins a transfer statement of the given line on the unit: opens the file
// at the first transfer and checks that the file permits the direction.
inline Statement begin_transfer(std::int32_t number, Direction direction,
                                int line) {
  Unit &unit = unit_record(number);
  // Subtle: ready_for holds what !unit.open || !transfer_permitted(unit,
  // direction) would say once it has been false, so one flag is read.
  if (!ready_for(unit, direction)) [[unlikely]] {
    open_for_transfer(unit, direction, line);
  }
  // Subtle: the disconnect writes out a buffer that holds output, and
  // would drop it after a read; the program never turns a unit round.
  if (direction == Direction::output) {
    PV_CHECK(!unit.read_from);
    unit.written = true;
  } else {
    PV_CHECK(!unit.written);
    unit.read_from = true;
  }
  Statement statement;
  statement.unit = &unit;
  statement.line = line;
  return statement;
}

// The unit a console statement uses: 5 for a read, 6 for a write.
std::int32_t console_unit(Direction direction);

// Disconnects every open unit that is not a standard stream and completes a
// pending console line; called whenever the process ends.
void close_all_units(int line);

// Forgets every unit record, closing nothing, as at process start. Only for
// a harness that runs the program many times in one process.
void reset_unit_table();

} // namespace rio
