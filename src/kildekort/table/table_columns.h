// The table's columns: a figure right-justified in its field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace kildekort {

// Right-justifies UTF-8 text in a field of width characters (a character
// is a byte that does not continue another's); text as long as the field
// or longer stands as it is.
//   right("5", 4) -> "   5"
//   right("på én linje", 14) -> "   på én linje"
inline std::string right(const std::string &text, std::size_t width) {
  const auto characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  return characters >= width ? text
                             : std::string(width - characters, ' ') + text;
}

} // namespace kildekort
