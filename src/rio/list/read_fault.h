// What can be wrong with a value of free-format input, as a plain value:
// the scanner, the conversion and the take give it to their caller, which
// words it (the centroid program by its numbered diagnostics, kildekort in
// its own words).
#pragma once

#include <cstdint>

namespace rio {

enum class ReadFaultKind : unsigned char {
  none,
  // A delimited value where a number stands; at: its opening delimiter.
  delimiter_for_number,
  // An opening parenthesis where a number stands; at: the parenthesis.
  parenthesis_for_number,
  // An asterisk that starts a value for a number; at: the asterisk.
  leading_star,
  // A repeat count of 0 or less; at: the count's first byte.
  count_not_positive,
  // A character that does not belong to the number (or to the repeat count,
  // in_count); at: the character.
  invalid_character,
  // A number beyond 32 bits (or a repeat count, in_count); at: the value's
  // first byte.
  integer_out_of_range,
  // A number beyond the range of a single; at: the value's first byte.
  real_out_of_range,
  // A repeat count hands a character value on to a number item; at: the
  // value's first byte.
  character_for_number,
  // A repeat count hands a number on to a character item; at: the value's
  // first byte.
  number_for_character,
};

// Columns are indexes in the record, from 0.
//   "3*x" (real)   -> invalid_character 'x' at 2, in_count false
//   "0*5" (real)   -> count_not_positive at 0, counted, count at 0, star at 1
//   "a*5" (real)   -> invalid_character 'a' at 0, in_count, counted
//   "2**5" (real)  -> leading_star at 2, counted, count at 0, star at 1
// Subtle: no member has an initialiser, so that a statement's scan state
// holds one without clearing it at every statement; ReadFault{} is the fault
// of kind none.
struct ReadFault {
  ReadFaultKind kind;
  char character;   // invalid_character: the character
  bool in_count;    // the fault is in the text of a repeat count
  bool counted;     // a repeat count is at fault or stands just before
  std::uint64_t at; // where the fault stands (see ReadFaultKind)
  std::uint64_t count_column; // counted: the count's first byte
  std::uint64_t star_column;  // counted: the count's asterisk
};

} // namespace rio
