// The small text forms the writers share.
#include "kildekort/text_forms.h"

#include <cstdint>

#include "kildekort/checked_chars.h"
#include "rio/edit/edit_output.h"
#include "sys/screen_text.h"

namespace kildekort {
namespace {

// Appends names, numbers and escaped text to a caller's string. append_utf8 has each character
// decoded by the screen rule and encoded again here, while the XML and JSON escapers expect UTF-8
// already, so raw bytes have to pass through append_utf8 or utf8_of first. Nothing is kept between
// calls, and the append functions leave what out already holds untouched.
void append_code_point(std::string &out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC takes this branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give the bytes E2 82 AC.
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

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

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

std::string utf8_of(std::string_view bytes) {
  std::string out;
  append_utf8(out, bytes);
  return out;
}

void append_shortest(std::string &out, float value) {
  append_chars(out, value);
}

void append_shortest(std::string &out, double value) {
  append_chars(out, value);
}

std::string f12_1(float value) {
  // edit_f fills exactly the width it is given and adds no terminating zero, so the string must
  // have its 12 characters before the call.
  std::string field(12, ' ');
  rio::edit_f(field.data(), 12, 1, value);
  return field;
}

std::string f12_1_trimmed(float value) {
  const std::string field = f12_1(value);
  const std::size_t first = field.find_first_not_of(' ');
  // Trailing blanks occur because edit_f sets infinity and NaN to the left: "-Inf" and eight
  // blanks become "-Inf".
  const std::size_t last = field.find_last_not_of(' ');
  return first == std::string::npos ? std::string{}
                                    : field.substr(first, last - first + 1);
}

void append_xml_text(std::string &out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Compared as unsigned: where char is signed, the bytes of a multi-byte sequence are negative
    // and would pass for controls below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&apos;";
    } else if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += replacement_character;
    } else if (byte == 0xEF && i + 2 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(utf8[i + 2]) == 0xBE ||
                static_cast<unsigned char>(utf8[i + 2]) == 0xBF)) {
      out += replacement_character; // U+FFFE, U+FFFF
      // The loop's own step adds the third, so all three bytes of the sequence are passed and one
      // U+FFFD stands for them.
      i += 2;
    } else {
      out += c;
    }
  }
}

void append_json_string(std::string &out, std::string_view utf8) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      // Bytes from 0x80 up are copied as they are, so UTF-8 sequences stay whole.
      out += c;
    }
  }
  out += '"';
}

} // namespace kildekort
