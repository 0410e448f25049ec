// The value scanner's less usual ways: repeat counts, values that go on into
// the next piece of a long record, delimited values that hold a doubled
// delimiter or go on over a record end, null values, slashes and faults.
#include "rio/list/value_scanner.h"

#include "rio/list/value_conversion.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The current piece is used up: the next piece, or the next record when
// this one is complete. Returns whether a record end was passed.
bool next_piece_or_record(ValueScan &scan) {
  if (scan.piece.complete) {
    next_record(scan);
    return true;
  }
  scan_steps::next_piece(scan);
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

// A value with no text (null, slash) at column_at of the piece.
ScannedValue mark_in_piece(const ValueScan &scan, ValueKind kind,
                           std::int32_t repeat, std::size_t column_at) {
  ScannedValue value;
  value.kind = kind;
  value.repeat = repeat;
  value.column = scan.record_offset + column_at;
  return value;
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
    return scan_steps::scan_delimited(scan, repeat);
  }
  if (!character_item && c == '(') {
    return fault_in_piece(scan, ReadFaultKind::parenthesis_for_number, at,
                          counted);
  }
  if (!character_item && c == '*') {
    return fault_in_piece(scan, ReadFaultKind::leading_star, at, counted);
  }
  UndelimitedSoFar so_far;
  so_far.count_allowed = !counted.counted;
  scan_steps::cover_window(scan, at);
  return scan_steps::scan_undelimited(scan, kind, so_far, repeat);
}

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
    scan_steps::next_piece(scan);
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

} // namespace

namespace scan_steps {

void next_piece(ValueScan &scan) {
  PV_CHECK(scan.cursor == scan.piece.length);
  scan.record_offset += scan.piece.length;
  scan.window_start = no_window;
  fetch_record_piece(scan);
}

std::size_t undelimited_end_past(ValueScan &scan, std::size_t at,
                                 std::size_t stop, ItemKind kind,
                                 UndelimitedSoFar &so_far) {
  const char *p = scan.piece.data;
  const std::size_t n = scan.piece.length;
  const bool character_item = kind == ItemKind::character;
  for (;;) {
    if (character_item) {
      for (std::size_t k = at; k < stop && so_far.digits_only; ++k) {
        so_far.digits_only = is_digit(p[k]);
      }
      so_far.has_text = so_far.has_text || stop > at;
    }
    if (stop == n || p[stop] != '*') {
      return stop; // a separator, or the value goes on in the next piece
    }
    if (so_far.count_allowed &&
        (!character_item || (so_far.digits_only && so_far.has_text))) {
      return stop;
    }
    // An ordinary asterisk: no later one ends a count.
    so_far.count_allowed = false;
    so_far.digits_only = false;
    so_far.has_text = true;
    at = stop + 1;
    cover_window(scan, at);
    stop = next_stop(scan, at);
  }
}

ScannedValue scan_undelimited_on(ValueScan &scan, ItemKind kind,
                                 UndelimitedSoFar so_far, std::int32_t repeat,
                                 std::size_t stop) {
  const std::uint64_t column = scan.record_offset + scan.cursor;
  std::size_t end = undelimited_end_past(scan, scan.cursor, stop, kind, so_far);
  JoinedValue &joined = scan.unit->scratch.joined;
  bool is_joined = false;
  std::size_t start = scan.cursor;
  for (;;) {
    const char *p = scan.piece.data;
    const std::size_t n = scan.piece.length;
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
    cover_window(scan, 0);
    end = undelimited_end(scan, 0, kind, so_far);
  }
}

ScannedValue scan_delimited_on(ValueScan &scan, std::int32_t repeat) {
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
    const std::size_t at = find_delimiter(scan, d, scan.cursor);
    if (at == n) {
      joined.append(p + start, n - start);
      scan.cursor = n;
      past_record_end = next_piece_or_record(scan) || past_record_end;
      start = 0;
      continue;
    }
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

ScannedValue scan_other(ValueScan &scan, ItemKind kind) {
  const std::size_t at = scan.cursor;
  if (scan.piece.data[at] == ',') {
    scan.cursor = at + 1;
    return mark_in_piece(scan, ValueKind::null, 1, at);
  }
  scan.comma_null = false;
  return value_at_cursor(scan, kind, ReadFault{}, 1);
}

ScannedValue scan_past_piece(ValueScan &scan, ItemKind kind) {
  while (!scan.piece.complete) {
    next_piece(scan);
    cover_window(scan, 0);
    if (next_nonblank(scan, 0) < scan.piece.length) {
      return scan_value(scan, kind);
    }
    scan.cursor = scan.piece.length;
  }
  ScannedValue end_of_record;
  end_of_record.column = scan.record_offset + scan.cursor;
  return end_of_record;
}

} // namespace scan_steps

void next_record(ValueScan &scan) {
  finish_record(scan);
  fetch_record(scan);
  scan.record_offset = 0;
  scan.window_start = no_window;
}

} // namespace rio
