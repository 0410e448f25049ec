// POSIX bodies of the error texts: both come from the C library here.
#include "sys/error_text.h"

#include <cstring>

namespace sys {

static std::size_t copy_text(const char *source, char *text,
                             std::size_t capacity) {
  if (source == nullptr || capacity == 0) {
    return 0;
  }
  std::size_t length = std::strlen(source);
  if (length >= capacity) {
    length = capacity - 1;
  }
  std::memcpy(text, source, length);
  text[length] = '\0';
  return length;
}

std::size_t system_error_text(int code, char *text, std::size_t capacity) {
  // No message at all (rather than "Unknown error") for an unknown code.
  return copy_text(strerrordesc_np(code), text, capacity);
}

std::size_t library_error_text(int code, char *text, std::size_t capacity) {
  return copy_text(strerrordesc_np(code), text, capacity);
}

} // namespace sys
