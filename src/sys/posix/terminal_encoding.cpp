// The terminal's encoding from the locale environment.
#include "terminal_encoding.h"

#include <cstdlib>
#include <cstring>

namespace sys {
namespace {

// ASCII letters and digits, whatever the C library's own classes are.
constexpr bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

constexpr char lower_case(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool locale_shows_utf8(const char *name) {
  if (name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 ||
      std::strcmp(name, "POSIX") == 0) {
    return true;
  }
  const char *codeset = std::strchr(name, '.');
  if (codeset == nullptr) {
    return false;
  }
  // The codeset's letters and digits, lower-cased, as the C library
  // compares them: "UTF-8", "utf8" and "Utf_8" are all "utf8".
  char letters[5];
  std::size_t length = 0;
  for (const char *c = codeset + 1; *c != '\0' && *c != '@'; ++c) {
    if (!is_letter_or_digit(*c)) {
      continue;
    }
    if (length == sizeof letters - 1) {
      return false;
    }
    letters[length++] = lower_case(*c);
  }
  letters[length] = '\0';
  return std::strcmp(letters, "utf8") == 0;
}

bool terminal_shows_utf8() {
  static const bool shows_utf8 = [] {
    static constexpr const char *variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *variable : variables) {
      const char *name = std::getenv(variable);
      if (name != nullptr && *name != '\0') {
        return locale_shows_utf8(name);
      }
    }
    return locale_shows_utf8(nullptr);
  }();
  return shows_utf8;
}

} // namespace sys
