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
  // read only where window_start covers the cursor, fault only after a scan
  // or a take has set it and given a fault.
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

// scan_value from the cursor whatever stands there: values that go on
// beyond the word at the cursor or into the next piece, delimited values,
// repeat counts, null values, slashes and record ends.
ScannedValue scan_value_generally(ValueScan &scan, ItemKind kind);

// The steps of scan_value's shortest way, which the general scan shares.
namespace scan_steps {

// Whether a value that starts with c (not a blank, TAB or comma) is
// undelimited whatever its item: c is no slash, delimiter, opening
// parenthesis or asterisk.
inline constexpr std::array<bool, 256> undelimited_starts = [] {
  std::array<bool, 256> starts{};
  starts.fill(true);
  for (const unsigned char c : {'/', '\'', '"', '(', '*'}) {
    starts[c] = false;
  }
  return starts;
}();

inline bool starts_undelimited_value(char c) {
  return undelimited_starts[static_cast<unsigned char>(c)];
}

// Whether an undelimited value whose first blank, TAB, comma, slash or
// asterisk from its start (or the piece's end) is at end ends there: at a
// byte other than an asterisk, or at the end of a piece that completes its
// record. Otherwise the general scan decides (undelimited_end): an asterisk
// may end a repeat count, and the value may go on in the next piece.
//   "12 " -> at 2 yes     "3*7" -> at 1 no     "12" ending a piece -> no
//                                               unless the record ends there
[[gnu::always_inline]] inline bool ends_at_stop(const ValueScan &scan,
                                                std::size_t end) {
  return end < scan.piece.length ? scan.piece.data[end] != '*'
                                 : scan.piece.complete;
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

// Classifies the word of the piece's bytes from at as the scan's window,
// its end marked.
inline void classify_window(ValueScan &scan, std::size_t at) {
  WordClasses classes = classify_word(scan.piece.data + at);
  const std::size_t left = scan.piece.length - at;
  if (left < class_word_bytes) {
    const std::uint64_t end = std::uint64_t{1} << left;
    classes.nonblanks = (classes.nonblanks & (end - 1)) | end;
    classes.stops = (classes.stops & (end - 1)) | end;
  }
  scan.window = classes;
  scan.window_start = at;
}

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
  // The usual value takes the shortest way: blanks, perhaps the comma after
  // the last value and blanks again, then an undelimited value that starts
  // with an ordinary byte and ends at a blank, TAB, comma or slash or at the
  // end of the record, all found in the window; or a delimited value for a
  // character item that holds no delimiter and closes within a word after
  // its opening delimiter. Anything else is left to the general scan.
  // Subtle: the value's bounds come from the window's masks alone; the
  // bytes read below only decide the way, so that one value's search hardly
  // waits for the one before it.
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  const std::size_t at = scan.cursor;
  if (at - scan.window_start >= class_word_bytes) {
    classify_window(scan, at);
  }
  std::uint64_t nonblanks = scan.window.nonblanks >> (at - scan.window_start);
  if (nonblanks != 0) {
    std::size_t start =
        at + static_cast<std::size_t>(std::countr_zero(nonblanks));
    if (start < n && p[start] == ',') {
      // A comma after a value separates; any other is a null value, which
      // the general scan gives.
      nonblanks &= nonblanks - 1;
      start = nonblanks != 0 && !scan.comma_null
                  ? at + static_cast<std::size_t>(std::countr_zero(nonblanks))
                  : n;
    }
    if (start < n && p[start] != ',') {
      const char c = p[start];
      if (starts_undelimited_value(c)) {
        // The value goes on beyond the window: the word from its start.
        if ((scan.window.stops >> (start - scan.window_start)) == 0) {
          classify_window(scan, start);
        }
        const std::uint64_t stops =
            scan.window.stops >> (start - scan.window_start);
        if (stops != 0) {
          const std::size_t end =
              start + static_cast<std::size_t>(std::countr_zero(stops));
          if (ends_at_stop(scan, end)) {
            scan.cursor = end;
            scan.comma_null = false;
            return value_in_piece(scan, ValueKind::undelimited, 1, start, start,
                                  end);
          }
        }
      } else if ((c == '\'' || c == '"') && kind == ItemKind::character) {
        // close: the first delimiter after the opening one.
        const std::size_t close = start + 1 +
                                  static_cast<std::size_t>(std::countr_zero(
                                      delimiter_mask(p + start + 1)));
        if (close + 1 < n && p[close] == c && p[close + 1] != c) {
          scan.cursor = close + 1;
          scan.comma_null = false;
          return value_in_piece(scan, ValueKind::delimited, 1, start, start + 1,
                                close);
        }
      }
    }
  }
  return scan_value_generally(scan, kind);
}

// Discards the rest of the record and makes the next one current (the
// end-of-file diagnostic when there is none), as the search for a value does
// at a record end.
void next_record(ValueScan &scan);

} // namespace rio
