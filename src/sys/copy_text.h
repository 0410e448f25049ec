// Copying a message into a caller's buffer, as the error texts of every back
// end hand them out. Only the platform layer includes this.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace sys {

// Copies at most capacity - 1 bytes of source and a NUL into text; returns
// the length copied (0 when capacity is 0).
inline std::size_t copy_text(std::string_view source, char *text,
                             std::size_t capacity) {
  if (capacity == 0) {
    return 0;
  }
  const std::size_t length =
      source.size() < capacity ? source.size() : capacity - 1;
  std::memcpy(text, source.data(), length);
  text[length] = '\0';
  return length;
}

} // namespace sys
