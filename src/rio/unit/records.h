// Moving records between a unit and its medium: file records split at line
// ends, console lines, buffered file output with CR LF, and the line control
// of the console output unit.
#pragma once

#include <cstddef>
#include <string_view>

#include "rio/unit/line_ends.h"
#include "rio/unit/statement.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "sys/marked_text.h"

namespace rio {

// Makes the piece from the buffer's cursor up to the first CR or LF, or to
// the end of the data when neither is there, the statement's piece; the
// buffer's cursor moves to its end.
inline const Piece &piece_at_cursor(Statement &s) {
  TransferBuffer &b = s.unit->buffer;
  const char *start = b.data.get() + b.cursor;
  const std::size_t stop = next_marked(b.line_ends, b.cursor, b.valid);
  s.piece = {start, stop - b.cursor, stop < b.valid || b.end_of_file};
  s.cursor = 0;
  b.cursor = stop;
  return s.piece;
}

// fetch_record when the buffer of a file holds no more data, and on the
// console.
const Piece &fetch_record_from_medium(Statement &s);

// Makes the next record current and its first piece the statement's piece;
// the end-of-file diagnostic when no record is left.
inline const Piece &fetch_record(Statement &s) {
  const Unit &unit = *s.unit;
  if (unit.standard == StandardStream::none &&
      unit.buffer.cursor < unit.buffer.valid) {
    return piece_at_cursor(s);
  }
  return fetch_record_from_medium(s);
}

// The next piece of the current record, when the last one was not complete.
const Piece &fetch_record_piece(Statement &s);

// finish_record when the record does not end in CR LF right at the cursor.
void skip_rest_of_record(Statement &s);

// Discards what is left of the current record.
inline void finish_record(Statement &s) {
  // Subtle: most records end in CR LF right at the cursor (a free-format
  // read stops at the end of the piece); anything else takes the search.
  TransferBuffer &b = s.unit->buffer;
  if (s.unit->standard == StandardStream::none && b.valid - b.cursor >= 2 &&
      b.data[b.cursor] == '\r' && b.data[b.cursor + 1] == '\n') {
    b.cursor += 2;
    s.piece.complete = true;
    return;
  }
  skip_rest_of_record(s);
}

// At the start of a read statement on the console: a pending line end is
// written first when both console streams are terminals.
void begin_console_read(int line);

// Begins a read statement of the given line on the unit (begin_transfer),
// with the console's pending line end first.
inline Statement begin_read(std::int32_t number, int line) {
  Statement s = begin_transfer(number, Direction::input, line);
  if (s.unit->standard == StandardStream::input) {
    begin_console_read(line);
  }
  return s;
}

// Writes one record: to a file with CR LF, to the console with first-
// character line control. ends_statement is false when a slash follows.
void put_record(const Statement &s, const char *bytes, std::size_t length,
                bool ends_statement);

// Writes text to standard output as it stands, outside the records of the
// console output unit: it neither writes nor clears a pending line end.
// Standard output is written out at once when it is a terminal.
void write_console_text(std::string_view text, int line);

// Writes one record of the error unit; false when standard error refused it.
bool write_error_record(std::string_view record);

// The same for a record that quotes what was read, its spans marked.
bool write_error_record(const sys::MarkedText &record);

// Writes a pending line end of the console output unit and everything
// standard output still holds.
void complete_console_output(int line);

// Writes out the output a file unit holds in its buffer.
void write_out_buffer(Unit &unit, int line);

} // namespace rio
