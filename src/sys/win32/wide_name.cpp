// Conversions between UTF-8 and the wide characters of the Windows calls.
#include "wide_name.h"

#include <cwchar>

#include "syscall.h"

namespace sys {

// Each conversion asks the system for the length, then fills a string of that size; a failed
// measurement gives an empty string.
bool file_names_in_utf8 = false;

std::wstring wide_of_utf8(const char *name) {
  const int length =
      PV_SYSCALL(MultiByteToWideChar)(CP_UTF8, 0, name, -1, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  PV_SYSCALL(MultiByteToWideChar)(CP_UTF8, 0, name, -1, wide.data(), length);
  // The length counts the closing NUL, since -1 was passed: "abc" measures 4 and is cut to 3.
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

std::string utf8_of_wide(const wchar_t *text) {
  const int length = PV_SYSCALL(WideCharToMultiByte)(
      CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // Empty text still measures 1 for its NUL, so 0 means failure.
  if (length <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(length), '\0');
  PV_SYSCALL(WideCharToMultiByte)
  (CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length - 1));
  return utf8;
}

} // namespace sys
