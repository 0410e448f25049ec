// The guard against using a variable that no statement has given a value:
// variables start filled with the byte 0x8B, and a variable whose bytes all
// still equal it is undefined.
#pragma once

#include <cstddef>
#include <string_view>

namespace diag {

inline constexpr unsigned char undefined_byte = 0x8B;

// A guarded variable: its lower-case name, where it lives and its size.
struct Guarded {
  std::string_view name;
  const void *address;
  std::size_t length;
};

// Sets every byte of the variable to the undefined pattern.
void fill_undefined(void *address, std::size_t length);

// Returns when the variable is defined; otherwise diagnostic 323 naming it,
// at the statement line, which ends the process.
void check_defined(const Guarded &variable, int line);

} // namespace diag
