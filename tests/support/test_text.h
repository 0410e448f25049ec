// Texts that tests compare and show: bytes that show where they were cut,
// bytes made visible in a failure message, and what a diagnostic ends with.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace pv_test {

// The exit statuses of the three levels of diagnostics.
inline constexpr int exit_level_w = 4;
inline constexpr int exit_level_e = 8;
inline constexpr int exit_level_s = 12;

// The location line that ends a diagnostic, with its CR LF.
//   location(33) -> " Error occurs at or near line 33 of _MAIN__   \r\n"
inline std::string location(int line) {
  return " Error occurs at or near line " + std::to_string(line) +
         " of _MAIN__   \r\n";
}

// Bytes that show where they were cut: 'a' to 'z' over and over.
inline std::string pattern(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) {
    text[i] = static_cast<char>('a' + i % 26);
  }
  return text;
}

// The bytes with CR, LF, TAB and every other byte outside printable ASCII
// written as \r, \n, \t and \xHH. With line_breaks, each \n is followed by
// a real line break, for a diff of whole streams.
//   the bytes 'a', CR, LF, 0xE6 -> the text a\r\n\xE6
inline std::string visible(std::string_view bytes, bool line_breaks = false) {
  std::string shown;
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += line_breaks ? "\\n\n" : "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown;
}

} // namespace pv_test
