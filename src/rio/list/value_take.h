// The take of free-format input: a read statement's values as events for
// its caller (a value, a null value, a slash, a record end, a blank record
// passed over, a fault), with the repeat hand-on for the items of a
// statement. Both programs take through it; what each does with an event
// is its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "rio/list/value_scanner.h"
#include "rio/unit/records.h"

namespace rio {

// The state of one free-format read statement: the scanner's, and what the
// take keeps from one value to the next.
struct FreeRead : ValueScan {
  // Further items that receive the last value; after a slash, the largest
  // value, so that one test tells a take that it gives no scanned value.
  std::int64_t repeat_left{0};
  // What the last value was for the items it is handed on to: a null value,
  // a number, or a character value (delimited, or taken by a character item).
  enum class Last { null, numeric, character } last{Last::null};
  // The handed-on value's kind and its first byte's column, set with
  // repeat_left (so no initialiser).
  ValueKind kept_kind;
  std::uint64_t kept_column;
  bool slash_seen{false};  // a slash has ended the taking of values
  bool found_value{false}; // a value, null value or slash has been found
};

// Starts a read statement on the unit and fetches its first record.
inline FreeRead begin_free_read(std::int32_t unit, int line) {
  FreeRead read;
  // Subtle: the statement's unit and line alone; its piece and cursor are
  // the fetch's, so that they are not stored once more.
  const Statement statement = begin_read(unit, line);
  read.unit = statement.unit;
  read.line = statement.line;
  fetch_record(read);
  return read;
}

// How a take treats repeat counts: for the items of a statement, a value
// with a count of r is given once and handed on to the r - 1 takes after it
// (a slash then ends every later take); as they stand, each value comes once
// with its count, and the count is the caller's.
enum class Taking { items, as_they_stand };

// take_value for an item after a slash (the slash again) or while a repeat
// count hands a value on: the value, or the fault when it cannot go to an
// item of the kind.
ScannedValue taken_without_scan(FreeRead &read, ItemKind kind);

// Keeps the value for the takes a repeat count hands it on to.
void keep_for_repetition(FreeRead &read, ItemKind kind,
                         const ScannedValue &value);

// take_value for the items of a statement after a slash: every later take
// gives the slash again, without a scan.
void note_slash(FreeRead &read);

// The next event of the statement for an item of the kind, as a
// ScannedValue: its kind says which. A record end before the statement's
// first value is a blank record (blank_record), one after it end_of_record;
// either way the record stays current until the caller passes it over
// (next_record). A fault ends the statement. A number
// handed on is converted by the item it goes to; a value joined from pieces
// or handed on keeps every one of its digits for the conversion (joined).
//   "2*5 x" (items, integer, integer, character)
//       -> undelimited "5" x2; "5" handed on; undelimited "x"
//   "2*5 x" (as they stand) -> undelimited "5" x2; undelimited "x"
//   "\n7" -> blank_record; next_record; undelimited "7"
//   "'a' 2*" for real items (items) -> fault delimiter_for_number
//   "2*'a'" for a character, then a real item (items)
//       -> delimited "a" x2; fault character_for_number
[[gnu::always_inline]] inline ScannedValue
take_value(FreeRead &read, ItemKind kind, Taking taking) {
  // Subtle: one object, built where the caller wants it, is returned.
  const bool without_scan = taking == Taking::items && read.repeat_left > 0;
  ScannedValue value =
      without_scan ? taken_without_scan(read, kind) : scan_value(read, kind);
  if (without_scan) [[unlikely]] {
    return value;
  }
  if (value.kind == ValueKind::end_of_record && !read.found_value) {
    value.kind = ValueKind::blank_record;
    return value;
  }
  read.found_value = true;
  if (taking == Taking::items) {
    // Subtle: a slash after a count ("2*/") is no value to hand on.
    if (value.kind == ValueKind::slash) [[unlikely]] {
      note_slash(read);
    } else if (value.repeat > 1 && value.kind != ValueKind::fault)
        [[unlikely]] {
      keep_for_repetition(read, kind, value);
    }
  }
  return value;
}

// take_value's usual event by scan_usual_value's lanes (more_follow as
// there): true, with the value's text, where take_value would give
// lane_value(read, text) (no value is handed on, and the scan finds an
// undelimited value that ends in its piece); false, with the statement as
// it was but for the scan's window, for anything else, which take_value
// decides.
//   "  12 3" (items) -> "12"; "3"     "2*5", or a value handed on -> false
[[gnu::always_inline]] inline bool take_usual_value(FreeRead &read,
                                                    Taking taking,
                                                    std::string_view &text,
                                                    bool more_follow) {
  if (taking == Taking::items && read.repeat_left > 0) {
    return false;
  }
  if (!scan_usual_value(read, text, more_follow)) {
    return false;
  }
  read.found_value = true;
  return true;
}

// take_usual_value for a character item's delimited value, by
// scan_usual_delimited: true, with the value's inside, where take_value
// would give that delimited value; false, with the statement as it was,
// for anything else.
//   "1 'Ovn' 2" (items) at 1 -> "Ovn"     "2*'a'" -> false
[[gnu::always_inline]] inline bool
take_usual_delimited(FreeRead &read, Taking taking, std::string_view &text) {
  if (taking == Taking::items && read.repeat_left > 0) {
    return false;
  }
  if (!scan_usual_delimited(read, text)) {
    return false;
  }
  read.found_value = true;
  return true;
}

} // namespace rio
