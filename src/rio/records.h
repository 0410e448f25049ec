// Moving records between a unit and its medium: file records split at line
// ends, console lines, buffered file output with CR LF, and the line control
// of the console output unit.
#pragma once

#include <cstddef>
#include <string_view>

#include "rio/byte_scan.h"
#include "rio/unit.h"

namespace rio {

// A window into the transfer buffer: the part of the current record that is
// there now. It stays valid until the next call on the unit.
struct Piece {
  const char *data{nullptr};
  std::size_t length{0};
  bool complete{true}; // the piece reaches the end of its record
};

// The piece from the cursor up to the first CR or LF, or to the end of the
// data when neither is there; the cursor moves to its end.
inline Piece piece_at_cursor(Unit &unit) {
  TransferBuffer &b = unit.buffer;
  const char *start = b.data.get() + b.cursor;
  const std::size_t stop = next_marked(b.line_ends, b.cursor, b.valid);
  const std::size_t length = stop - b.cursor;
  const bool complete = stop < b.valid || b.end_of_file;
  b.cursor = stop;
  unit.record_complete = complete;
  return {start, length, complete};
}

// fetch_record when the buffer of a file holds no more data, and on the
// console.
Piece fetch_record_from_medium(Unit &unit);

// Makes the next record current and delivers its first piece; the
// end-of-file diagnostic when no record is left.
inline Piece fetch_record(Unit &unit) {
  if (unit.standard == StandardStream::none &&
      unit.buffer.cursor < unit.buffer.valid) {
    return piece_at_cursor(unit);
  }
  return fetch_record_from_medium(unit);
}

// The next piece of the current record, when the last one was not complete.
Piece fetch_record_piece(Unit &unit);

// finish_record when the record does not end in CR LF right at the cursor.
void skip_rest_of_record(Unit &unit);

// Discards what is left of the current record.
inline void finish_record(Unit &unit) {
  // Subtle: most records end in CR LF right at the cursor (a free-format
  // read stops at the end of the piece); anything else takes the search.
  TransferBuffer &b = unit.buffer;
  if (unit.standard == StandardStream::none && b.valid - b.cursor >= 2 &&
      b.data[b.cursor] == '\r' && b.data[b.cursor + 1] == '\n') {
    b.cursor += 2;
    unit.record_complete = true;
    return;
  }
  skip_rest_of_record(unit);
}

// At the start of a read statement on the console: a pending line end is
// written first when both console streams are terminals.
void begin_console_read();

// Writes one record: to a file with CR LF, to the console with first-
// character line control. ends_statement is false when a slash follows.
void put_record(Unit &unit, const char *bytes, std::size_t length,
                bool ends_statement);

// Writes one record of the error unit; false when standard error refused it.
bool write_error_record(std::string_view record);

// Writes a pending line end of the console output unit and everything
// standard output still holds.
void complete_console_output();

// Writes out the output a file unit holds in its buffer.
void write_out_buffer(Unit &unit);

} // namespace rio
