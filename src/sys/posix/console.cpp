// POSIX bodies of the text-mode standard streams. Standard output keeps its
// own buffer; standard input is read through a buffer of its own.
#include "sys/console.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/file.h"
#include "syscall.h"

namespace sys {
namespace {

constexpr int descriptor_of(StdStream stream) {
  return stream == StdStream::input ? 0 : stream == StdStream::output ? 1 : 2;
}

struct StreamFacts {
  bool terminal{false}; // the process received the stream on a terminal
};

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

StreamFacts facts[3];
OutputBuffer output_buffer;
InputBuffer input_buffer;

// Writes all bytes to the descriptor; false on a failing or short write.
bool write_all(int fd, const char *data, std::size_t count) {
  while (count > 0) {
    ssize_t put = PV_SYSCALL(write)(fd, data, count);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (put == 0) {
      return false;
    }
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

bool flush_output() {
  bool ok = write_all(1, output_buffer.data, output_buffer.length);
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
  return write_all(descriptor_of(stream), data, count);
}

// Refills the input buffer; false at end of input, and sets error on a
// failing read.
bool fill_input(bool &error) {
  if (input_buffer.ended) {
    return false;
  }
  for (;;) {
    ssize_t got =
        PV_SYSCALL(read)(0, input_buffer.data, sizeof input_buffer.data);
    if (got > 0) {
      input_buffer.start = 0;
      input_buffer.end = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      input_buffer.ended = true;
      return false;
    }
    if (errno != EINTR) {
      error = true;
      return false;
    }
  }
}

} // namespace

void prepare_standard_streams() {
  for (StdStream stream :
       {StdStream::input, StdStream::output, StdStream::error}) {
    int fd = descriptor_of(stream);
    struct stat info {};
    const bool received = PV_SYSCALL(fstat)(fd, &info) == 0;
    facts[fd].terminal = received && PV_SYSCALL(isatty)(fd) == 1;
  }
  // A closed pipe, or a file grown to the process's file-size limit, makes a
  // write fail, as on every other system, instead of ending the process
  // unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void reset_standard_streams() {
  for (StreamFacts &f : facts) {
    f = {};
  }
  output_buffer.length = 0;
  output_buffer.unbuffered = false;
  input_buffer.start = 0;
  input_buffer.end = 0;
  input_buffer.ended = false;
}

bool is_terminal(StdStream stream) {
  return facts[descriptor_of(stream)].terminal;
}

bool write_stream(StdStream stream, const char *data, std::size_t count) {
  static constexpr char line_end[2] = {'\r', '\n'};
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
    if (!emit(stream, line_end, sizeof line_end)) {
      return false;
    }
    data = newline + 1;
  }
  return true;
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
  return stream != StdStream::output || flush_output();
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

void write_console_device(const char *data, std::size_t count) {
  FileHandle device = open_console_device();
  if (!device.valid()) {
    return;
  }
  (void)write_all(static_cast<int>(device.value), data, count);
  close_file(device);
}

} // namespace sys
