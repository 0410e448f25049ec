// Free-format input: the items of a read statement settled in list order.
#include "rio/list/free_input.h"

#include "rio/list/item_settling.h"
#include "rio/unit/records.h"

namespace rio {

void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items) {
  for (const ItemDescriptor &item : items) {
    settling::settle_item(read, item, &item != &items.back());
  }
  finish_record(read);
}

} // namespace rio
