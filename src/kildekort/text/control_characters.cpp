// The characters an output format cares about.
#include "kildekort/text/control_characters.h"

namespace kildekort {

TextCharacter character_at(std::string_view utf8, std::size_t i) {
  const auto byte = [&](std::size_t at) {
    return static_cast<unsigned char>(utf8[at]);
  };
  const unsigned char first = byte(i);
  if (first < 0x20) {
    return {CharacterClass::c0_control, 1, first};
  }
  if (first == 0x7F) {
    return {CharacterClass::delete_char, 1, first};
  }
  if (first == 0xC2 && i + 1 < utf8.size() && byte(i + 1) >= 0x80 &&
      byte(i + 1) <= 0x9F) {
    // Subtle: C2 80 to C2 9F are U+0080 to U+009F, the second byte's value.
    return {CharacterClass::c1_control, 2, byte(i + 1)};
  }
  if (first == 0xEF && i + 2 < utf8.size() && byte(i + 1) == 0xBF &&
      (byte(i + 2) == 0xBE || byte(i + 2) == 0xBF)) {
    return {CharacterClass::noncharacter, 3, 0xFFFEU + (byte(i + 2) - 0xBEU)};
  }
  return {};
}

} // namespace kildekort
