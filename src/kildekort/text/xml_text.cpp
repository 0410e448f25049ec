// Text escaped for XML.
#include "kildekort/text/xml_text.h"

#include "kildekort/text/control_characters.h"

namespace kildekort {
namespace {

// The entity of a byte that XML marks up, or empty.
std::string_view entity_of(char c) {
  // All five marks are ASCII, so no byte of a longer UTF-8 sequence matches a case.
  switch (c) {
  case '&':
    return "&amp;";
  case '<':
    return "&lt;";
  case '>':
    return "&gt;";
  case '"':
    return "&quot;";
  case '\'':
    return "&apos;";
  default:
    return {};
  }
}

bool kept_control(char32_t code) {
  return code == '\t' || code == '\n' || code == '\r';
}

} // namespace

void append_xml_text(std::string &out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const TextCharacter c = character_at(utf8, i);
    if (c.kind == CharacterClass::other) {
      const std::string_view entity = entity_of(utf8[i]);
      if (entity.empty()) {
        out += utf8[i];
      } else {
        out += entity;
      }
    } else if (c.kind == CharacterClass::c0_control && kept_control(c.code)) {
      // The three kept controls are one byte each in UTF-8, so this byte is the whole character.
      out += utf8[i];
    } else {
      // Written once for the character, whose whole length is then skipped: a control of two bytes
      // leaves one U+FFFD, not two.
      out += replacement_character;
    }
    i += c.length;
  }
}

} // namespace kildekort
