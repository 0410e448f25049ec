// The characters of UTF-8 text that an output format may not carry as they
// stand (the control characters, and the two noncharacters XML forbids),
// and the one character that stands in for them where a format replaces
// them.
#pragma once

#include <cstddef>
#include <string_view>

namespace kildekort {

// U+FFFD REPLACEMENT CHARACTER, in UTF-8.
inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

enum class CharacterClass {
  other,        // any byte of any other character, taken one at a time
  c0_control,   // U+0000 to U+001F
  delete_char,  // U+007F
  c1_control,   // U+0080 to U+009F (C2 80 to C2 9F)
  noncharacter, // U+FFFE, U+FFFF (EF BF BE, EF BF BF)
};

// A character of the text, as far as an output format cares.
struct TextCharacter {
  CharacterClass kind{CharacterClass::other};
  std::size_t length{1}; // its bytes in the text
  char32_t code{0};      // its code point, for a control character
};

// The character that begins at byte i of the UTF-8 text (i < its size); a
// byte of any other character is one of class other.
//   "a\x01", 1 -> c0_control, 1 byte, U+0001
//   "\xC2\x85", 0 -> c1_control, 2 bytes, U+0085
//   "\xEF\xBF\xBE", 0 -> noncharacter, 3 bytes
//   "\xC3\xA6", 0 -> other, 1 byte
TextCharacter character_at(std::string_view utf8, std::size_t i);

} // namespace kildekort
