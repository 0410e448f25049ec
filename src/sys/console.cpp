// The text-mode standard streams, the same on every system: standard output
// keeps its own buffer, standard input is read through a buffer of its own,
// and the back end (sys/<back end>/console.cpp) moves the raw bytes.
#include "sys/console.h"

#include <cstring>

#include "sys/file.h"
#include "sys/screen_text.h"
#include "sys/standard_stream_io.h"

namespace sys {
namespace {

struct OutputBuffer {
  char data[4096];
  std::size_t length{0};
  bool unbuffered{false};
};

struct InputBuffer {
  char data[4096];
  std::size_t start{0};
  std::size_t end{0};
  bool ended{false}; // the input has ended for good (end of file or Ctrl-Z)
};

raw::ReceivedStreams received;
// What a line feed written to standard output or standard error becomes.
const char *line_end = "\r\n";
OutputBuffer output_buffer;
InputBuffer input_buffer;
ScreenTextDecoder screen_decoders[3]; // by stream_index, of the screens

// Writes bytes decoded to a screen. Subtle: out of line, so that the
// decoding adds nothing to the code of the usual path, bytes as they are.
[[gnu::noinline]] bool write_to_screen(StdStream stream, const char *data,
                                       std::size_t count) {
  return screen_decoders[raw::stream_index(stream)].decode(
      data, count, [stream](const char32_t *characters, std::size_t length) {
        return raw::write_screen(stream, characters, length);
      });
}

// Writes bytes out to the stream: as they are, or decoded to a screen.
bool write_out(StdStream stream, const char *data, std::size_t count) {
  if (received.screen[raw::stream_index(stream)]) {
    return write_to_screen(stream, data, count);
  }
  return raw::write_all(stream, data, count);
}

// Writes bytes of outside text to a screen, each on its own.
[[gnu::noinline]] bool
write_outside_to_screen(StdStream stream, const char *data, std::size_t count) {
  return screen_decoders[raw::stream_index(stream)].decode_outside(
      data, count, [stream](const char32_t *characters, std::size_t length) {
        return raw::write_screen(stream, characters, length);
      });
}

// A byte of outside text that a terminal showing bytes as they are might
// obey: the C0 controls but TAB, DEL, and the C1 controls 0x80 to 0x9F.
constexpr bool obeyed_by_terminal(unsigned char byte) {
  return (byte < 0x20 && byte != '\t') || (byte >= 0x7F && byte <= 0x9F);
}

// Writes bytes of outside text to a terminal that shows bytes as they are,
// each control byte as '?'.
[[gnu::noinline]] bool write_outside_to_terminal(StdStream stream,
                                                 const char *data,
                                                 std::size_t count) {
  char shown[256];
  while (count > 0) {
    const std::size_t take = count < sizeof shown ? count : sizeof shown;
    for (std::size_t i = 0; i < take; ++i) {
      const bool obeyed =
          obeyed_by_terminal(static_cast<unsigned char>(data[i]));
      shown[i] = obeyed ? '?' : data[i];
    }
    if (!raw::write_all(stream, shown, take)) {
      return false;
    }
    data += take;
    count -= take;
  }
  return true;
}

bool flush_output() {
  bool ok =
      write_out(StdStream::output, output_buffer.data, output_buffer.length);
  output_buffer.length = 0;
  return ok;
}

// Appends bytes to the standard-output buffer, writing it out when full.
bool buffer_output(const char *data, std::size_t count) {
  while (count > 0) {
    std::size_t room = sizeof output_buffer.data - output_buffer.length;
    std::size_t take = count < room ? count : room;
    std::memcpy(output_buffer.data + output_buffer.length, data, take);
    output_buffer.length += take;
    data += take;
    count -= take;
    if (output_buffer.length == sizeof output_buffer.data && !flush_output()) {
      return false;
    }
  }
  return true;
}

bool emit(StdStream stream, const char *data, std::size_t count) {
  if (stream == StdStream::output && !output_buffer.unbuffered) {
    return buffer_output(data, count);
  }
  return write_out(stream, data, count);
}

// Refills the input buffer; false at end of input, and sets error on a
// failing read.
bool fill_input(bool &error) {
  if (input_buffer.ended) {
    return false;
  }
  raw::ReadResult got =
      raw::read_input(input_buffer.data, sizeof input_buffer.data);
  switch (got.outcome) {
  case raw::ReadOutcome::data:
    input_buffer.start = 0;
    input_buffer.end = got.count;
    return true;
  case raw::ReadOutcome::end:
    input_buffer.ended = true;
    return false;
  case raw::ReadOutcome::error:
    error = true;
    return false;
  }
  return false;
}

} // namespace

void prepare_standard_streams() { received = raw::take_standard_streams(); }

void reset_standard_streams() {
  received = {};
  line_end = "\r\n";
  output_buffer.length = 0;
  output_buffer.unbuffered = false;
  input_buffer.start = 0;
  input_buffer.end = 0;
  input_buffer.ended = false;
  for (ScreenTextDecoder &decoder : screen_decoders) {
    decoder = {};
  }
}

bool is_terminal(StdStream stream) {
  return received.terminal[raw::stream_index(stream)];
}

void use_system_line_ends() { line_end = raw::system_line_end(); }

SysError last_stream_error() { return raw::last_write_error(); }

bool reader_gone(SysError error) { return raw::reader_gone(error); }

bool write_stream(StdStream stream, const char *data, std::size_t count) {
  const std::size_t line_end_length = std::strlen(line_end);
  if (line_end_length == 1) {
    return emit(stream, data, count);
  }
  const char *end = data + count;
  while (data < end) {
    const char *newline = static_cast<const char *>(
        std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
    const char *stop = newline != nullptr ? newline : end;
    if (stop > data &&
        !emit(stream, data, static_cast<std::size_t>(stop - data))) {
      return false;
    }
    if (newline == nullptr) {
      break;
    }
    if (!emit(stream, line_end, line_end_length)) {
      return false;
    }
    data = newline + 1;
  }
  return true;
}

bool write_marked_stream(StdStream stream, const MarkedText &text) {
  const char *bytes = text.bytes.data();
  std::size_t written = 0;
  for (const OutsideSpan &span : text.outside) {
    if (!write_stream(stream, bytes + written, span.start - written)) {
      return false;
    }
    written = span.start + span.length;
    const int index = raw::stream_index(stream);
    if (!received.terminal[index]) {
      if (!write_stream(stream, bytes + span.start, span.length)) {
        return false;
      }
      continue;
    }
    // Subtle: what standard output holds goes first, and the span bypasses
    // the buffer and the line-end translation (a line feed in it is shown).
    if (stream == StdStream::output && !flush_output()) {
      return false;
    }
    const bool shown =
        received.screen[index]
            ? write_outside_to_screen(stream, bytes + span.start, span.length)
            : write_outside_to_terminal(stream, bytes + span.start,
                                        span.length);
    if (!shown) {
      return false;
    }
  }
  return write_stream(stream, bytes + written, text.bytes.size() - written);
}

bool set_unbuffered(StdStream stream) {
  if (stream != StdStream::output) {
    return true;
  }
  bool ok = flush_output();
  output_buffer.unbuffered = true;
  return ok;
}

bool flush_stream(StdStream stream) {
  const bool flushed = stream != StdStream::output || flush_output();
  const int index = raw::stream_index(stream);
  if (!received.screen[index]) {
    return flushed;
  }
  const bool finished = screen_decoders[index].finish(
      [stream](const char32_t *characters, std::size_t length) {
        return raw::write_screen(stream, characters, length);
      });
  return flushed && finished;
}

LineResult read_line(char *data, std::size_t capacity) {
  LineResult result;
  bool error = false;
  while (result.length < capacity) {
    if (input_buffer.start == input_buffer.end && !fill_input(error)) {
      result.at_end = !error;
      break;
    }
    char c = input_buffer.data[input_buffer.start];
    if (c == '\x1A') {
      // Ctrl-Z ends the input of a text-mode stream.
      input_buffer.ended = true;
      input_buffer.start = input_buffer.end;
      result.at_end = true;
      break;
    }
    ++input_buffer.start;
    if (c == '\n') {
      result.newline = true;
      return result;
    }
    if (c == '\r') {
      // Subtle: the byte after the CR may lie in the next block.
      if (input_buffer.start == input_buffer.end && !fill_input(error)) {
        error = false;
      }
      if (input_buffer.start < input_buffer.end &&
          input_buffer.data[input_buffer.start] == '\n') {
        continue;
      }
    }
    data[result.length++] = c;
  }
  if (result.length == 0 && !result.newline) {
    if (error) {
      result.status = LineStatus::error;
    } else if (result.at_end) {
      result.status = LineStatus::end_of_input;
    }
  }
  return result;
}

// Subtle: out of line, so that this rare path (standard error failed) adds
// nothing to the code of its callers.
[[gnu::noinline]] void write_console_device(const char *data,
                                            std::size_t count) {
  FileHandle device = open_console_device();
  if (!device.valid()) {
    return;
  }
  if (raw::device_is_screen(device)) {
    ScreenTextDecoder decoder;
    auto write = [device](const char32_t *characters, std::size_t length) {
      return raw::write_device_screen(device, characters, length);
    };
    (void)(decoder.decode(data, count, write) && decoder.finish(write));
  } else {
    (void)raw::write_device(device, data, count);
  }
  close_file(device);
}

} // namespace sys
