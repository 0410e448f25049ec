// Settling one item of a free-format read statement from what the take
// gives, and storing each value by the kind of its item: inline, so that a
// list whose kinds are fixed where it is written settles each item by the
// code of its kind alone.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rio/list/read_diagnostics.h"
#include "rio/list/value_conversion.h"
#include "rio/list/value_scanner.h"
#include "rio/list/value_take.h"
#include "rio/number/plain_number.h"

namespace rio {

// One item of a read statement's list.
struct ItemDescriptor {
  ItemKind kind;
  std::size_t length; // 4 for integer and real; the declared length else
  void *address;      // where the value is stored
};

namespace settling {

// Subtle: the out-of-line stores below take the item by value. A list
// written in the program is an array of the caller's, and an item passed by
// address would let the array escape into a call the compiler cannot see:
// its kinds would then be read from memory after every call, not known
// where the list is written (in a build without link-time optimisation, or
// with it across calls it does not look into).

// Stores a character value into a character item: its first item.length
// bytes, or the value padded with blanks. Subtle: every value text lies
// where the sixteen bytes from its start may be read (a transfer buffer, or
// a joined value's kept bytes), so an item of 8 to 16 bytes is filled from
// two words without library calls.
void assign_character_otherwise(ItemDescriptor item, std::string_view text);

// assign_value for a value that the take's lanes found (take_usual_value)
// and that is not in its plain spelling: the value as the take would give
// it, converted in full.
[[gnu::noinline]] void assign_usual_fully(const FreeRead &read,
                                          ItemDescriptor item,
                                          std::string_view text);

// assign_character_otherwise, an item of eight bytes (a source's name) in
// the caller: one word of the value, its bytes past the value's end
// blanks, stored at once.
//   "KILDE1" -> "KILDE1  "     "SOURCE-NAME" -> "SOURCE-N"
[[gnu::always_inline]] inline void assign_character(const ItemDescriptor &item,
                                                    std::string_view text) {
  if constexpr (std::endian::native == std::endian::little) {
    if (item.length == sizeof(std::uint64_t)) {
      constexpr std::uint64_t blanks = 0x2020202020202020ULL;
      std::uint64_t word;
      std::memcpy(&word, text.data(), sizeof word);
      const std::size_t kept =
          text.size() < sizeof word ? text.size() : sizeof word;
      // The low kept bytes of a word; the shift of 8 * kept bits in two
      // halves, so that a whole word takes no shift by its width.
      const auto half = static_cast<unsigned>(4 * kept);
      const std::uint64_t keep = ~((~std::uint64_t{0} << half) << half);
      word = (word & keep) | (blanks & ~keep);
      std::memcpy(item.address, &word, sizeof word);
      return;
    }
  }
  assign_character_otherwise(item, text);
}

// Stores a value into its item: a character value as it stands, a number
// converted by the item's kind (in its plain spelling at once); a number
// that cannot be converted raises its diagnostic.
[[gnu::always_inline]] inline void assign_value(const FreeRead &read,
                                                const ItemDescriptor &item,
                                                const ScannedValue &value) {
  if (item.kind == ItemKind::character) {
    assign_character(item, value.text);
  } else if (item.kind == ItemKind::integer) {
    const IntegerConversion number = integer_value(value);
    if (number.fault.kind != ReadFaultKind::none) [[unlikely]] {
      raise_read_fault(read, value, number.fault);
    }
    std::memcpy(item.address, &number.value, sizeof number.value);
  } else {
    const RealConversion real = real_bits(value);
    if (real.fault.kind != ReadFaultKind::none) [[unlikely]] {
      raise_read_fault(read, value, real.fault);
    }
    std::memcpy(item.address, &real.bits, sizeof real.bits);
  }
}

// assign_value for a value that the take's lanes found, its text alone: a
// character value as it stands, a number in its plain spelling converted
// at once; anything else by assign_usual_fully.
[[gnu::always_inline]] inline void assign_usual(const FreeRead &read,
                                                const ItemDescriptor &item,
                                                std::string_view text) {
  if (item.kind == ItemKind::character) {
    assign_character(item, text);
    return;
  }
  if (item.kind == ItemKind::integer) {
    std::int32_t number;
    if (convert_plain_integer(text.data(), text.size(), number)) [[likely]] {
      std::memcpy(item.address, &number, sizeof number);
      return;
    }
  } else {
    std::uint32_t bits;
    if (convert_plain_real(text.data(), text.size(), bits)) [[likely]] {
      std::memcpy(item.address, &bits, sizeof bits);
      return;
    }
  }
  assign_usual_fully(read, item, text);
}

// Settles one item from what the take gives: a value, or nothing for a null
// value or a slash, passing over record ends. more_follow: items follow it
// in the list.
[[gnu::always_inline]] inline void
settle_item(FreeRead &read, const ItemDescriptor &item, bool more_follow) {
  // The usual value first, from its text alone.
  std::string_view text;
  if (take_usual_value(read, Taking::items, text, more_follow)) [[likely]] {
    assign_usual(read, item, text);
    return;
  }
  if (item.kind == ItemKind::character &&
      take_usual_delimited(read, Taking::items, text)) {
    assign_character(item, text);
    return;
  }
  // Subtle: the kinds are told apart by comparisons, the usual ones first,
  // not by a table of jumps, whose one indirect branch the processor
  // foresees worse than a few direct ones.
  for (;;) {
    const ScannedValue value = take_value(read, item.kind, Taking::items);
    if (value.kind == ValueKind::undelimited) [[likely]] {
      assign_value(read, item, value);
      return;
    }
    if (value.kind == ValueKind::delimited) {
      assign_character(item, value.text);
      return;
    }
    if (value.kind == ValueKind::fault) [[unlikely]] {
      raise_read_fault(read, value, *value.fault);
    }
    if (value.kind != ValueKind::blank_record &&
        value.kind != ValueKind::end_of_record) {
      return; // a null value or a slash
    }
    next_record(read);
  }
}

} // namespace settling

} // namespace rio
