// Composing the printed text of a diagnostic: the catalogue entry with its
// inserts, case-folded, and the location line.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "diag/diagnostic.h"
#include "sys/marked_text.h"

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

// Which inserts of a message quote what was read from a file or typed.
inline constexpr int none_read = 0;
inline constexpr int insert_1_read = 1;

Control control_of(MessageId id);

// The body as printed: fragments and inserts joined, then folded: outside
// spans marked by 0xFF bytes every letter A-Z becomes lower case, the
// markers are dropped, and the first byte is made upper case.
//   end_of_file, {unit 5} -> "An endfile record was detected in a READ
//                             statement (unit= 5)."
std::string compose_body(MessageId id, std::initializer_list<Insert> inserts);

// A body as compose_body makes it, with the inserts that quote what was read
// marked as outside text, where they stand after the folding.
//   invalid_decimal_character, {"\x1B", unit 10} -> "Invalid decimal
//   character \x1B was detected (unit=10).", the byte at 26 outside
struct MarkedBody {
  std::string text;
  std::array<sys::OutsideSpan, 3> outside{};
  std::size_t outside_count{0};

  sys::MarkedText marked() const {
    return {text, {outside.data(), outside_count}};
  }
};
MarkedBody compose_marked_body(MessageId id,
                               std::initializer_list<Insert> inserts);

// Case folding of a stored text as described for compose_body, without the
// capital at the start.
std::string fold_case(std::string_view stored);

// " Error occurs at or near line 32 of _MAIN__   " (46 characters).
std::string location_line(int line);

// "(the relative position causing an error in a record = 2 )".
std::string position_line(std::uint64_t offset);

} // namespace diag
