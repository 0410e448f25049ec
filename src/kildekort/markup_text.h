// Text escaped for the markup of the map and of GeoJSON: XML character data
// and JSON strings.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends UTF-8 text as XML character data or an attribute value: & < > "
// and ' as entities, and every character that XML 1.0 does not allow (C0
// controls other than TAB, LF and CR; U+FFFE and U+FFFF) as U+FFFD.
void append_xml_text(std::string &out, std::string_view utf8);

// Appends UTF-8 text as a JSON string, quotes included: " and \ escaped,
// control characters as \u00XX.
void append_json_string(std::string &out, std::string_view utf8);

} // namespace kildekort
