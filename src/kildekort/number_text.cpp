// Numbers as the writers show them.
#include "kildekort/number_text.h"

#include "kildekort/checked_chars.h"
#include "rio/edit/edit_output.h"

namespace kildekort {

// Turns floating-point values into text, either in shortest form appended through append_chars or
// as an F12.1 field that f12_1_trimmed strips of its blanks.
void append_shortest(std::string &out, float value) {
  append_chars(out, value);
}

void append_shortest(std::string &out, double value) {
  append_chars(out, value);
}

std::string f12_1(float value) {
  std::string field(12, ' ');
  rio::edit_f(field.data(), 12, 1, value);
  return field;
}

std::string f12_1_trimmed(float value) {
  const std::string field = f12_1(value);
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  // A field of blanks alone gives npos, which would make substr throw, so it becomes empty text.
  return first == std::string::npos ? std::string{}
                                    : field.substr(first, last - first + 1);
}

} // namespace kildekort
