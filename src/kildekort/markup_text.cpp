// Text escaped for XML and JSON.
#include "kildekort/markup_text.h"

namespace kildekort {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Whether the UTF-8 text has a C1 control character (U+0080 to U+009F,
// the bytes C2 80 to C2 9F) at i.
bool c1_control_at(std::string_view utf8, std::size_t i) {
  return static_cast<unsigned char>(utf8[i]) == 0xC2 && i + 1 < utf8.size() &&
         static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
}

} // namespace

void append_xml_text(std::string &out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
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
    } else if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
               byte == 0x7F) {
      out += replacement_character;
    } else if (c1_control_at(utf8, i)) {
      out += replacement_character;
      ++i;
    } else if (byte == 0xEF && i + 2 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(utf8[i + 2]) == 0xBE ||
                static_cast<unsigned char>(utf8[i + 2]) == 0xBF)) {
      out += replacement_character; // U+FFFE, U+FFFF
      i += 2;
    } else {
      out += c;
    }
  }
}

void append_json_string(std::string &out, std::string_view utf8) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else if (c1_control_at(utf8, i)) {
      // The character kept, escaped: no control byte in the text.
      // Subtle: C2 80 to C2 9F are U+0080 to U+009F, the second byte's value.
      const auto code = static_cast<unsigned char>(utf8[++i]);
      out += "\\u00";
      out += hex[code >> 4];
      out += hex[code & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

} // namespace kildekort
