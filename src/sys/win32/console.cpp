// Windows bodies of the standard streams: the handles the process received,
// written and read with WriteFile and ReadFile, and the console device. A
// console is written with WriteConsoleW, the screen rule's characters in
// UTF-16, and read with ReadConsoleW, the line converted to the ANSI code
// page, in which the file calls take names. No console mode or code page is
// changed.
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
bool terminal_input{false}; // standard input is a console

// Subtle: a console takes only so much in one write on older systems, so
// longer output goes out in pieces of this size.
constexpr std::size_t largest_write = 16384;

DWORD last_error{0}; // of the last failing write

// Writes all bytes to the handle; false on a failing or short write.
bool write_to(HANDLE handle, const char *data, std::size_t count) {
  while (count > 0) {
    DWORD put = 0;
    const DWORD piece =
        static_cast<DWORD>(count < largest_write ? count : largest_write);
    if (!PV_SYSCALL(WriteFile)(handle, data, piece, &put, nullptr)) {
      last_error = PV_SYSCALL(GetLastError)();
      return false;
    }
    if (put == 0) {
      last_error = 0;
      return false;
    }
    data += put;
    count -= put;
  }
  return true;
}

// Writes UTF-16 text to a console; false on a failing write.
bool write_console_wide(HANDLE handle, const wchar_t *text, std::size_t count) {
  while (count > 0) {
    DWORD put = 0;
    if (!PV_SYSCALL(WriteConsoleW)(handle, text, static_cast<DWORD>(count),
                                   &put, nullptr) ||
        put == 0) {
      return false;
    }
    text += put;
    count -= put;
  }
  return true;
}

// Writes characters to a console in UTF-16.
bool write_console_characters(HANDLE handle, const char32_t *characters,
                              std::size_t count) {
  wchar_t encoded[512];
  std::size_t length = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (length > sizeof encoded / sizeof encoded[0] - 2) {
      if (!write_console_wide(handle, encoded, length)) {
        return false;
      }
      length = 0;
    }
    const char32_t c = characters[i];
    if (c < 0x10000) {
      encoded[length++] = static_cast<wchar_t>(c);
    } else {
      encoded[length++] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      encoded[length++] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return write_console_wide(handle, encoded, length);
}

// Subtle: one UTF-16 unit becomes at most three bytes in any ANSI code page
// (UTF-8 the widest), so a read of a third of the room always fits.
constexpr std::size_t widest_ansi_character = 3;

// The first half of a surrogate pair that ended the last console read,
// held until its second half is read; 0 when none.
wchar_t held_high_surrogate = 0;

constexpr bool is_high_surrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// Reads what the console gives of one typed line (its CR LF included) and
// converts it to the ANSI code page: a character the code page lacks
// becomes its default character, and a name holding it names no file.
raw::ReadResult read_console(HANDLE handle, char *data, std::size_t capacity) {
  wchar_t typed[1024];
  std::size_t room = capacity / widest_ansi_character;
  if (room > sizeof typed / sizeof typed[0]) {
    room = sizeof typed / sizeof typed[0];
  }
  std::size_t held = 0;
  if (held_high_surrogate != 0) {
    typed[held++] = held_high_surrogate;
    held_high_surrogate = 0;
  }
  DWORD got = 0;
  if (!PV_SYSCALL(ReadConsoleW)(handle, typed + held,
                                static_cast<DWORD>(room - held), &got,
                                nullptr)) {
    return {0, raw::ReadOutcome::error};
  }
  if (got == 0) {
    return {0, raw::ReadOutcome::end};
  }
  std::size_t length = held + got;
  if (length > 1 && is_high_surrogate(typed[length - 1])) {
    held_high_surrogate = typed[--length];
  }
  const int converted = PV_SYSCALL(WideCharToMultiByte)(
      CP_ACP, 0, typed, static_cast<int>(length), data,
      static_cast<int>(capacity), nullptr, nullptr);
  if (converted <= 0) {
    return {0, raw::ReadOutcome::error};
  }
  return {static_cast<std::size_t>(converted), raw::ReadOutcome::data};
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
    streams.screen[index] = index != 0 && streams.terminal[index];
  }
  terminal_input = streams.terminal[0];
  return streams;
}

const char *system_line_end() { return "\r\n"; }

SysError last_write_error() { return {static_cast<int>(last_error)}; }

bool reader_gone(SysError error) {
  return error.code == ERROR_BROKEN_PIPE || error.code == ERROR_NO_DATA;
}

bool write_all(StdStream stream, const char *data, std::size_t count) {
  return write_to(handles[stream_index(stream)], data, count);
}

bool write_screen(StdStream stream, const char32_t *characters,
                  std::size_t count) {
  return write_console_characters(handles[stream_index(stream)], characters,
                                  count);
}

ReadResult read_input(char *data, std::size_t capacity) {
  if (terminal_input) {
    return read_console(handles[stream_index(StdStream::input)], data,
                        capacity);
  }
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

bool device_is_screen(FileHandle device) {
  DWORD mode = 0;
  return PV_SYSCALL(GetConsoleMode)(native_handle(device), &mode) != 0;
}

bool write_device(FileHandle device, const char *data, std::size_t count) {
  return write_to(native_handle(device), data, count);
}

bool write_device_screen(FileHandle device, const char32_t *characters,
                         std::size_t count) {
  return write_console_characters(native_handle(device), characters, count);
}

} // namespace raw

} // namespace sys
