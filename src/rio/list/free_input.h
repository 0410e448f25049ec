// Free-format input: values separated by blanks, TABs, commas, slashes and
// record ends, converted by the kind of the item that receives them, with
// null values, repeat counts and delimited character values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rio/list/value_scanner.h"
#include "rio/unit/records.h"

namespace rio {

// One item of a read statement's list.
struct ItemDescriptor {
  ItemKind kind;
  std::size_t length; // 4 for integer and real; the declared length else
  void *address;      // where the value is stored
};

// The state of one free-format read statement: the scanner's, and what the
// settling of items keeps from one item to the next.
struct FreeRead : ValueScan {
  std::int64_t repeat_left{0}; // further items that receive the last value
  enum class Last { null, numeric, character } last{Last::null};
  bool slash_seen{false}; // a slash has ended the taking of values
};

// Starts a read statement on the unit and fetches its first record.
inline FreeRead begin_free_read(std::int32_t unit, int line) {
  FreeRead read;
  static_cast<Statement &>(read) = begin_read(unit, line);
  fetch_record(read);
  return read;
}

// Settles the items in list order: each receives its value, or is left
// untouched (null value, slash). Then the rest of the record is discarded.
void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items);

} // namespace rio
