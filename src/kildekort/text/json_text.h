// Strings and numbers for JSON, the text of the GeoJSON.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends UTF-8 text as a JSON string, quotes included: " and \ escaped,
// control characters (C0, DEL, U+0080 to U+009F) as \u00XX, so that the
// text is kept and no control byte is written; every other character as it
// stands.
//   "A\x7F" -> "A\u007f"    "A\xC2\x85" -> "A\u0085"
void append_json_string(std::string &out, std::string_view utf8);

// Appends a finite number in its shortest form (number_text.h), always with
// a point or an exponent (12 as 12.0), so that a reader types the property
// as real for every feature; null for one that is not finite, which JSON
// cannot write.
//   12.5F -> 12.5; 12.0F -> 12.0; 1e-30F -> 1e-30; infinity -> null
void append_json_number(std::string &out, float value);
void append_json_number(std::string &out, double value);
// A share to nine digits (append_share), written as a JSON number that a
// reader types as a real: 1 -> "1.0".
void append_json_share(std::string &out, double share);

} // namespace kildekort
