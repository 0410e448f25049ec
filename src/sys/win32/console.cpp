// Windows bodies of the standard streams: the handles the process received,
// written and read with WriteFile and ReadFile, and the console device. No
// console mode or code page is changed.
#include "sys/console.h"

#include "native_handle.h"
#include "sys/file.h"
#include "sys/standard_stream_io.h"
#include "syscall.h"

namespace sys {
namespace {

constexpr DWORD handle_number_of(int index) {
  return index == 0   ? STD_INPUT_HANDLE
         : index == 1 ? STD_OUTPUT_HANDLE
                      : STD_ERROR_HANDLE;
}

// The handles as the process received them; null when it has none.
HANDLE handles[3];

// Subtle: a console takes only so much in one write on older systems, so
// longer output goes out in pieces of this size.
constexpr std::size_t largest_write = 16384;

// Writes all bytes to the handle; false on a failing or short write.
bool write_to(HANDLE handle, const char *data, std::size_t count) {
  while (count > 0) {
    DWORD put = 0;
    const DWORD piece =
        static_cast<DWORD>(count < largest_write ? count : largest_write);
    if (!PV_SYSCALL(WriteFile)(handle, data, piece, &put, nullptr) ||
        put == 0) {
      return false;
    }
    data += put;
    count -= put;
  }
  return true;
}

} // namespace

namespace raw {

ReceivedStreams take_standard_streams() {
  ReceivedStreams streams;
  for (int index = 0; index < 3; ++index) {
    HANDLE handle = PV_SYSCALL(GetStdHandle)(handle_number_of(index));
    if (handle == INVALID_HANDLE_VALUE) {
      handle = nullptr;
    }
    DWORD mode = 0;
    handles[index] = handle;
    streams.terminal[index] =
        handle != nullptr && PV_SYSCALL(GetConsoleMode)(handle, &mode) != 0;
  }
  return streams;
}

bool write_all(StdStream stream, const char *data, std::size_t count) {
  return write_to(handles[stream_index(stream)], data, count);
}

ReadResult read_input(char *data, std::size_t capacity) {
  DWORD got = 0;
  if (!PV_SYSCALL(ReadFile)(handles[stream_index(StdStream::input)], data,
                            static_cast<DWORD>(capacity), &got, nullptr)) {
    // A pipe whose writer has gone is at its end, not in error.
    if (PV_SYSCALL(GetLastError)() == ERROR_BROKEN_PIPE) {
      return {0, ReadOutcome::end};
    }
    return {0, ReadOutcome::error};
  }
  if (got == 0) {
    return {0, ReadOutcome::end};
  }
  return {got, ReadOutcome::data};
}

} // namespace raw

void write_console_device(const char *data, std::size_t count) {
  FileHandle device = open_console_device();
  if (!device.valid()) {
    return;
  }
  (void)write_to(native_handle(device), data, count);
  close_file(device);
}

} // namespace sys
