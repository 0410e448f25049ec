// The table's columns: a figure right-justified in its field.
#pragma once

#include <cstddef>
#include <string>

namespace kildekort {

// Right-justifies text in a field of width characters (the table's figures
// are ASCII: numbers and counts); text as long as the field or longer
// stands as it is.
//   right("5", 4) -> "   5"
inline std::string right(const std::string &text, std::size_t width) {
  return text.size() >= width ? text
                              : std::string(width - text.size(), ' ') + text;
}

} // namespace kildekort
