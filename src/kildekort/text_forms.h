// The small text forms the writers share: names decoded into UTF-8, the
// shortest decimal form of a single, an F-edited coordinate, and the
// escapes of XML and JSON.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends the bytes decoded by the screen rule (valid UTF-8 as it is, every
// other byte as Windows-1252) to out, in UTF-8.
//   "K\xE6r" -> "Kær" (0xE6 alone is Windows-1252)
//   "K\xC3\xA6r" -> "Kær" (valid UTF-8 stays)
void append_utf8(std::string &out, std::string_view bytes);

// The bytes decoded by the screen rule, in UTF-8.
std::string utf8_of(std::string_view bytes);

// Appends the shortest decimal text that reads back to the same single
// (std::to_chars): 0.1f -> "0.1", 575123.4375f -> "575123.44", 1e-5f ->
// "1e-05", infinity -> "inf".
void append_shortest(std::string &out, float value);

// The same for a double: 575123.45 -> "575123.45", 6222875.25 ->
// "6222875.25".
void append_shortest(std::string &out, double value);

// The value edited as F12.1 by the runtime's own F editing (12 characters).
std::string f12_1(float value);

// f12_1 without its leading and trailing blanks: 575253.8f -> "575253.8".
std::string f12_1_trimmed(float value);

// Appends UTF-8 text as XML character data or an attribute value: & < > "
// and ' as entities, and every character that XML 1.0 does not allow (C0
// controls other than TAB, LF and CR; U+FFFE and U+FFFF) as U+FFFD.
void append_xml_text(std::string &out, std::string_view utf8);

// Appends UTF-8 text as a JSON string, quotes included: " and \ escaped,
// control characters as \u00XX.
void append_json_string(std::string &out, std::string_view utf8);

} // namespace kildekort
