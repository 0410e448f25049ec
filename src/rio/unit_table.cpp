// The table of unit records and the closing of all units.
#include "rio/unit_table.h"

#include <forward_list>
#include <memory>

#include "rio/records.h"

namespace rio {
namespace {

// Both containers keep a record at a fixed address while others are added, so a reference from
// unit_record stays valid as the table grows.
struct UnitTable {
  std::unique_ptr<Unit> direct[100];
  // Numbers of 100 and more, in order of first use.
  std::forward_list<Unit> others;
};

UnitTable unit_table;

UnitTable &table() { return unit_table; }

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

// A negative number fails the range test that guards the array index, and is then kept in the list
// like one of 100 or more.
Unit &unit_record(std::int32_t number) {
  UnitTable &t = table();
  if (number >= 0 && number < 100) {
    std::unique_ptr<Unit> &slot = t.direct[number];
    if (!slot) {
      slot = std::make_unique<Unit>();
      slot->number = number;
      give_defaults(*slot);
    }
    return *slot;
  }
  // A singly linked list can insert only after a known node, so before follows one step behind and
  // ends at the last node on a miss.
  auto before = t.others.before_begin();
  for (auto it = t.others.begin(); it != t.others.end(); before = it++) {
    if (it->number == number) {
      return *it;
    }
  }
  Unit &unit = *t.others.emplace_after(before);
  unit.number = number;
  return unit;
}

std::int32_t console_unit(Direction direction) {
  return direction == Direction::input ? console_input_unit
                                       : console_output_unit;
}

void close_all_units(int line) {
  UnitTable &t = table();
  // A slot is null until its number is first used, so that test must come before the state is
  // read.
  for (std::unique_ptr<Unit> &slot : t.direct) {
    if (slot && slot->state == UnitState::open &&
        slot->standard == StandardStream::none) {
      disconnect_unit(slot->number, line);
    }
  }
  for (Unit &unit : t.others) {
    if (unit.state == UnitState::open) {
      disconnect_unit(unit.number, line);
    }
  }
  // complete_console_output is passed no line, so the line is stored in the record of unit 6
  // first; unit_record creates that record if nothing has used the unit yet.
  unit_record(console_output_unit).statement_line = line;
  complete_console_output();
}

} // namespace rio
