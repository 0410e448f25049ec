// The three standard streams as text-mode streams: every line feed written
// goes out as CR LF (or as the system's own line end, for a program that
// chooses it); on input a CR just before a LF is dropped and a Ctrl-Z
// byte ends the input. Output to a person's screen (a terminal or a
// console) shows the bytes decoded by the screen rule (sys/screen_text.h);
// to a file or a pipe it goes as it is.
#pragma once

#include <cstddef>

#include "sys/file.h"
#include "sys/marked_text.h"

namespace sys {

enum class StdStream { input, output, error };

// Takes the status of the three streams as the process received them; called
// once at start, before any other call of this file.
void prepare_standard_streams();

// Back to the state at process start: nothing buffered, nothing known of
// the streams. Only for a harness that runs the program many times in one
// process.
void reset_standard_streams();

bool is_terminal(StdStream stream);

// From now on a line feed written to standard output or standard error goes
// out as this system's own line end: LF on POSIX systems, CR LF on Windows.
void use_system_line_ends();

// The error of the last write to standard output or standard error that
// failed; no error when it gave none (a write that took no bytes).
SysError last_stream_error();

// Whether a write failed because the stream's reader has gone: the reading
// end of a pipe was closed.
bool reader_gone(SysError error);

// Writes count bytes to standard output or standard error with the
// text-mode line-end translation. Standard output is buffered until
// set_unbuffered; standard error is never buffered. Returns false when the
// stream refused bytes (a short or failing write).
bool write_stream(StdStream stream, const char *data, std::size_t count);

// Writes text like write_stream, its marked spans shown for what they are:
// to a screen their control bytes as symbols (sys/screen_text.h), to a
// terminal that shows bytes as they are each control byte (C0 but TAB, DEL,
// 0x80 to 0x9F) as '?', and to a file or a pipe every byte as it is.
bool write_marked_stream(StdStream stream, const MarkedText &text);

// Flushes what standard output holds and writes every later byte at once.
bool set_unbuffered(StdStream stream);

// Writes out what the stream holds: the buffer of standard output, and on a
// screen the start of a character that the text so far ended within (at the
// end of the process, and before the program waits for a reply).
bool flush_stream(StdStream stream);

enum class LineStatus { ok, end_of_input, error };

struct LineResult {
  std::size_t length{0};
  bool newline{false}; // the line ended with a line feed (not stored)
  bool at_end{false};  // the input ended right after these bytes
  LineStatus status{LineStatus::ok};
};

// Reads one line of standard input into data, at most capacity bytes, like
// the library's line reader: the line feed is not stored. A line longer
// than capacity is returned in parts (newline false). end_of_input only when
// nothing at all could be read.
LineResult read_line(char *data, std::size_t capacity);

// Writes bytes straight to the console device (the controlling terminal),
// bypassing the standard streams, decoded by the screen rule; used when
// standard error fails.
void write_console_device(const char *data, std::size_t count);

} // namespace sys
