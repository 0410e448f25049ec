// Text escaped for XML, the markup of the map.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends UTF-8 text as XML character data or an attribute value: & < > "
// and ' as entities, and as U+FFFD every character that XML 1.0 does not
// allow (C0 controls other than TAB, LF and CR; U+FFFE and U+FFFF) and the
// control characters it allows but a map has no use for (DEL, U+0080 to
// U+009F), so that no control byte but TAB, LF and CR is written.
//   "<a & 'b'>\x01" -> "&lt;a &amp; &apos;b&apos;&gt;" and U+FFFD
void append_xml_text(std::string &out, std::string_view utf8);

} // namespace kildekort
