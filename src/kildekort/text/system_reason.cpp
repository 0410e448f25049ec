// The reason of a failed system call.
#include "kildekort/text/system_reason.h"

#include "sys/error_text.h"

namespace kildekort {
namespace {

// Words an error number for display: each lookup's text is used unless it is empty, and then the
// number itself, so 12345 gives "fejl 12345".
std::string numbered(int code) { return "fejl " + std::to_string(code); }

} // namespace

std::string system_reason(int code) {
  std::string text = sys::user_error_text(code);
  return text.empty() ? numbered(code) : text;
}

std::string library_reason(int code) {
  char text[256];
  const std::size_t length = sys::library_error_text(code, text, sizeof text);
  // Built from the returned length, not from a terminating zero.
  return length > 0 ? std::string(text, length) : numbered(code);
}

} // namespace kildekort
