// Free-format input: values separated by blanks, TABs, commas, slashes and
// record ends, converted by the kind of the item that receives them, with
// null values, repeat counts and delimited character values.
#pragma once

#include <cstddef>
#include <span>

#include "rio/list/value_scanner.h"
#include "rio/list/value_take.h"

namespace rio {

// One item of a read statement's list.
struct ItemDescriptor {
  ItemKind kind;
  std::size_t length; // 4 for integer and real; the declared length else
  void *address;      // where the value is stored
};

// Settles the items in list order: each receives its value, or is left
// untouched (null value, slash). Then the rest of the record is discarded.
void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items);

} // namespace rio
