// Windows bodies of the error texts: the system's messages, in United States
// English where the system has them or in the user's own language, and the
// C runtime's texts for its error numbers.
#include "sys/error_text.h"

#include <cstring>
#include <string_view>

#include "sys/copy_text.h"
#include "syscall.h"
#include "wide_name.h"

namespace sys {
namespace {

constexpr DWORD united_states_english =
    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
// The system's own choice: its default language, then the others it has.
constexpr DWORD system_language = 0;

// The message for the code in the language; empty when there is none.
std::string_view format_message(DWORD code, DWORD language, char *message,
                                DWORD capacity) {
  const DWORD length = PV_SYSCALL(FormatMessageA)(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      language, message, capacity, nullptr);
  return {message, length};
}

// "Access is denied.\r\n" -> "Access is denied": the line end, then one
// final full stop, as far as the message has them.
std::string_view without_end(std::string_view message) {
  if (message.ends_with("\r\n")) {
    message.remove_suffix(2);
  } else if (message.ends_with('\n')) {
    message.remove_suffix(1);
  }
  if (message.ends_with('.')) {
    message.remove_suffix(1);
  }
  return message;
}

} // namespace

// Subtle: a system without United States English messages (a Danish one,
// typically) has no text in that language for any code; it then gives its
// own.
std::size_t system_error_text(int code, char *text, std::size_t capacity) {
  char message[1024];
  std::string_view found = format_message(
      static_cast<DWORD>(code), united_states_english, message, sizeof message);
  if (found.empty()) {
    found = format_message(static_cast<DWORD>(code), system_language, message,
                           sizeof message);
  }
  return copy_text(without_end(found), text, capacity);
}

std::string user_error_text(int code) {
  wchar_t message[1024];
  const DWORD length = PV_SYSCALL(FormatMessageW)(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), system_language, message,
      sizeof message / sizeof message[0], nullptr);
  if (length == 0) {
    return {};
  }
  const std::string utf8 = utf8_of_wide(message);
  return std::string{without_end(utf8)};
}

int access_denied_code() { return ERROR_ACCESS_DENIED; }

std::size_t library_error_text(int code, char *text, std::size_t capacity) {
  return copy_text(std::strerror(code), text, capacity);
}

} // namespace sys
