// Windows bodies of the task-level file operations: names are taken as they
// are, since backslashes and drive letters are this system's own.
#include "sys/file.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "native_handle.h"
#include "syscall.h"
#include "wide_name.h"

namespace sys {
namespace {

// One read or write call moves at most this many bytes, well within what a
// DWORD counts.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

DWORD transfer_size(std::size_t count) {
  return static_cast<DWORD>(count < largest_transfer ? count
                                                     : largest_transfer);
}

SysError last_error() { return {static_cast<int>(PV_SYSCALL(GetLastError)())}; }

constexpr DWORD share_read_write = FILE_SHARE_READ | FILE_SHARE_WRITE;

} // namespace

FileStatus query_file_status(const char *name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const BOOL found =
      file_names_in_utf8
          ? PV_SYSCALL(GetFileAttributesExW)(wide_of_utf8(name).c_str(),
                                             GetFileExInfoStandard, &data)
          : PV_SYSCALL(GetFileAttributesExA)(name, GetFileExInfoStandard,
                                             &data);
  if (!found) {
    return {};
  }
  const bool directory =
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // Every file can be read; the read-only attribute is what refuses writing.
  const bool read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return {true, directory ? FileKind::directory : FileKind::regular, true,
          !read_only};
}

// Subtle: the connect creates a missing file through the C runtime, as its
// open and close report the runtime's error numbers and texts.
CreateResult create_empty_file(const char *name) {
  const int flags = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT;
  const int fd = file_names_in_utf8
                     ? PV_SYSCALL(_wopen)(wide_of_utf8(name).c_str(), flags,
                                          _S_IREAD | _S_IWRITE)
                     : PV_SYSCALL(_open)(name, flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    return {{errno}, false};
  }
  if (PV_SYSCALL(_close)(fd) != 0) {
    return {{errno}, true};
  }
  return {};
}

OpenResult open_file(const char *name, Access access) {
  DWORD desired = GENERIC_READ | GENERIC_WRITE;
  if (access == Access::read) {
    desired = GENERIC_READ;
  } else if (access == Access::write) {
    desired = GENERIC_WRITE;
  }
  HANDLE handle =
      file_names_in_utf8
          ? PV_SYSCALL(CreateFileW)(wide_of_utf8(name).c_str(), desired,
                                    share_read_write, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr)
          : PV_SYSCALL(CreateFileA)(name, desired, share_read_write, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {{}, last_error()};
  }
  return {file_handle_of(handle), {}};
}

FileHandle open_console_device() {
  return file_handle_of(PV_SYSCALL(CreateFileA)(
      "CONOUT$", GENERIC_READ | GENERIC_WRITE, share_read_write, nullptr,
      OPEN_EXISTING, 0, nullptr));
}

FileKind file_kind(FileHandle handle) {
  switch (PV_SYSCALL(GetFileType)(native_handle(handle))) {
  case FILE_TYPE_DISK:
    return FileKind::regular;
  case FILE_TYPE_CHAR:
    return FileKind::char_device;
  case FILE_TYPE_PIPE:
    return FileKind::pipe;
  default:
    return FileKind::other;
  }
}

CountResult read_block(FileHandle handle, char *data, std::size_t count) {
  DWORD got = 0;
  if (!PV_SYSCALL(ReadFile)(native_handle(handle), data, transfer_size(count),
                            &got, nullptr)) {
    SysError error = last_error();
    // A pipe whose writer has gone is at its end, not in error.
    if (error.code == ERROR_BROKEN_PIPE) {
      return {};
    }
    return {0, error};
  }
  return {got, {}};
}

CountResult write_block(FileHandle handle, const char *data,
                        std::size_t count) {
  DWORD put = 0;
  if (!PV_SYSCALL(WriteFile)(native_handle(handle), data, transfer_size(count),
                             &put, nullptr)) {
    return {0, last_error()};
  }
  return {put, {}};
}

SizeResult file_size(FileHandle handle) {
  LARGE_INTEGER size{};
  if (!PV_SYSCALL(GetFileSizeEx)(native_handle(handle), &size)) {
    return {0, last_error()};
  }
  return {size.QuadPart, {}};
}

SysError truncate_file(FileHandle handle, std::int64_t size) {
  LARGE_INTEGER offset{};
  offset.QuadPart = size;
  if (!PV_SYSCALL(SetFilePointerEx)(native_handle(handle), offset, nullptr,
                                    FILE_BEGIN) ||
      !PV_SYSCALL(SetEndOfFile)(native_handle(handle))) {
    return last_error();
  }
  return {};
}

SysError close_file(FileHandle handle) {
  if (!PV_SYSCALL(CloseHandle)(native_handle(handle))) {
    return last_error();
  }
  return {};
}

} // namespace sys
