// Free-format input: settling the items of a read statement from the values
// the scanner finds, null values and repeat counts, and storing each value
// by the kind of its item.
#include "rio/list/free_input.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "diag/diagnostic.h"
#include "rio/list/read_diagnostics.h"
#include "rio/list/value_conversion.h"
#include "rio/list/value_scanner.h"
#include "rio/number/joined_value.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {
namespace {

// Stores a character value into a character item: its first item.length
// bytes, or the value padded with blanks. Subtle: every value text lies
// where the sixteen bytes from its start may be read (a transfer buffer, or
// a joined value's kept bytes), so an item of 8 to 16 bytes is filled from
// two words without library calls.
void assign_character(const ItemDescriptor &item, std::string_view text) {
  char *target = static_cast<char *>(item.address);
  const std::size_t kept =
      text.size() < item.length ? text.size() : item.length;
  if constexpr (std::endian::native == std::endian::little) {
    if (item.length >= sizeof(std::uint64_t) &&
        item.length <= 2 * sizeof(std::uint64_t)) {
      constexpr std::uint64_t blanks = 0x2020202020202020ULL;
      // low_bytes[n]: the low n bytes of a word.
      constexpr std::array<std::uint64_t, 9> low_bytes = {0,
                                                          0xFF,
                                                          0xFFFF,
                                                          0xFFFFFF,
                                                          0xFFFFFFFF,
                                                          0xFFFFFFFFFF,
                                                          0xFFFFFFFFFFFF,
                                                          0xFFFFFFFFFFFFFF,
                                                          ~std::uint64_t{0}};
      std::uint64_t words[2];
      std::memcpy(words, text.data(), sizeof words);
      const std::uint64_t keep_first = low_bytes[kept < 8 ? kept : 8];
      const std::uint64_t keep_second = low_bytes[kept > 8 ? kept - 8 : 0];
      words[0] = (words[0] & keep_first) | (blanks & ~keep_first);
      words[1] = (words[1] & keep_second) | (blanks & ~keep_second);
      // Two stores of eight bytes, overlapping when the item is shorter
      // than sixteen.
      char padded[sizeof words];
      std::memcpy(padded, words, sizeof padded);
      std::memcpy(target, padded, 8);
      std::memcpy(target + item.length - 8, padded + item.length - 8, 8);
      return;
    }
  }
  std::memcpy(target, text.data(), kept);
  std::memset(target + kept, ' ', item.length - kept);
}

// Stores a value into its item: a character value as it stands, a number
// converted by the item's kind (in its plain spelling at once).
[[gnu::always_inline]] inline void assign_value(const FreeRead &read,
                                                const ItemDescriptor &item,
                                                const ScannedValue &value) {
  std::int32_t number = 0;
  std::uint32_t bits = 0;
  if (item.kind == ItemKind::character) {
    assign_character(item, value.text);
  } else if (item.kind == ItemKind::integer) {
    number = integer_value(read, value);
    std::memcpy(item.address, &number, sizeof number);
  } else {
    bits = real_bits(read, value);
    std::memcpy(item.address, &bits, sizeof bits);
  }
}

// Keeps the value for the items a repeat count hands it on to.
void keep_for_repetition(FreeRead &read, FreeRead::Last kind,
                         const ScannedValue &value) {
  PV_CHECK(value.repeat > 1);
  read.last = kind;
  read.repeat_left = value.repeat - 1;
  JoinedValue &kept = read.unit->scratch.repeated;
  if (value.joined != nullptr) {
    kept = *value.joined;
  } else {
    kept.clear();
    kept.append(value.text.data(), value.text.size());
  }
}

// The item receives the last value again.
void take_repeated(FreeRead &read, const ItemDescriptor &item) {
  const JoinedValue &kept = read.unit->scratch.repeated;
  switch (read.last) {
  case FreeRead::Last::null:
    return;
  case FreeRead::Last::character:
    if (item.kind != ItemKind::character) {
      report_plain(read, diag::MessageId::character_constant_given);
    }
    assign_character(item, kept.kept());
    return;
  case FreeRead::Last::numeric: {
    if (item.kind == ItemKind::character) {
      report_with_record(read, diag::MessageId::character_constant_expected);
    }
    ScannedValue value;
    value.kind = ValueKind::undelimited;
    value.text = kept.kept();
    value.joined = &kept;
    assign_value(read, item, value);
    return;
  }
  }
}

// Settles one item: the next value, a null value or the slash, passing over
// record ends; or the last value again while a repeat count lasts.
[[gnu::always_inline]] inline void settle_item(FreeRead &read,
                                               const ItemDescriptor &item) {
  if (read.slash_seen) {
    return;
  }
  if (read.repeat_left > 0) {
    --read.repeat_left;
    take_repeated(read, item);
    return;
  }
  for (;;) {
    const ScannedValue value = scan_value(read, item.kind);
    switch (value.kind) {
    case ValueKind::end_of_record:
      next_record(read);
      continue;
    case ValueKind::slash:
      read.slash_seen = true;
      return;
    case ValueKind::null:
      if (value.repeat > 1) {
        read.last = FreeRead::Last::null;
        read.repeat_left = value.repeat - 1;
      }
      return;
    case ValueKind::delimited:
      assign_character(item, value.text);
      if (value.repeat > 1) {
        keep_for_repetition(read, FreeRead::Last::character, value);
      }
      return;
    case ValueKind::undelimited:
      assign_value(read, item, value);
      if (value.repeat > 1) {
        keep_for_repetition(read,
                            item.kind == ItemKind::character
                                ? FreeRead::Last::character
                                : FreeRead::Last::numeric,
                            value);
      }
      return;
    }
  }
}

} // namespace

void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items) {
  for (const ItemDescriptor &item : items) {
    settle_item(read, item);
  }
  finish_record(read);
}

} // namespace rio
