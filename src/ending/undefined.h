// The guard against using a variable that no statement has given a value:
// variables start filled with the byte 0x8B, and a variable whose bytes all
// still equal it is undefined.
#pragma once

#include <cstddef>
#include <string_view>

namespace ending {

inline constexpr unsigned char undefined_byte = 0x8B;

// A guarded variable: its lower-case name, where it lives and its size.
struct Guarded {
  std::string_view name;
  const void *address;
  std::size_t length;
};

// Sets every byte of the variable to the undefined pattern.
void fill_undefined(void *address, std::size_t length);

// Diagnostic 323 naming the variable, at the statement line; ends the
// process.
[[noreturn]] void report_undefined(const Guarded &variable, int line);

// Returns when the variable is defined; otherwise diagnostic 323 naming it,
// at the statement line, which ends the process.
inline void check_defined(const Guarded &variable, int line) {
  const unsigned char *bytes =
      static_cast<const unsigned char *>(variable.address);
  for (std::size_t i = 0; i < variable.length; ++i) {
    if (bytes[i] != undefined_byte) {
      return;
    }
  }
  report_undefined(variable, line);
}

} // namespace ending
