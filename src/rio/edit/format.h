// Formats held as byte strings: an opening parenthesis, the items, a
// closing parenthesis; multi-byte operands big-endian. The fixed formats of
// the program are encoded at compile time, and a walker hands out one item
// at a time.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace rio {

enum class FormatCode : unsigned char {
  open = 0x01,    // no operands
  literal = 0x20, // 2-byte length n, then n bytes of text
  slash = 0x2A,   // no operands
  a_edit = 0x3B,  // 2-byte width
  f_edit = 0x08,  // 1-byte width, 1-byte fraction digits
  tab = 0x24,     // 2-byte column (1-based)
  close = 0x04,   // no operands
};

// One item of a format, as written in the program and as the walker hands
// it out.
struct FormatItem {
  FormatCode code;
  std::string_view text{}; // literal
  int width{0};            // A and F width, T column
  int digits{0};           // F fraction digits
};

inline constexpr std::size_t format_capacity = 256;

struct EncodedFormat {
  unsigned char bytes[format_capacity]{};
  std::size_t size{0};
  bool tabs_only{true}; // every item positions (T); none transfers
};

consteval FormatItem literal(std::string_view text) {
  return {FormatCode::literal, text};
}
consteval FormatItem slash() { return {FormatCode::slash}; }
consteval FormatItem a_edit(int width) {
  return {FormatCode::a_edit, {}, width};
}
consteval FormatItem f_edit(int width, int digits) {
  return {FormatCode::f_edit, {}, width, digits};
}
consteval FormatItem tab(int column) { return {FormatCode::tab, {}, column}; }

// Encodes the items between the parentheses.
//   encode_format({literal("  x:"), f_edit(12, 1)})
//     -> 01 20 00 04 20 20 78 3A 08 0C 01 04
//   encode_format({slash(), slash(), slash(), slash(), tab(2)})
//     -> 01 2A 2A 2A 2A 24 00 02 04
consteval EncodedFormat encode_format(std::initializer_list<FormatItem> items) {
  EncodedFormat format;
  auto put = [&format](unsigned value) {
    if (format.size == format_capacity) {
      throw "format too long"; // a compile-time error, never run
    }
    format.bytes[format.size++] = static_cast<unsigned char>(value & 0xFF);
  };
  put(static_cast<unsigned>(FormatCode::open));
  for (const FormatItem &item : items) {
    format.tabs_only = format.tabs_only && item.code == FormatCode::tab;
    put(static_cast<unsigned>(item.code));
    switch (item.code) {
    case FormatCode::literal:
      put(static_cast<unsigned>(item.text.size()) >> 8);
      put(static_cast<unsigned>(item.text.size()));
      for (char c : item.text) {
        put(static_cast<unsigned char>(c));
      }
      break;
    case FormatCode::a_edit:
    case FormatCode::tab:
      put(static_cast<unsigned>(item.width) >> 8);
      put(static_cast<unsigned>(item.width));
      break;
    case FormatCode::f_edit:
      put(static_cast<unsigned>(item.width));
      put(static_cast<unsigned>(item.digits));
      break;
    default:
      break;
    }
  }
  put(static_cast<unsigned>(FormatCode::close));
  return format;
}

static_assert(encode_format({tab(2)}).tabs_only);
static_assert(!encode_format({slash(), tab(2)}).tabs_only);
static_assert(!encode_format({tab(2), f_edit(12, 1)}).tabs_only);

// Decodes the item at position (just after the opening parenthesis to
// begin with) and moves position past it.
FormatItem next_format_item(const EncodedFormat &format, std::size_t &position);

} // namespace rio
