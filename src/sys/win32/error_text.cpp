// Windows bodies of the error texts: the system's messages in United States
// English, and the C runtime's texts for its error numbers.
#include "sys/error_text.h"

#include <cstring>

#include "sys/copy_text.h"
#include "syscall.h"

namespace sys {

// "Access is denied.\r\n" -> "Access is denied"
std::size_t system_error_text(int code, char *text, std::size_t capacity) {
  char message[1024];
  const DWORD length = PV_SYSCALL(FormatMessageA)(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      message, sizeof message, nullptr);
  // Subtle: every message ends in a full stop and CR LF; the three bytes are
  // dropped whatever they are.
  constexpr DWORD message_end = 3;
  if (length <= message_end) {
    return 0;
  }
  return copy_text({message, length - message_end}, text, capacity);
}

std::size_t library_error_text(int code, char *text, std::size_t capacity) {
  return copy_text(std::strerror(code), text, capacity);
}

} // namespace sys
