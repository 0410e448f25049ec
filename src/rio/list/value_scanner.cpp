// The value scanner: where a value starts and ends, repeat counts, delimited
// values, and values that go on into the next piece of a long record.
#include "rio/list/value_scanner.h"

#include <array>
#include <bit>
#include <cstring>

#include "rio/list/value_conversion.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {
namespace {

using scan_steps::ends_at_stop;
using scan_steps::starts_undelimited_value;
using scan_steps::value_in_piece;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The classes of the word of the piece's bytes from start.
struct ClassedWord {
  std::size_t start;
  std::uint64_t nonblanks;
  std::uint64_t stops;
  std::uint64_t delimiters;
};

ClassedWord classed_word(const ValueScan &scan, std::size_t start) {
  const char *word = scan.piece.data + start;
  const WordClasses classes = classify_word(word);
  return {start, classes.nonblanks, classes.stops, delimiter_mask(word)};
}

// The first index at or after at whose byte has the class (its bit set in
// the Class mask of a word), or the piece's length when none before it
// has. word holds the classes of a word of the piece; the search reads
// them where they cover at, and classifies the next word when the search
// goes beyond it, leaving that word in word.
template <std::uint64_t ClassedWord::*Class>
[[gnu::always_inline]] inline std::size_t
next_in_class(const ValueScan &scan, ClassedWord &word, std::size_t at) {
  // Subtle: bytes past the piece's end, up to a word beyond it, lie in the
  // buffer or its slack; their classes are read but never returned.
  const std::size_t n = scan.piece.length;
  for (;;) {
    const std::size_t offset = at - word.start;
    if (offset < class_word_bytes) {
      const std::uint64_t hits = word.*Class >> offset;
      if (hits != 0) {
        const std::size_t found =
            at + static_cast<std::size_t>(std::countr_zero(hits));
        return found < n ? found : n;
      }
      at = word.start + class_word_bytes;
    }
    if (at >= n) {
      return n;
    }
    word = classed_word(scan, at);
  }
}

// The first blank, TAB, comma, slash or asterisk at or after at: where an
// undelimited value ends, or a repeat count does.
std::size_t find_value_stop(const ValueScan &scan, ClassedWord &word,
                            std::size_t at) {
  return next_in_class<&ClassedWord::stops>(scan, word, at);
}

// The current piece is used up and its record goes on: makes the next piece
// of the record current.
void next_piece(ValueScan &scan) {
  PV_CHECK(scan.cursor == scan.piece.length);
  scan.record_offset += scan.piece.length;
  scan.window_start = no_window;
  fetch_record_piece(scan);
}

// The current piece is used up: the next piece, or the next record when
// this one is complete. Returns whether a record end was passed.
bool next_piece_or_record(ValueScan &scan) {
  if (scan.piece.complete) {
    next_record(scan);
    return true;
  }
  next_piece(scan);
  return false;
}

// A value joined in the unit's scratch, which began at column.
ScannedValue joined_value(const JoinedValue &joined, ValueKind kind,
                          std::int32_t repeat, std::uint64_t column) {
  ScannedValue value;
  value.kind = kind;
  value.repeat = repeat;
  value.column = column;
  value.text = joined.kept();
  value.joined = &joined;
  return value;
}

// A value with no text (null, slash, end of record) at column_at of the
// piece.
ScannedValue mark_in_piece(const ValueScan &scan, ValueKind kind,
                           std::int32_t repeat, std::size_t column_at) {
  ScannedValue value;
  value.kind = kind;
  value.repeat = repeat;
  value.column = scan.record_offset + column_at;
  return value;
}

// Where an undelimited value (or a repeat count) that started earlier ends
// in the rest of a piece, from at: at the first blank, TAB, comma or slash,
// or at an asterisk that ends a repeat count. For an integer or real item
// the first asterisk does, when a count is allowed; for a character item
// only one with one or more digits and nothing else before it in the value
// (digits_so_far: the value so far is digits alone; has_text: it is not
// empty).
std::size_t undelimited_end(ValueScan &scan, std::size_t at,
                            bool character_item, bool &count_allowed,
                            bool &digits_so_far, bool &has_text) {
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  ClassedWord word = classed_word(scan, at);
  for (;;) {
    const std::size_t stop = find_value_stop(scan, word, at);
    if (character_item) {
      for (std::size_t k = at; k < stop && digits_so_far; ++k) {
        digits_so_far = is_digit(p[k]);
      }
      has_text = has_text || stop > at;
    }
    if (stop == n || p[stop] != '*') {
      return stop; // ends_at_stop, or the value goes on in the next piece
    }
    if (count_allowed && (!character_item || (digits_so_far && has_text))) {
      return stop;
    }
    // An ordinary asterisk: no later one ends a count.
    count_allowed = false;
    digits_so_far = false;
    has_text = true;
    at = stop + 1;
  }
}

// A fault of the value at index at of the piece; counted holds where a
// repeat count before it stands, if one does.
ScannedValue fault_in_piece(ValueScan &scan, ReadFaultKind kind, std::size_t at,
                            const ReadFault &counted) {
  ScannedValue value = mark_in_piece(scan, ValueKind::fault, 1, at);
  scan.fault = counted;
  scan.fault.kind = kind;
  scan.fault.at = value.column;
  value.fault = &scan.fault;
  return value;
}

ScannedValue value_at_cursor(ValueScan &scan, ItemKind kind,
                             const ReadFault &counted, std::int32_t repeat);

// A repeat count has been scanned and the cursor is just past its asterisk:
// converts it and takes what follows, a null value or the value repeated.
// A count that is no positive integer is a fault, of the count's text.
ScannedValue after_count(ValueScan &scan, ItemKind kind,
                         const ScannedValue &count) {
  ReadFault counted{};
  counted.counted = true;
  counted.count_column = count.column;
  counted.star_column = scan.record_offset + scan.cursor - 1;
  const IntegerConversion r = integer_value(count);
  if (r.fault.kind != ReadFaultKind::none || r.value <= 0) {
    ReadFault &fault = scan.fault;
    fault = counted;
    fault.in_count = r.fault.kind != ReadFaultKind::none;
    fault.kind =
        fault.in_count ? r.fault.kind : ReadFaultKind::count_not_positive;
    fault.character = r.fault.character;
    fault.at = fault.in_count ? r.fault.at : count.column;
    ScannedValue value = count;
    value.kind = ValueKind::fault;
    value.fault = &fault;
    return value;
  }
  if (scan.cursor == scan.piece.length && !scan.piece.complete) {
    next_piece(scan);
  }
  const std::size_t at = scan.cursor;
  if (at == scan.piece.length || is_blank(scan.piece.data[at]) ||
      scan.piece.data[at] == ',') {
    // Subtle: a blank after the asterisk is stepped over, a comma is not;
    // it then separates, since reading the count cleared the comma-null flag.
    if (at < scan.piece.length && is_blank(scan.piece.data[at])) {
      ++scan.cursor;
    }
    return mark_in_piece(scan, ValueKind::null, r.value, at);
  }
  return value_at_cursor(scan, kind, counted, r.value);
}

// An undelimited value from the cursor that does not end within the piece
// without an asterisk: the value, or the repeat count it starts with, up to
// its end, joining the pieces of a long record.
[[gnu::noinline]] ScannedValue scan_undelimited_generally(ValueScan &scan,
                                                          ItemKind kind,
                                                          bool count_allowed,
                                                          std::int32_t repeat) {
  const bool character_item = kind == ItemKind::character;
  const std::uint64_t column = scan.record_offset + scan.cursor;
  JoinedValue &joined = scan.unit->scratch.joined;
  bool is_joined = false;
  bool digits_so_far = true;
  bool has_text = false;
  std::size_t start = scan.cursor;
  for (;;) {
    const char *p = scan.piece.data;
    const std::size_t n = scan.piece.length;
    const std::size_t end =
        undelimited_end(scan, scan.cursor, character_item, count_allowed,
                        digits_so_far, has_text);
    if (end < n || scan.piece.complete) {
      const bool is_count = end < n && p[end] == '*';
      scan.cursor = is_count ? end + 1 : end;
      ScannedValue value =
          is_joined
              ? (joined.append(p + start, end - start),
                 joined_value(joined, ValueKind::undelimited, repeat, column))
              : value_in_piece(scan, ValueKind::undelimited, repeat, start,
                               start, end);
      return is_count ? after_count(scan, kind, value) : value;
    }
    // Subtle: the value reaches the end of a piece of a long record; it goes
    // on in the next piece, which replaces this one in the buffer.
    if (!is_joined) {
      joined.clear();
      is_joined = true;
    }
    joined.append(p + start, n - start);
    scan.cursor = n;
    next_piece(scan);
    start = 0;
  }
}

// An undelimited value from the cursor; word holds the classes of a word
// of the piece.
[[gnu::always_inline]] inline ScannedValue
scan_undelimited(ValueScan &scan, ClassedWord &word, ItemKind kind,
                 bool count_allowed, std::int32_t repeat) {
  const std::size_t start = scan.cursor;
  const std::size_t end = find_value_stop(scan, word, start);
  if (ends_at_stop(scan, end)) {
    scan.cursor = end;
    return value_in_piece(scan, ValueKind::undelimited, repeat, start, start,
                          end);
  }
  return scan_undelimited_generally(scan, kind, count_allowed, repeat);
}

// A delimited value whose closing delimiter is not in the piece, or that
// holds a doubled delimiter: joined in the unit's scratch, across pieces and
// records.
[[gnu::noinline]] ScannedValue scan_delimited_generally(ValueScan &scan,
                                                        std::int32_t repeat) {
  const std::uint64_t column = scan.record_offset + scan.cursor;
  const char d = scan.piece.data[scan.cursor];
  JoinedValue &joined = scan.unit->scratch.joined;
  joined.clear();
  bool past_record_end = false;
  std::size_t start = scan.cursor + 1;
  scan.cursor = start;
  for (;;) {
    const char *p = scan.piece.data;
    const std::size_t n = scan.piece.length;
    const char *found = static_cast<const char *>(
        std::memchr(p + scan.cursor, d, n - scan.cursor));
    if (found == nullptr) {
      joined.append(p + start, n - start);
      scan.cursor = n;
      past_record_end = next_piece_or_record(scan) || past_record_end;
      start = 0;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(found - p);
    if (at + 1 < n && p[at + 1] == d) {
      joined.append(p + start, at + 1 - start);
      scan.cursor = at + 2;
      start = scan.cursor;
      continue;
    }
    if (at + 1 == n && !scan.piece.complete) {
      // Subtle: the end of a piece is no boundary; the pair may go on in the
      // next piece.
      joined.append(p + start, at - start);
      scan.cursor = n;
      next_piece(scan);
      if (scan.piece.length > 0 && scan.piece.data[0] == d) {
        joined.append(&d, 1);
        scan.cursor = 1;
        start = 1;
        continue;
      }
      break;
    }
    joined.append(p + start, at - start);
    scan.cursor = at + 1;
    break;
  }
  ScannedValue value =
      joined_value(joined, ValueKind::delimited, repeat, column);
  value.past_record_end = past_record_end;
  return value;
}

// A delimited value from the opening delimiter at the cursor: the
// delimiter doubled stands for one, and the value goes on across records.
ScannedValue scan_delimited(ValueScan &scan, std::int32_t repeat) {
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  const std::size_t start = scan.cursor;
  const char d = p[start];
  ClassedWord word = classed_word(scan, start);
  std::size_t close = start;
  do {
    close = next_in_class<&ClassedWord::delimiters>(scan, word, close + 1);
  } while (close < n && p[close] != d);
  if (close < n && (close + 1 == n ? scan.piece.complete : p[close + 1] != d)) {
    scan.cursor = close + 1;
    return value_in_piece(scan, ValueKind::delimited, repeat, start, start + 1,
                          close);
  }
  return scan_delimited_generally(scan, repeat);
}

// The value that starts at the cursor, which is on neither a blank, a TAB
// nor a comma, within the piece. counted: a repeat count stood before it
// (so no asterisk in it ends another), and where.
ScannedValue value_at_cursor(ValueScan &scan, ItemKind kind,
                             const ReadFault &counted, std::int32_t repeat) {
  const std::size_t at = scan.cursor;
  const char c = scan.piece.data[at];
  const bool character_item = kind == ItemKind::character;
  if (c == '/') {
    scan.cursor = at + 1;
    return mark_in_piece(scan, ValueKind::slash, repeat, at);
  }
  if (c == '\'' || c == '"') {
    if (!character_item) {
      return fault_in_piece(scan, ReadFaultKind::delimiter_for_number, at,
                            counted);
    }
    return scan_delimited(scan, repeat);
  }
  if (!character_item && c == '(') {
    return fault_in_piece(scan, ReadFaultKind::parenthesis_for_number, at,
                          counted);
  }
  if (!character_item && c == '*') {
    return fault_in_piece(scan, ReadFaultKind::leading_star, at, counted);
  }
  ClassedWord word = classed_word(scan, at);
  return scan_undelimited(scan, word, kind, !counted.counted, repeat);
}

} // namespace

// scan_value from the cursor whatever stands there: values that go on
// beyond the word at the cursor or into the next piece, delimited values,
// repeat counts, null values, slashes and record ends.
ScannedValue scan_value_generally(ValueScan &scan, ItemKind kind) {
  ClassedWord word = classed_word(scan, scan.cursor);
  for (;;) {
    const std::size_t at =
        next_in_class<&ClassedWord::nonblanks>(scan, word, scan.cursor);
    if (at == scan.piece.length) {
      scan.cursor = at;
      if (scan.piece.complete) {
        return mark_in_piece(scan, ValueKind::end_of_record, 1, at);
      }
      next_piece(scan);
      word = classed_word(scan, scan.cursor);
      continue;
    }
    const char c = scan.piece.data[at];
    if (c == ',') {
      scan.cursor = at + 1;
      if (scan.comma_null) {
        return mark_in_piece(scan, ValueKind::null, 1, at);
      }
      scan.comma_null = true;
      continue;
    }
    scan.cursor = at;
    scan.comma_null = false;
    if (starts_undelimited_value(c)) {
      return scan_undelimited(scan, word, kind, true, 1);
    }
    return value_at_cursor(scan, kind, ReadFault{}, 1);
  }
}

void next_record(ValueScan &scan) {
  finish_record(scan);
  fetch_record(scan);
  scan.record_offset = 0;
  scan.window_start = no_window;
}

} // namespace rio
