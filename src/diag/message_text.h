// Composing the printed text of a diagnostic: the catalogue entry with its
// inserts, case-folded, and the location line.
#pragma once

#include <initializer_list>
#include <string>

#include "diag/diagnostic.h"

namespace diag {

struct Control {
  int level;       // 0 i, 4 w, 8 e, 12 s, 16 u
  int print_limit; // how many occurrences are printed
  int flags;       // location line, record echo, always print
};

// The levels of the catalogue; a reported message ends the process with its
// level as the exit status.
inline constexpr int level_w = 4;
inline constexpr int level_e = 8;
inline constexpr int level_s = 12;

inline constexpr int flag_location = 0x40; // the location line follows
inline constexpr int flag_echo = 0x08;     // the input record is echoed
inline constexpr int flag_always = 0x20;   // printed whatever the limit

Control control_of(MessageId id);

// The body as printed: fragments and inserts joined, then folded: outside
// spans marked by 0xFF bytes every letter A-Z becomes lower case, the
// markers are dropped, and the first byte is made upper case.
//   end_of_file, {unit 5} -> "An endfile record was detected in a READ
//                             statement (unit= 5)."
std::string compose_body(MessageId id, std::initializer_list<Insert> inserts);

// Case folding of a stored text as described for compose_body, without the
// capital at the start.
std::string fold_case(std::string_view stored);

// " Error occurs at or near line 32 of _MAIN__   " (46 characters).
std::string location_line(int line);

// "(the relative position causing an error in a record = 2 )".
std::string position_line(std::uint64_t offset);

} // namespace diag
