// The table of unit records and the closing of all units.
#include "rio/unit/unit_table.h"

#include <forward_list>
#include <memory>

#include "rio/unit/records.h"

namespace rio {
namespace {

// Numbers of 100 and more, in order of first use.
std::forward_list<Unit> other_unit_records;

// Switches on unit.number, so the caller sets that first; numbers other than 0, 5 and 6 keep
// Unit's member initialisers.
void give_defaults(Unit &unit) {
  switch (unit.number) {
  case console_input_unit:
    unit.standard = StandardStream::input;
    unit.action = Action::read;
    break;
  case console_output_unit:
    unit.standard = StandardStream::output;
    unit.action = Action::write;
    unit.first_character_control = true;
    break;
  case error_unit:
    unit.standard = StandardStream::error;
    unit.action = Action::write;
    break;
  default:
    break;
  }
}

} // namespace

// The inline unit_record in the header reads filled slots here directly, and calls
// make_or_find_unit_record for every other case.
std::unique_ptr<Unit> direct_unit_records[direct_unit_count];

Unit &make_or_find_unit_record(std::int32_t number) {
  if (number >= 0 && number < direct_unit_count) {
    std::unique_ptr<Unit> &slot = direct_unit_records[number];
    if (!slot) {
      slot = std::make_unique<Unit>();
      slot->number = number;
      give_defaults(*slot);
    }
    return *slot;
  }
  // before trails it by one node, so when the search runs out it stands at the last node, or at
  // before_begin of an empty list, and emplace_after appends: with 120 and 105 held, 130 goes in
  // after 105.
  auto before = other_unit_records.before_begin();
  for (auto it = other_unit_records.begin(); it != other_unit_records.end();
       before = it++) {
    if (it->number == number) {
      return *it;
    }
  }
  Unit &unit = *other_unit_records.emplace_after(before);
  unit.number = number;
  return unit;
}

std::int32_t console_unit(Direction direction) {
  return direction == Direction::input ? console_input_unit
                                       : console_output_unit;
}

void close_all_units(int line) {
  for (std::unique_ptr<Unit> &slot : direct_unit_records) {
    if (slot && slot->open && slot->standard == StandardStream::none) {
      disconnect_unit(slot->number, line);
    }
  }
  // No test for a standard stream is needed here, as give_defaults is applied to direct slots
  // only.
  for (Unit &unit : other_unit_records) {
    if (unit.open) {
      disconnect_unit(unit.number, line);
    }
  }
  complete_console_output(line);
}

// Destroys the records, so a Unit reference or the unit pointer of a Statement taken earlier
// dangles afterwards.
void reset_unit_table() {
  for (std::unique_ptr<Unit> &slot : direct_unit_records) {
    slot.reset();
  }
  other_unit_records.clear();
}

} // namespace rio
