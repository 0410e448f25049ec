// The name field of a connect.
#include "rio/unit/file_name.h"

namespace rio {
namespace {

// Checks a name field's separators byte by byte and cuts its trailing blanks, returning a view
// into the caller's bytes.
bool is_directory_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

bool is_valid_name_field(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (!is_directory_separator(field[i])) {
      continue;
    }
    // The size test comes first, so field[i + 1] is never read past the end.
    if (i + 1 == field.size() || field[i + 1] == '/') {
      return false;
    }
    if (i > 0 && field[i - 1] == ' ') {
      return false;
    }
  }
  return true;
}

std::string_view name_of_field(std::string_view field) {
  // For an empty or all-blank field the search gives npos, and npos + 1 wraps to 0, so the name is
  // empty.
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

} // namespace rio
