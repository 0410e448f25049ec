// Bytes decoded into UTF-8 by the screen rule.
#include "kildekort/text/utf8_text.h"

#include "sys/screen_text.h"

namespace kildekort {
namespace {

// Decodes bytes of uncertain encoding and writes them as UTF-8. append_utf8 asks the screen
// decoder for one character at a time and encodes its code point again here; utf8_of and
// shown_name build on it. complete_utf8_length walks the bytes with the same decoder but only
// measures, so both agree on where a sequence ends.
void append_code_point(std::string &out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // U+00E6 takes this branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x26 gives 0xA6.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

} // namespace

void append_utf8(std::string &out, std::string_view bytes) {
  const auto *next = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = next + bytes.size();
  while (next < end) {
    if (*next < 0x80) {
      out += static_cast<char>(*next++);
      continue;
    }
    sys::ScreenCharacter got = sys::decode_screen_character(
        next, static_cast<std::size_t>(end - next));
    if (got.incomplete) {
      // The text ends within what began as a sequence: each byte alone.
      got = {sys::windows_1252_character(*next), 1, false};
    }
    append_code_point(out, got.code);
    next += got.length;
  }
}

std::size_t complete_utf8_length(std::string_view bytes) {
  const auto *first = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *next = first;
  const auto *end = next + bytes.size();
  while (next < end) {
    if (*next < 0x80) {
      ++next;
      continue;
    }
    const sys::ScreenCharacter got = sys::decode_screen_character(
        next, static_cast<std::size_t>(end - next));
    // Stops before the cut sequence, so that next - first leaves its bytes out of the length.
    if (got.incomplete) {
      break;
    }
    // ASCII was passed above, and UTF-8 gives any other character at least two bytes, so a length
    // of 1 means a byte decoded on its own.
    if (got.length == 1) {
      return bytes.size(); // a byte shown alone: the text is no UTF-8
    }
    next += got.length;
  }
  return static_cast<std::size_t>(next - first);
}

std::string utf8_of(std::string_view bytes) {
  std::string out;
  append_utf8(out, bytes);
  return out;
}

std::string shown_name(std::string_view bytes) {
  std::string name = utf8_of(bytes);
  const std::size_t first = name.find_first_not_of(' ');
  // A name that is empty or all blanks leaves here, so the search for the last non-blank below
  // always finds one.
  if (first == std::string::npos) {
    return {};
  }
  name.erase(0, first);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

} // namespace kildekort
