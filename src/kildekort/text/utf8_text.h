// Bytes of the data file, or of a name, decoded into UTF-8 by the rule a
// person's screen shows them by.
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

// A source's name as kildekort shows it on the map and in the table: in
// UTF-8, without its leading and trailing blanks; empty when it has
// nothing else.
//   "  KRAFTV 1  " -> "KRAFTV 1"
std::string shown_name(std::string_view bytes);

// The length of the bytes without a UTF-8 sequence that their end cuts
// short, where the bytes are UTF-8 (no byte before it is shown as
// Windows-1252); else every byte counts, as the screen rule shows each.
//   "a\xC3" -> 1; "a\xC3\xA6" -> 3; "\xC3\xA6\xE2\x82" -> 2;
//   "\xE6\xE6" -> 2 (Windows-1252)
std::size_t complete_utf8_length(std::string_view bytes);

} // namespace kildekort
