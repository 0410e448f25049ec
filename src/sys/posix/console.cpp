// POSIX bodies of the standard streams: descriptors 0, 1 and 2 as the
// process received them, and the console device.
#include "sys/console.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/file.h"
#include "sys/standard_stream_io.h"
#include "syscall.h"

namespace sys {
namespace {

// Writes all bytes to the descriptor; false on a failing or short write.
bool write_to(int fd, const char *data, std::size_t count) {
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

} // namespace

namespace raw {

ReceivedStreams take_standard_streams() {
  ReceivedStreams streams;
  for (int fd = 0; fd < 3; ++fd) {
    struct stat info {};
    const bool received = PV_SYSCALL(fstat)(fd, &info) == 0;
    streams.terminal[fd] = received && PV_SYSCALL(isatty)(fd) == 1;
  }
  return streams;
}

bool write_all(StdStream stream, const char *data, std::size_t count) {
  return write_to(stream_index(stream), data, count);
}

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

} // namespace raw

void write_console_device(const char *data, std::size_t count) {
  FileHandle device = open_console_device();
  if (!device.valid()) {
    return;
  }
  (void)write_to(static_cast<int>(device.value), data, count);
  close_file(device);
}

} // namespace sys
