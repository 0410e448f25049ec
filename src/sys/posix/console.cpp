// POSIX bodies of the standard streams: descriptors 0, 1 and 2 as the
// process received them, and the writes of the console device. A terminal that
// shows UTF-8 gets the screen rule's characters in UTF-8.
#include "sys/console.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/file.h"
#include "sys/standard_stream_io.h"
#include "syscall.h"
#include "terminal_encoding.h"

namespace sys {
namespace {

// A successful write leaves this as it was, so it is worth reading only straight after a failure.
// Writes to the console device set it too.
int last_error{0}; // of the last failing write

// Writes all bytes to the descriptor; false on a failing or short write.
bool write_to(int fd, const char *data, std::size_t count) {
  while (count > 0) {
    ssize_t put = PV_SYSCALL(write)(fd, data, count);
    if (put < 0) {
      if (errno == EINTR) {
        // The signal came before any byte was taken, so the same bytes are tried again.
        continue;
      }
      last_error = errno;
      return false;
    }
    if (put == 0) {
      // A write that returns 0 sets no errno; clearing the code keeps an older failure from being
      // reported for this one.
      last_error = 0;
      return false;
    }
    // The system may take only part of the bytes: of 10 with 4 taken, the loop goes on with the
    // last 6.
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

// Writes characters to the descriptor in UTF-8.
bool write_utf8(int fd, const char32_t *characters, std::size_t count) {
  char encoded[1024];
  std::size_t length = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The longest encoding is 4 bytes, so at length 1020 one more character still fits and from
    // 1021 the buffer is written out first.
    if (length > sizeof encoded - 4) {
      if (!write_to(fd, encoded, length)) {
        return false;
      }
      length = 0;
    }
    const char32_t c = characters[i];
    if (c < 0x80) {
      encoded[length++] = static_cast<char>(c);
    } else if (c < 0x800) {
      encoded[length++] = static_cast<char>(0xC0 | c >> 6);
      encoded[length++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For example 0x20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
      encoded[length++] = static_cast<char>(0xE0 | c >> 12);
      encoded[length++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      encoded[length++] = static_cast<char>(0xF0 | c >> 18);
      encoded[length++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return write_to(fd, encoded, length);
}

} // namespace

namespace raw {

const char *system_line_end() { return "\n"; }

SysError last_write_error() { return {last_error}; }

// EPIPE is seen only while SIGPIPE is ignored, blocked or handled; by default that signal ends the
// process first.
bool reader_gone(SysError error) { return error.code == EPIPE; }

ReceivedStreams take_standard_streams() {
  ReceivedStreams streams;
  for (int fd = 0; fd < 3; ++fd) {
    struct stat info {};
    // fstat fails on a descriptor that was closed at start, which then counts as neither terminal
    // nor screen.
    const bool received = PV_SYSCALL(fstat)(fd, &info) == 0;
    streams.terminal[fd] = received && PV_SYSCALL(isatty)(fd) == 1;
    streams.screen[fd] =
        fd != 0 && streams.terminal[fd] && terminal_shows_utf8();
  }
  return streams;
}

bool write_all(StdStream stream, const char *data, std::size_t count) {
  return write_to(stream_index(stream), data, count);
}

bool write_screen(StdStream stream, const char32_t *characters,
                  std::size_t count) {
  return write_utf8(stream_index(stream), characters, count);
}

// The capacity must be above 0, since a read of no bytes also returns 0 and would pass for the end
// of input.
ReadResult read_input(char *data, std::size_t capacity) {
  for (;;) {
    ssize_t got = PV_SYSCALL(read)(0, data, capacity);
    if (got > 0) {
      return {static_cast<std::size_t>(got), ReadOutcome::data};
    }
    if (got == 0) {
      return {0, ReadOutcome::end};
    }
    if (errno != EINTR) {
      return {0, ReadOutcome::error};
    }
  }
}

// The handle plays no part: the answer is the same for every device.
bool device_is_screen(FileHandle) { return terminal_shows_utf8(); }

bool write_device(FileHandle device, const char *data, std::size_t count) {
  return write_to(static_cast<int>(device.value), data, count);
}

bool write_device_screen(FileHandle device, const char32_t *characters,
                         std::size_t count) {
  return write_utf8(static_cast<int>(device.value), characters, count);
}

} // namespace raw

} // namespace sys
