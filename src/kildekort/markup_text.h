// Text escaped for the markup of the map and of GeoJSON: XML character data
// and JSON strings.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends UTF-8 text as XML character data or an attribute value: & < > "
// and ' as entities, and as U+FFFD every character that XML 1.0 does not
// allow (C0 controls other than TAB, LF and CR; U+FFFE and U+FFFF) and the
// control characters it allows but a map has no use for (DEL, U+0080 to
// U+009F), so that no control byte but TAB, LF and CR is written.
void append_xml_text(std::string &out, std::string_view utf8);

// Appends UTF-8 text as a JSON string, quotes included: " and \ escaped,
// control characters (C0, DEL, U+0080 to U+009F) as \u00XX, so that the
// text is kept and no control byte is written.
//   "A\x7F" -> "A\u007f"    "A\xC2\x85" -> "A\u0085"
void append_json_string(std::string &out, std::string_view utf8);

} // namespace kildekort
