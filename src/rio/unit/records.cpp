// Record transfer on files and the standard streams.
#include "rio/unit/records.h"

#include <cstring>

#include "diag/call_failure.h"
#include "diag/diagnostic.h"
#include "rio/unit/line_ends.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"
#include "sys/internal_check.h"

namespace rio {
namespace {

// The last console output record was written without its line end.
bool line_end_pending = false;

constexpr char line_end = '\n';

[[noreturn]] void report_end_of_file(const Statement &s) {
  diag::report_diagnostic(diag::MessageId::end_of_file, s.line,
                          {diag::Insert::unit(s.unit->number)});
}

// Reads the next block of the file into the buffer; false when it delivered
// nothing.
bool fill_buffer(Unit &unit, int line) {
  TransferBuffer &b = unit.buffer;
  b.valid = 0;
  b.cursor = 0;
  sys::CountResult got =
      sys::read_block(unit.handle, b.data.get(), transfer_buffer_size);
  if (got.error) {
    diag::report_call_failure(diag::FailedCall::read_file, got.error.code,
                              unit.number, line);
  }
  b.valid = got.count;
  b.end_of_file = got.count == 0;
  mark_line_ends(b.data.get(), b.valid, b.line_ends);
  return got.count > 0;
}

// One line of standard input into the buffer, as the statement's piece.
// Subtle: the bytes after the line are left as they are; nothing reads a
// piece beyond its length but the block searches, which mask them out.
const Piece &read_console_piece(Statement &s) {
  TransferBuffer &b = s.unit->buffer;
  if (!b.data) {
    b.data = allocate_transfer_buffer();
  }
  sys::LineResult got = sys::read_line(b.data.get(), transfer_buffer_size - 1);
  if (got.status == sys::LineStatus::end_of_input) {
    report_end_of_file(s);
  }
  if (got.status == sys::LineStatus::error) {
    diag::report_call_failure(diag::FailedCall::fgets, 0, s.unit->number,
                              s.line);
  }
  b.valid = got.length;
  b.cursor = got.length;
  s.piece = {b.data.get(), got.length, got.newline || got.at_end};
  s.cursor = 0;
  return s.piece;
}

// Bytes to standard output for the console output unit.
void emit_console(int line, const char *bytes, std::size_t length) {
  if (!sys::write_stream(sys::StdStream::output, bytes, length)) {
    diag::report_call_failure(diag::FailedCall::fwrite, 0, console_output_unit,
                              line);
  }
}

// First-character line control of the console output unit.
void put_console_record(int line, const char *bytes, std::size_t length,
                        bool ends_statement) {
  static constexpr char two_line_ends[2] = {line_end, line_end};
  static constexpr char form_feed = '\f';
  static constexpr char carriage_return = '\r';
  if (length == 0) {
    if (!ends_statement) {
      emit_console(line, two_line_ends, line_end_pending ? 2 : 1);
      line_end_pending = false;
    } else {
      if (line_end_pending) {
        emit_console(line, &line_end, 1);
      }
      line_end_pending = true;
    }
    return;
  }
  char control = bytes[0];
  if (line_end_pending) {
    line_end_pending = false;
    switch (control) {
    case '0':
      emit_console(line, two_line_ends, 2);
      break;
    case '1':
      emit_console(line, &line_end, 1);
      emit_console(line, &form_feed, 1);
      break;
    case '+':
      emit_console(line, &carriage_return, 1);
      break;
    default:
      emit_console(line, &line_end, 1);
      break;
    }
  } else {
    switch (control) {
    case '0':
      emit_console(line, &line_end, 1);
      break;
    case '1':
      emit_console(line, &form_feed, 1);
      break;
    default:
      if (sys::is_terminal(sys::StdStream::output)) {
        emit_console(line, &carriage_return, 1);
      }
      break;
    }
  }
  emit_console(line, bytes + 1, length - 1);
  if (ends_statement) {
    line_end_pending = true;
  } else {
    emit_console(line, &line_end, 1);
  }
}

// Takes the first `written` bytes, which are in the file, out of the buffer.
void drop_written(TransferBuffer &b, std::size_t written) {
  std::memmove(b.data.get(), b.data.get() + written, b.valid - written);
  b.file_offset += static_cast<std::int64_t>(written);
  b.valid -= written;
  b.dirty = b.valid > 0;
}

// Writes the whole buffer with one call; a short write offers the rest once
// more and fails whatever that second call does.
void write_buffer_contents(Unit &unit, int line) {
  TransferBuffer &b = unit.buffer;
  sys::CountResult put = sys::write_block(unit.handle, b.data.get(), b.valid);
  if (put.error) {
    diag::report_call_failure(diag::FailedCall::write_file, put.error.code,
                              unit.number, line);
  }
  if (put.count < b.valid) {
    sys::CountResult again = sys::write_block(
        unit.handle, b.data.get() + put.count, b.valid - put.count);
    // Subtle: closing the unit at the end writes the buffer once more, so
    // what is in the file already must not be in it then.
    drop_written(b, put.count + again.count);
    diag::report_call_failure(diag::FailedCall::write_file, again.error.code,
                              unit.number, line);
  }
  b.file_offset += static_cast<std::int64_t>(b.valid);
  b.valid = 0;
  b.dirty = false;
}

void put_file_bytes(Unit &unit, int line, const char *bytes,
                    std::size_t length) {
  TransferBuffer &b = unit.buffer;
  while (length > 0) {
    std::size_t room = transfer_buffer_size - b.valid;
    std::size_t take = length < room ? length : room;
    std::memcpy(b.data.get() + b.valid, bytes, take);
    b.valid += take;
    b.dirty = true;
    bytes += take;
    length -= take;
    if (b.valid == transfer_buffer_size) {
      write_buffer_contents(unit, line);
    }
  }
}

} // namespace

const Piece &fetch_record_from_medium(Statement &s) {
  Unit &unit = *s.unit;
  if (unit.standard == StandardStream::input) {
    return read_console_piece(s);
  }
  TransferBuffer &b = unit.buffer;
  if (b.cursor == b.valid && !fill_buffer(unit, s.line)) {
    report_end_of_file(s);
  }
  return piece_at_cursor(s);
}

const Piece &fetch_record_piece(Statement &s) {
  PV_CHECK(!s.piece.complete);
  Unit &unit = *s.unit;
  if (unit.standard == StandardStream::input) {
    return read_console_piece(s);
  }
  if (!fill_buffer(unit, s.line)) {
    s.piece = {unit.buffer.data.get(), 0, true};
    s.cursor = 0;
    return s.piece;
  }
  return piece_at_cursor(s);
}

void skip_rest_of_record(Statement &s) {
  Unit &unit = *s.unit;
  if (unit.standard == StandardStream::input) {
    while (!s.piece.complete) {
      read_console_piece(s);
    }
    return;
  }
  TransferBuffer &b = unit.buffer;
  for (;;) {
    const char *start = b.data.get() + b.cursor;
    const void *lf = std::memchr(start, '\n', b.valid - b.cursor);
    if (lf != nullptr) {
      b.cursor +=
          static_cast<std::size_t>(static_cast<const char *>(lf) - start) + 1;
      break;
    }
    b.cursor = b.valid;
    if (!fill_buffer(unit, s.line)) {
      break;
    }
  }
  s.piece.complete = true;
}

void begin_console_read(int line) {
  if (line_end_pending && sys::is_terminal(sys::StdStream::input) &&
      sys::is_terminal(sys::StdStream::output)) {
    line_end_pending = false;
    emit_console(line, &line_end, 1);
  }
}

void put_record(const Statement &s, const char *bytes, std::size_t length,
                bool ends_statement) {
  Unit &unit = *s.unit;
  if (unit.first_character_control) {
    put_console_record(s.line, bytes, length, ends_statement);
    return;
  }
  static constexpr char crlf[2] = {'\r', '\n'};
  put_file_bytes(unit, s.line, bytes, length);
  put_file_bytes(unit, s.line, crlf, 2);
}

void write_console_text(std::string_view text, int line) {
  emit_console(line, text.data(), text.size());
  if (sys::is_terminal(sys::StdStream::output)) {
    sys::flush_stream(sys::StdStream::output);
  }
}

bool write_error_record(std::string_view record) {
  return write_error_record(sys::MarkedText{record, {}});
}

bool write_error_record(const sys::MarkedText &record) {
  if (line_end_pending && sys::is_terminal(sys::StdStream::error) &&
      sys::is_terminal(sys::StdStream::output)) {
    line_end_pending = false;
    if (!sys::write_stream(sys::StdStream::output, &line_end, 1)) {
      return false;
    }
  }
  return sys::write_marked_stream(sys::StdStream::error, record) &&
         sys::write_stream(sys::StdStream::error, &line_end, 1);
}

void complete_console_output(int line) {
  if (line_end_pending) {
    line_end_pending = false;
    emit_console(line, &line_end, 1);
  }
  // Subtle: what standard output still holds is written here, while a
  // failure can still be reported, not silently at the exit.
  if (!sys::flush_stream(sys::StdStream::output)) {
    diag::report_call_failure(diag::FailedCall::fwrite, 0, console_output_unit,
                              line);
  }
}

void write_out_buffer(Unit &unit, int line) {
  if (unit.buffer.dirty) {
    write_buffer_contents(unit, line);
  }
}

} // namespace rio
