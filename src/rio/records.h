// Moving records between a unit and its medium: file records split at line
// ends, console lines, buffered file output with CR LF, and the line control
// of the console output unit.
#pragma once

#include <cstddef>
#include <string_view>

#include "rio/unit.h"

namespace rio {

// A window into the transfer buffer: the part of the current record that is
// there now. It stays valid until the next call on the unit.
struct Piece {
  const char *data{nullptr};
  std::size_t length{0};
  bool complete{true}; // the piece reaches the end of its record
};

// Makes the next record current and delivers its first piece; the
// end-of-file diagnostic when no record is left.
Piece fetch_record(Unit &unit);

// The next piece of the current record, when the last one was not complete.
Piece fetch_record_piece(Unit &unit);

// Discards what is left of the current record.
void finish_record(Unit &unit);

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
