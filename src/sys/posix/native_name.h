// Names in Windows conventions as this system takes them.
#pragma once

#include <cstddef>

// Subtle: names follow Windows conventions, so every backslash is turned into
// the directory separator of this system. Names are at most a few hundred
// bytes (a 100-byte field or a 255-byte typed line); longer ones are cut.
namespace sys {

constexpr std::size_t native_name_capacity = 4096;

struct NativeName {
  char text[native_name_capacity];
  explicit NativeName(const char *name) {
    std::size_t i = 0;
    for (; name[i] != '\0' && i + 1 < native_name_capacity; ++i) {
      text[i] = name[i] == '\\' ? '/' : name[i];
    }
    text[i] = '\0';
  }
};

} // namespace sys
