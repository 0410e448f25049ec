// Strings and numbers for JSON.
#include "kildekort/text/json_text.h"

#include <cmath>

#include "kildekort/text/control_characters.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

void append_escaped_control(std::string &out, char32_t code) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[(code >> 4) & 0xF];
  out += hex[code & 0xF];
}

template <class Number> void append_number_of(std::string &out, Number value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::size_t start = out.size();
  append_shortest(out, value);
  // The search begins at start, since a point already in out would otherwise hide that 12 still
  // needs its ".0".
  if (out.find_first_of(".e", start) == std::string::npos) {
    out += ".0";
  }
}

} // namespace

void append_json_string(std::string &out, std::string_view utf8) {
  out += '"';
  for (std::size_t i = 0; i < utf8.size();) {
    const TextCharacter c = character_at(utf8, i);
    switch (c.kind) {
    case CharacterClass::c0_control:
    case CharacterClass::delete_char:
    case CharacterClass::c1_control:
      append_escaped_control(out, c.code);
      break;
    case CharacterClass::other:
      if (utf8[i] == '"' || utf8[i] == '\\') {
        out += '\\';
      }
      // A multi-byte character is copied over several rounds; none of its bytes can equal a quote
      // or a backslash.
      out += utf8[i];
      break;
    case CharacterClass::noncharacter:
      out += utf8.substr(i, c.length);
      break;
    }
    i += c.length;
  }
  out += '"';
}

void append_json_number(std::string &out, float value) {
  append_number_of(out, value);
}

void append_json_number(std::string &out, double value) {
  append_number_of(out, value);
}

void append_json_share(std::string &out, double share) {
  const std::size_t start = out.size();
  append_share(out, share);
  // A share of 0.5 has its point and stays as it is.
  if (out.find_first_of(".e", start) == std::string::npos) {
    out += ".0";
  }
}

} // namespace kildekort
