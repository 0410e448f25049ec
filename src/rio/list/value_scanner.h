// The value scanner of free-format input: the one place that knows the
// separators (blank, TAB, comma, slash), the delimiters, the repeat star and
// the record end. It finds the next value of a record for an item of a
// given kind and hands it over as a plain ScannedValue, or what is wrong
// with it as a ReadFault; converting and storing it is the caller's.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rio/list/read_fault.h"
#include "rio/list/word_classes.h"
#include "rio/number/joined_value.h"
#include "rio/unit/statement.h"
#include "rio/unit/transfer_buffer.h"

namespace rio {

// The kind of the item a value is for. Whether an asterisk ends a repeat
// count, and whether a delimiter, an opening parenthesis or a leading
// asterisk is a fault, depend on it.
enum class ItemKind { integer, real, character };

enum class ValueKind : unsigned char {
  undelimited,   // text runs up to a separator or the end of the record
  delimited,     // between apostrophes or quotation marks; text is the inside
  null,          // a comma with no value before it, or a count without value
  slash,         // ends the taking of values
  end_of_record, // nothing more on the record (blanks and TABs at most)
  fault,         // the value cannot be taken; ScannedValue::fault says why
  // Given by the take alone (value_take.h): the end of a record with no
  // value, before the statement's first.
  blank_record
};

// The scanner classifies a word of bytes from any byte of a piece, and from
// its end, so the buffer must have that much slack after its end.
static_assert(transfer_buffer_slack >= class_word_bytes);

// No word classified: any cursor's offset from it wraps round to more than
// a word, so that the scanner classifies the word at the cursor.
inline constexpr std::size_t no_window = ~std::size_t{0} - class_word_bytes;

// A read statement as the scanner sees it: the statement's piece and
// cursor, and what the scan keeps from one value to the next.
struct ValueScan : Statement {
  bool comma_null{true}; // a comma met while looking for a value is null
  // Bytes of the current record in the pieces before the current one.
  std::uint64_t record_offset{0};
  // The classes of the current piece's bytes from window_start, a word of
  // them; bit (length - window_start) of both masks marks the piece's end
  // when the word reaches it, and no bit after it is set. no_window when
  // the piece has no word classified.
  std::size_t window_start{no_window};
  // Subtle: window and fault have no initialiser, so that a statement's
  // start does not clear them (a block store at every statement): window is
  // read only where window_start covers the index a search starts from,
  // fault only after a scan or a take has set it and given a fault.
  WordClasses window;
  // What is wrong with the value a scan or a take gave as a fault.
  ReadFault fault;
};

// One value found by scan_value.
struct ScannedValue {
  ValueKind kind{ValueKind::end_of_record};
  // r when "r*" stood before the value (or before a null value), else 1;
  // always at least 1.
  std::int32_t repeat{1};
  // Index in its record of the value's first byte: of its opening delimiter
  // when delimited, of the comma of a null value given by a comma, of the
  // record's end for end_of_record.
  std::uint64_t column{0};
  // The value's characters (undelimited, delimited): a window into the
  // current piece, or the kept front of a value joined from several pieces.
  // Valid until the next call on the unit.
  std::string_view text;
  // The value was joined in the unit's scratch (it went on into the next
  // piece, or it is delimited and held a doubled delimiter or went on over a
  // record end); its numbers come from its scanners, since text holds only
  // its first bytes.
  const JoinedValue *joined{nullptr};
  // A delimited value whose closing delimiter is on a later record.
  bool past_record_end{false};
  // Given by the take alone: a repeat count hands the value on from an
  // earlier item; repeat is then 1.
  bool handed_on{false};
  // kind fault: what is wrong, in the statement's scan state (valid until
  // the next call on the unit); else null. For a fault in a repeat count,
  // text, column and joined are the count's.
  const ReadFault *fault{nullptr};
};

// How far an undelimited value has come, for the rule of its asterisks: an
// asterisk ends a repeat count when a count is allowed (no count stands
// before the value, and no asterisk in it has ended none) and, for a
// character item, the value so far is one or more digits and nothing else.
struct UndelimitedSoFar {
  bool count_allowed{true};
  bool digits_only{true}; // for a character item: no byte but digits yet
  bool has_text{false};   // for a character item: a byte before the asterisk
};

// The steps of scan_value, inline here so that the usual value is found on
// its first steps in any build; the rest lives in value_scanner.cpp, but
// for the search past the window, a template.
namespace scan_steps {

// Whether a value that starts with c (not a blank or a TAB) is undelimited
// whatever its item: c is no comma, slash, delimiter, opening parenthesis or
// asterisk.
inline constexpr std::array<bool, 256> undelimited_starts = [] {
  std::array<bool, 256> starts{};
  starts.fill(true);
  for (const unsigned char c : {',', '/', '\'', '"', '(', '*'}) {
    starts[c] = false;
  }
  return starts;
}();

inline bool starts_undelimited_value(char c) {
  return undelimited_starts[static_cast<unsigned char>(c)];
}

// Classifies the word of the piece's bytes from at (at most the piece's
// length) as the scan's window.
inline void classify_window(ValueScan &scan, std::size_t at) {
  scan.window = classify_word(scan.piece.data + at, scan.piece.length - at);
  scan.window_start = at;
}

// Makes the scan's window cover at (at most the piece's length): classifies
// the word at at unless the window holds it.
[[gnu::always_inline]] inline void cover_window(ValueScan &scan,
                                                std::size_t at) {
  if (at - scan.window_start >= class_word_bytes) {
    classify_window(scan, at);
  }
}

// next_in_class when the window has no byte of the class from the index
// searched from: the words after the window, each classified as the window.
template <std::uint64_t WordClasses::*Class>
[[gnu::noinline]] std::size_t next_in_class_past_window(ValueScan &scan) {
  for (;;) {
    const std::size_t at = scan.window_start + class_word_bytes;
    classify_window(scan, at);
    const std::uint64_t hits = scan.window.*Class;
    if (hits != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(hits));
    }
  }
}

// The first index at or after at whose byte has the class, or the piece's
// length: the one search by class. The window covers at (cover_window); it
// moves on to the words after it when the search goes on beyond it.
template <std::uint64_t WordClasses::*Class>
[[gnu::always_inline]] inline std::size_t next_in_class(ValueScan &scan,
                                                        std::size_t at) {
  const std::uint64_t hits = scan.window.*Class >> (at - scan.window_start);
  if (hits != 0) {
    return at + static_cast<std::size_t>(std::countr_zero(hits));
  }
  return next_in_class_past_window<Class>(scan);
}

// The first byte at or after at that is neither a blank nor a TAB.
[[gnu::always_inline]] inline std::size_t next_nonblank(ValueScan &scan,
                                                        std::size_t at) {
  return next_in_class<&WordClasses::nonblanks>(scan, at);
}

// The first blank, TAB, comma, slash or asterisk at or after at.
[[gnu::always_inline]] inline std::size_t next_stop(ValueScan &scan,
                                                    std::size_t at) {
  return next_in_class<&WordClasses::stops>(scan, at);
}

// Whether an undelimited value whose first blank, TAB, comma, slash or
// asterisk from where it stands (or the piece's end) is at end ends there
// for good: at a byte other than an asterisk, or at the end of a piece that
// completes its record. An asterisk may end a repeat count, and the value
// may go on in the next piece.
//   "12 " -> at 2 yes     "3*7" -> at 1 no     "12" ending a piece -> no
//                                               unless the record ends there
[[gnu::always_inline]] inline bool ends_at_stop(const ValueScan &scan,
                                                std::size_t end) {
  return end < scan.piece.length ? scan.piece.data[end] != '*'
                                 : scan.piece.complete;
}

// undelimited_end past a stop that does not end the value for good: the
// rule of the asterisks, with the value's text from at.
std::size_t undelimited_end_past(ValueScan &scan, std::size_t at,
                                 std::size_t stop, ItemKind kind,
                                 UndelimitedSoFar &so_far);

// Where an undelimited value (or the repeat count it starts with) that
// stands at at, or goes on there from an earlier piece, ends in the piece:
// at its first blank, TAB, comma or slash, at an asterisk that ends a repeat
// count, or at the piece's end. The window covers at. The one place that
// decides it.
//   "12 x"             -> 2, for good    "3*7" (real) -> 1, the count's
//   "a*7 " (character) -> 3              "3*7" (character) -> 1  asterisk
[[gnu::always_inline]] inline std::size_t
undelimited_end(ValueScan &scan, std::size_t at, ItemKind kind,
                UndelimitedSoFar &so_far) {
  const std::size_t stop = next_stop(scan, at);
  if (ends_at_stop(scan, stop)) {
    return stop;
  }
  return undelimited_end_past(scan, at, stop, kind, so_far);
}

// The first d (an apostrophe or a quotation mark) at or after at (at is at
// most the piece's length), or the piece's length: the one search for a
// closing delimiter.
[[gnu::always_inline]] inline std::size_t
find_delimiter(const ValueScan &scan, char d, std::size_t at) {
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  // The lane at at first; when it does not reach the piece's end and holds
  // no d, the words after it.
  for (std::uint32_t hits = delimiter_lane(p + at, n - at); hits != 0;
       hits &= hits - 1) {
    const std::size_t k = at + static_cast<std::size_t>(std::countr_zero(hits));
    if (k == n || p[k] == d) {
      return k;
    }
  }
  for (at += class_lane_bytes;; at += class_word_bytes) {
    // Subtle: bytes past the piece's end, up to a word beyond it, lie in
    // the buffer or its slack; their bits are cleared, and the end's bit
    // stops the search.
    std::uint64_t hits = delimiter_mask(p + at, n - at);
    for (; hits != 0; hits &= hits - 1) {
      const std::size_t k =
          at + static_cast<std::size_t>(std::countr_zero(hits));
      if (k == n || p[k] == d) {
        return k;
      }
    }
  }
}

// A value of the current piece, [start, end).
inline ScannedValue value_in_piece(const ValueScan &scan, ValueKind kind,
                                   std::int32_t repeat, std::size_t column_at,
                                   std::size_t start, std::size_t end) {
  ScannedValue value;
  value.kind = kind;
  value.repeat = repeat;
  value.column = scan.record_offset + column_at;
  value.text = {scan.piece.data + start, end - start};
  return value;
}

// scan_undelimited for a value whose first stop from the cursor, stop,
// does not end it for good (ends_at_stop): undelimited_end goes on past
// it, to a repeat count and what follows it, the value joined across
// pieces, or the value that ends for good past an asterisk of its own.
ScannedValue scan_undelimited_on(ValueScan &scan, ItemKind kind,
                                 UndelimitedSoFar so_far, std::int32_t repeat,
                                 std::size_t stop);

// The undelimited value (or the repeat count it starts with) at the cursor,
// which the window covers.
[[gnu::always_inline]] inline ScannedValue
scan_undelimited(ValueScan &scan, ItemKind kind, UndelimitedSoFar so_far,
                 std::int32_t repeat) {
  // The first step of undelimited_end; its rest is the way on.
  const std::size_t start = scan.cursor;
  const std::size_t stop = next_stop(scan, start);
  if (ends_at_stop(scan, stop)) [[likely]] {
    scan.cursor = stop;
    return value_in_piece(scan, ValueKind::undelimited, repeat, start, start,
                          stop);
  }
  return scan_undelimited_on(scan, kind, so_far, repeat, stop);
}

// The fast lane of scan_value, for a cursor that the window does not
// cover (the first value of a record, mostly): the usual value, an
// undelimited one that begins and ends within the lane at the cursor, found
// from the lane's classes alone, with no word classified. Gives what the
// general way (scan_undelimited) gives for it, from the same masks' rule:
// blanks and TABs at most before it, a first byte that starts an
// undelimited value for any item, and an end at a blank, TAB, comma or
// slash, or at the end of a piece that completes its record. False, with
// the scan as it was, for anything else, which the general way decides.
//   "  12 3" -> "12" at 2      "3*7", ",5", "'a'", a value past the lane
//                              -> false
[[gnu::always_inline]] inline bool scan_in_lane(ValueScan &scan,
                                                std::string_view &text) {
  const std::size_t at = scan.cursor;
  const LaneClasses lane =
      classify_lane(scan.piece.data + at, scan.piece.length - at);
  const std::uint32_t starts = lane.nonblanks;
  if (starts == 0) {
    return false; // blanks and TABs to the lane's end
  }
  const std::size_t start =
      at + static_cast<std::size_t>(std::countr_zero(starts));
  // Subtle: the piece's end is marked among the nonblanks; its byte, past
  // the piece, may be anything, and the general way takes the record's end.
  if (start == scan.piece.length ||
      !starts_undelimited_value(scan.piece.data[start])) {
    return false;
  }
  // The value's first byte is no stop, so the first stop after it is its
  // first stop from start.
  const std::uint32_t stops = lane.stops >> (start - at);
  if (stops == 0) {
    return false; // the value goes on past the lane
  }
  const std::size_t end =
      start + static_cast<std::size_t>(std::countr_zero(stops));
  if (!ends_at_stop(scan, end)) {
    return false; // a repeat count's asterisk, or a piece's end
  }
  scan.comma_null = false;
  scan.cursor = end;
  text = {scan.piece.data + start, end - start};
  return true;
}

// The same lane for a cursor that the window covers: the usual value from
// the window's masks, as the general way finds it there (next_nonblank,
// then scan_undelimited's first stop), with nothing stored but the cursor
// and the comma-null flag. False, with the scan as it was, when the general
// way has more to do: a comma, a delimiter or any other first byte that
// starts no undelimited value, a search that goes on past the window, a
// repeat count's asterisk, the end of a piece.
//   "12 3.5 x" at 2 -> "3.5"     at 2 of "12 ,3", "12 'a'", "12 3*7" -> false
[[gnu::always_inline]] inline bool scan_in_window(ValueScan &scan,
                                                  std::string_view &text) {
  const std::uint64_t starts =
      scan.window.nonblanks >> (scan.cursor - scan.window_start);
  if (starts == 0) {
    return false;
  }
  const std::size_t start =
      scan.cursor + static_cast<std::size_t>(std::countr_zero(starts));
  if (start == scan.piece.length ||
      !starts_undelimited_value(scan.piece.data[start])) {
    return false;
  }
  // Subtle: start lies within the window, where its bit was found.
  const std::uint64_t stops = scan.window.stops >> (start - scan.window_start);
  if (stops == 0) {
    return false;
  }
  const std::size_t end =
      start + static_cast<std::size_t>(std::countr_zero(stops));
  if (!ends_at_stop(scan, end)) {
    return false;
  }
  scan.comma_null = false;
  scan.cursor = end;
  text = {scan.piece.data + start, end - start};
  return true;
}

// The text of a value that a lane found in the current piece, as the
// general way gives it.
inline ScannedValue lane_value(const ValueScan &scan, std::string_view text) {
  const auto start = static_cast<std::size_t>(text.data() - scan.piece.data);
  return value_in_piece(scan, ValueKind::undelimited, 1, start, start,
                        start + text.size());
}

// scan_delimited for a value that holds a doubled delimiter or does not
// close in its piece: joined in the unit's scratch, across pieces and
// records.
ScannedValue scan_delimited_on(ValueScan &scan, std::int32_t repeat);

// The delimited value from the opening delimiter at the cursor: the
// delimiter doubled stands for one, and the value goes on across records.
[[gnu::always_inline]] inline ScannedValue scan_delimited(ValueScan &scan,
                                                          std::int32_t repeat) {
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  const std::size_t start = scan.cursor;
  const char d = p[start];
  const std::size_t close = find_delimiter(scan, d, start + 1);
  if (close < n && (close + 1 == n ? scan.piece.complete : p[close + 1] != d)) {
    scan.cursor = close + 1;
    return value_in_piece(scan, ValueKind::delimited, repeat, start, start + 1,
                          close);
  }
  return scan_delimited_on(scan, repeat);
}

// scan_value at the cursor, on a byte that starts no value of the item's
// kind at once: a null value's comma, a slash, a fault, or for a character
// item an undelimited value that starts with an opening parenthesis or an
// asterisk.
ScannedValue scan_other(ValueScan &scan, ItemKind kind);

// The current piece is used up and its record goes on: makes the next piece
// of the record current.
void next_piece(ValueScan &scan);

// scan_value with the cursor at the end of the piece, blanks and TABs at
// most having stood before it: the end of the record, or the value in a
// later piece.
ScannedValue scan_past_piece(ValueScan &scan, ItemKind kind);

} // namespace scan_steps

// Finds the next value from the cursor for an item of the given kind:
// passes over blanks and TABs (fetching the next piece of a long record), and
// over a comma that follows a value; returns at the first value, null value
// or slash, with the cursor just after it (an undelimited value's separator
// is left for the next search), or at the end of the record, which it does
// not pass. Gives a fault for a value that cannot start an item of that kind
// (a delimiter, an opening parenthesis or a leading asterisk for an integer
// or real item) and for a repeat count that is not a positive integer.
//   "  12, 3" (real)   -> undelimited "12" at column 2; then "3"; then end
//   ",,5"              -> null at 0; null at 1 (no value since the comma);
//                         then "5"
//   "3*7" (integer)    -> undelimited "7", repeat 3
//   "2*, x" (character) -> null, repeat 2; then "x"
//   "'it''s'/"         -> delimited "it's" (joined); then slash
//   "0*7"              -> fault count_not_positive at 0
[[gnu::always_inline]] inline ScannedValue scan_value(ValueScan &scan,
                                                      ItemKind kind) {
  using namespace scan_steps;
  // Subtle: the usual value is found from the window's masks alone; the
  // bytes read below only decide the way, so that one value's search hardly
  // waits for the one before it.
  if (scan.cursor - scan.window_start >= class_word_bytes) {
    // The fast lane at a record's start alone: a search from there that
    // goes on beyond the lane classifies the word that serves the values
    // after it too.
    if (scan.cursor == 0 && scan.window_start == no_window) {
      std::string_view text;
      if (scan_in_lane(scan, text)) {
        return lane_value(scan, text);
      }
    }
    classify_window(scan, scan.cursor);
  }
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  std::size_t at = next_nonblank(scan, scan.cursor);
  if (at < n && p[at] == ',' && !scan.comma_null) {
    // A comma after a value separates; one after it is a null value.
    scan.comma_null = true;
    cover_window(scan, at + 1);
    at = next_nonblank(scan, at + 1);
  }
  scan.cursor = at;
  if (at < n) {
    const char c = p[at];
    if (starts_undelimited_value(c)) {
      scan.comma_null = false;
      return scan_undelimited(scan, kind, UndelimitedSoFar{}, 1);
    }
    if ((c == '\'' || c == '"') && kind == ItemKind::character) {
      scan.comma_null = false;
      return scan_delimited(scan, 1);
    }
    return scan_other(scan, kind);
  }
  return scan_past_piece(scan, kind);
}

// The usual value of scan_value found by its lanes alone: an undelimited
// value that ends in its piece, after blanks and TABs at most, within the
// lane at a record's start or the word the window holds, classified at the
// cursor as scan_value classifies it when it does not cover the cursor.
// more_follow: the caller takes further values from the record, so that at
// its start the word that serves them too is classified at once, not the
// lane alone first. Sets text and leaves the scan as scan_value would (the
// value is lane_value(scan, text)); false for anything else, which
// scan_value decides, with the scan as it was but for that window. The two
// agree wherever this gives a value (the differential fuzz target checks
// it).
//   "  12 3" at 0 -> "12"; then "3"     "2*5", "'a'", ",7" -> false
[[gnu::always_inline]] inline bool
scan_usual_value(ValueScan &scan, std::string_view &text, bool more_follow) {
  using namespace scan_steps;
  if (scan.cursor - scan.window_start >= class_word_bytes) {
    if (!more_follow && scan.cursor == 0 && scan.window_start == no_window &&
        scan_in_lane(scan, text)) {
      return true;
    }
    classify_window(scan, scan.cursor);
  }
  return scan_in_window(scan, text);
}

// scan_value's usual delimited value for a character item, by the window
// alone: after blanks and TABs at most, an apostrophe or a quotation mark
// whose closing one stands in the piece, not doubled. Sets text to the
// value's inside and leaves the scan as scan_value would (the value is
// delimited, at the opening delimiter's column); false, with the scan as
// it was, for anything else (and when the window does not cover the
// cursor, as it does once scan_usual_value has given false), which
// scan_value decides.
//   "1 'Ovn' 2" at 1 -> "Ovn"     "'it''s'", "'a" going on -> false
[[gnu::always_inline]] inline bool
scan_usual_delimited(ValueScan &scan, std::string_view &text) {
  using namespace scan_steps;
  if (scan.cursor - scan.window_start >= class_word_bytes) {
    return false;
  }
  const std::uint64_t starts =
      scan.window.nonblanks >> (scan.cursor - scan.window_start);
  if (starts == 0) {
    return false;
  }
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  const std::size_t start =
      scan.cursor + static_cast<std::size_t>(std::countr_zero(starts));
  if (start == n) {
    return false;
  }
  const char d = p[start];
  if (d != '\'' && d != '"') {
    return false;
  }
  const std::size_t close = find_delimiter(scan, d, start + 1);
  if (close < n && (close + 1 == n ? scan.piece.complete : p[close + 1] != d)) {
    scan.comma_null = false;
    scan.cursor = close + 1;
    text = {p + start + 1, close - start - 1};
    return true;
  }
  return false;
}

// Discards the rest of the record and makes the next one current (the
// end-of-file diagnostic when there is none), as the search for a value does
// at a record end.
void next_record(ValueScan &scan);

} // namespace rio
