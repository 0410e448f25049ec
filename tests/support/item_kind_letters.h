// The kind of an item by a letter, as the value tests write their lists of
// items: i integer, r real, anything else character.
#pragma once

#include "rio/list/value_scanner.h"

namespace pv_test {

inline rio::ItemKind kind_of(char letter) {
  switch (letter) {
  case 'i':
    return rio::ItemKind::integer;
  case 'r':
    return rio::ItemKind::real;
  default:
    return rio::ItemKind::character;
  }
}

} // namespace pv_test
