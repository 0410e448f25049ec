// Free-format input: values separated by blanks, TABs, commas, slashes and
// record ends, converted by the kind of the item that receives them, with
// null values, repeat counts and delimited character values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rio/list/item_settling.h"
#include "rio/list/value_scanner.h"
#include "rio/list/value_take.h"
#include "rio/unit/records.h"

namespace rio {

// Settles the items in list order: each receives its value, or is left
// untouched (null value, slash). Then the rest of the record is discarded.
// For a list made at run time; a list written in the program takes the
// form below, by the same steps.
void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items);

// An item whose kind is fixed where the list is written.
template <ItemKind Kind> struct KindedItem {
  std::size_t length; // 4 for integer and real; the declared length else
  void *address;      // where the value is stored
};

inline KindedItem<ItemKind::integer> integer_item(std::int32_t &variable) {
  return {sizeof variable, &variable};
}

inline KindedItem<ItemKind::real> real_item(float &variable) {
  return {sizeof variable, &variable};
}

template <std::size_t N>
KindedItem<ItemKind::character> character_item(char (&variable)[N]) {
  return {N, variable};
}

// read_free_items for a list whose kinds are fixed where it is written:
// one function for each list of kinds, which settles each item by the code
// of its kind alone.
//   read_free_items(read, integer_item(n), real_item(x))
template <ItemKind... Kinds>
[[gnu::noinline]] void read_free_items(FreeRead &read,
                                       KindedItem<Kinds>... items) {
  // Subtle: each item's descriptor is made where it is settled, not kept
  // in an array, so that nothing of the list need stand in memory.
  std::size_t left = sizeof...(Kinds);
  (settling::settle_item(read, {Kinds, items.length, items.address},
                         --left > 0),
   ...);
  finish_record(read);
}

} // namespace rio
