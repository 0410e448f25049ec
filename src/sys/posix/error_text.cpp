// POSIX bodies of the error texts: both come from the C library here.
#include "sys/error_text.h"

#include <cerrno>
#include <cstring>

#include "sys/copy_text.h"

namespace sys {

// The C library's description of the error number; no message at all
// (rather than "Unknown error") for an unknown one.
static std::size_t description_of(int code, char *text, std::size_t capacity) {
  const char *description = strerrordesc_np(code);
  return description == nullptr ? 0 : copy_text(description, text, capacity);
}

std::size_t system_error_text(int code, char *text, std::size_t capacity) {
  return description_of(code, text, capacity);
}

std::size_t library_error_text(int code, char *text, std::size_t capacity) {
  return description_of(code, text, capacity);
}

std::string user_error_text(int code) {
  const char *description = strerrordesc_np(code);
  return description == nullptr ? std::string{} : std::string{description};
}

int access_denied_code() { return EACCES; }

} // namespace sys
