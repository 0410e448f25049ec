// What a back end provides for the text-mode standard streams of
// sys/console.cpp: the raw transfers on the streams as the process received
// them. Only the platform layer includes this.
#pragma once

#include <cstddef>

#include "sys/console.h"
#include "sys/file.h"

namespace sys::raw {

// Takes the three streams as the process received them; whether each one
// is a terminal (a stream the process did not receive is none), and whether
// an output stream is a screen that shows characters: its text is decoded
// by the screen rule (sys/screen_text.h) and written with write_screen.
struct ReceivedStreams {
  bool terminal[3]{}; // by stream_index
  bool screen[3]{};   // by stream_index; never standard input
};
ReceivedStreams take_standard_streams();

constexpr int stream_index(StdStream stream) {
  return stream == StdStream::input ? 0 : stream == StdStream::output ? 1 : 2;
}

// The line end of this system's text files: "\n" or "\r\n".
const char *system_line_end();

// The error of the last failing write of the back end, and whether an error
// says that the reader has gone.
SysError last_write_error();
bool reader_gone(SysError error);

// Writes all bytes to standard output or standard error; false on a failing
// or short write.
bool write_all(StdStream stream, const char *data, std::size_t count);

// Writes characters to standard output or standard error, a screen, in
// the encoding it shows; false on a failing or short write.
bool write_screen(StdStream stream, const char32_t *characters,
                  std::size_t count);

enum class ReadOutcome { data, end, error };

struct ReadResult {
  std::size_t count{0}; // bytes read, when outcome is data
  ReadOutcome outcome{ReadOutcome::end};
};

// One read of standard input of at most capacity bytes.
ReadResult read_input(char *data, std::size_t capacity);

// The console device (sys::open_console_device): whether it is a screen
// that shows characters, and its writes of bytes as they are and of
// characters in the encoding it shows; false on a failing or short write.
bool device_is_screen(FileHandle device);
bool write_device(FileHandle device, const char *data, std::size_t count);
bool write_device_screen(FileHandle device, const char32_t *characters,
                         std::size_t count);

} // namespace sys::raw
