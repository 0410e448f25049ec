// Conversions between the program's names and texts and the wide characters
// of the Windows calls.
#include "wide_name.h"

#include <cwchar>

#include "syscall.h"

namespace sys {
namespace {

// Measures first, then converts; the count of -1 makes both calls include the closing NUL. A
// failed measurement gives an empty string, the same as an empty text.
std::wstring wide_of(UINT code_page, const char *text) {
  const int length =
      PV_SYSCALL(MultiByteToWideChar)(code_page, 0, text, -1, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  PV_SYSCALL(MultiByteToWideChar)(code_page, 0, text, -1, wide.data(), length);
  // Drops the NUL the call counted: "abc" measures 4 and keeps 3 characters.
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

std::string narrow_of(UINT code_page, const wchar_t *text) {
  // Both default-character arguments stay null, as CP_UTF8 requires; under the ANSI code page a
  // character it lacks is replaced without notice.
  const int length = PV_SYSCALL(WideCharToMultiByte)(
      code_page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  std::string narrow(static_cast<std::size_t>(length), '\0');
  PV_SYSCALL(WideCharToMultiByte)
  (code_page, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(length - 1));
  return narrow;
}

// Read at each conversion, so a name must go both ways under the same flag value.
UINT file_name_code_page() { return file_names_in_utf8 ? CP_UTF8 : CP_ACP; }

} // namespace

bool file_names_in_utf8 = false;

std::wstring wide_of_utf8(const char *name) { return wide_of(CP_UTF8, name); }

std::string utf8_of_wide(const wchar_t *text) {
  return narrow_of(CP_UTF8, text);
}

std::wstring wide_of_file_name(const char *name) {
  return wide_of(file_name_code_page(), name);
}

std::string file_name_of_wide(const wchar_t *text) {
  return narrow_of(file_name_code_page(), text);
}

} // namespace sys
