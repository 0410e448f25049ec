// Fields of comma-separated values.
#include "kildekort/text/csv_text.h"

#include <cmath>

#include "kildekort/text/control_characters.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Writes text and numbers as CSV fields, appended to the caller's string without separators or
// line ends. Text is walked with character_at, whose class decides whether a character is copied,
// doubled or replaced; a number that is not finite leaves its field empty.
template <class Number> void append_number_of(std::string &out, Number value) {
  if (std::isfinite(value)) {
    append_shortest(out, value);
  }
}

} // namespace

void append_csv_quoted(std::string &out, std::string_view utf8) {
  out += '"';
  for (std::size_t i = 0; i < utf8.size();) {
    const TextCharacter c = character_at(utf8, i);
    switch (c.kind) {
    case CharacterClass::c0_control:
      if (c.code == '\t') {
        out += '\t';
      } else {
        out += replacement_character;
      }
      break;
    case CharacterClass::delete_char:
    case CharacterClass::c1_control:
      out += replacement_character;
      break;
    case CharacterClass::other:
      // One byte at a time is enough: no byte of a multi-byte UTF-8 character equals a quote, so æ
      // passes in two rounds.
      out += utf8[i] == '"' ? std::string_view{"\"\""} : utf8.substr(i, 1);
      break;
    case CharacterClass::noncharacter:
      out += utf8.substr(i, c.length);
      break;
    }
    // Steps over both bytes of a C1 control, which thus gives one replacement character.
    i += c.length;
  }
  out += '"';
}

void append_csv_number(std::string &out, float value) {
  append_number_of(out, value);
}

void append_csv_number(std::string &out, double value) {
  append_number_of(out, value);
}

} // namespace kildekort
