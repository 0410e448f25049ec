// Windows bodies of the task-level file operations: names are taken as they
// are, since backslashes and drive letters are this system's own.
#include "sys/file.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string_view>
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

constexpr DWORD share_all =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The kind of a file of the type, a disk file's by its attributes.
FileKind kind_of_type(DWORD type, DWORD attributes) {
  switch (type) {
  case FILE_TYPE_DISK:
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory
                                                        : FileKind::regular;
  case FILE_TYPE_CHAR:
    return FileKind::char_device;
  case FILE_TYPE_PIPE:
    return FileKind::pipe;
  default:
    return FileKind::other;
  }
}

// What an existing name denotes; unknown when it cannot be opened.
// Subtle: the open asks for no access, so it passes a program that holds
// the file without sharing it; FILE_FLAG_BACKUP_SEMANTICS opens a folder
// too. A device or a pipe has no index on a volume (NUL has none), and
// shows volume and index 0 when the system gives none: its kind tells it.
FileIdentity identify_existing(const std::wstring &name) {
  HANDLE handle = PV_SYSCALL(CreateFileW)(name.c_str(), 0, share_all, nullptr,
                                          OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {};
  }
  const DWORD type = PV_SYSCALL(GetFileType)(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool indexed =
      PV_SYSCALL(GetFileInformationByHandle)(handle, &info) != 0;
  PV_SYSCALL(CloseHandle)(handle);
  if (type == FILE_TYPE_DISK && !indexed) {
    return {};
  }
  FileIdentity identity;
  identity.presence = FileIdentity::Presence::exists;
  identity.kind = kind_of_type(type, info.dwFileAttributes);
  if (indexed) {
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = std::uint64_t{info.nFileIndexHigh} << 32 |
                     std::uint64_t{info.nFileIndexLow};
  }
  return identity;
}

// Whether the system takes the name for a device wherever it stands ("CON",
// "data\\NUL", "COM1"), as its full form "\\\\.\\CON" tells, or the name
// is in the device space itself.
// Subtle: the console opens only for reading or writing, and only in a
// process that has one, so such a name is a device even when it does not
// open.
bool names_a_device(const std::wstring &name) {
  wchar_t full[MAX_PATH];
  const DWORD length =
      PV_SYSCALL(GetFullPathNameW)(name.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH &&
         std::wstring_view{full, length}.starts_with(L"\\\\.\\");
}

struct SplitName {
  std::wstring folder;
  std::wstring last_part;
};

// A name split at its last separator, "/" or "\\": "data\\punkt.svg" is
// the folder "data" and "punkt.svg"; "C:\\punkt.svg" the root "C:\\";
// "\\punkt.svg" the root of the current drive "\\"; "C:punkt.svg" the
// current folder on drive C, "C:"; "punkt.svg" the current folder ".".
// Subtle: the system drops the dots and blanks that end a name, so
// "punkt.svg." names the file "punkt.svg".
SplitName split_name(const std::wstring &name) {
  const bool drive = name.size() >= 2 && name[1] == L':';
  const std::size_t root = drive ? 2 : 0; // where a root separator stands
  const std::size_t separator = name.find_last_of(L"/\\");
  SplitName split;
  if (separator == std::wstring::npos) {
    split.folder = drive ? name.substr(0, 2) : L".";
    split.last_part = name.substr(root);
  } else {
    split.folder =
        name.substr(0, separator == root ? separator + 1 : separator);
    split.last_part = name.substr(separator + 1);
  }
  while (!split.last_part.empty() &&
         (split.last_part.back() == L'.' || split.last_part.back() == L' ')) {
    split.last_part.pop_back();
  }
  return split;
}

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

OpenResult create_new_file(const char *name, NewFileAccess) {
  HANDLE handle =
      file_names_in_utf8
          ? PV_SYSCALL(CreateFileW)(wide_of_utf8(name).c_str(), GENERIC_WRITE,
                                    share_all, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr)
          : PV_SYSCALL(CreateFileA)(name, GENERIC_WRITE, share_all, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {{}, last_error()};
  }
  return {file_handle_of(handle), {}};
}

bool names_an_existing_file(SysError error) {
  return error.code == ERROR_FILE_EXISTS || error.code == ERROR_ALREADY_EXISTS;
}

bool held_by_another_program(SysError error) {
  return error.code == ERROR_SHARING_VIOLATION ||
         error.code == ERROR_LOCK_VIOLATION;
}

FileMode query_file_mode(const char *) { return {}; }

SysError give_file_mode(FileHandle, const FileMode &) { return {}; }

SysError sync_file(FileHandle handle) {
  return PV_SYSCALL(FlushFileBuffers)(native_handle(handle)) ? SysError{}
                                                             : last_error();
}

// Subtle: the move is written through, so that the folder's new entry is on
// the disk when it returns.
SysError replace_file(const char *from, const char *to) {
  const BOOL moved = PV_SYSCALL(MoveFileExW)(
      wide_of_file_name(from).c_str(), wide_of_file_name(to).c_str(),
      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  return moved ? SysError{} : last_error();
}

SysError sync_folder_of(const char *) { return {}; }

// Subtle: the name is converted on the stack, so that a handler that ends
// the run when memory is gone can still remove a file.
SysError remove_file(const char *name) {
  constexpr int longest = 4200;
  wchar_t wide[longest];
  const int length = PV_SYSCALL(MultiByteToWideChar)(
      file_names_in_utf8 ? CP_UTF8 : CP_ACP, 0, name, -1, wide, longest);
  if (length <= 0) {
    return last_error();
  }
  return PV_SYSCALL(DeleteFileW)(wide) ? SysError{} : last_error();
}

std::string final_name(const char *name) { return name; }

FileHandle open_console_device() {
  return file_handle_of(PV_SYSCALL(CreateFileA)(
      "CONOUT$", GENERIC_READ | GENERIC_WRITE, share_read_write, nullptr,
      OPEN_EXISTING, 0, nullptr));
}

FileKind file_kind(FileHandle handle) {
  return kind_of_type(PV_SYSCALL(GetFileType)(native_handle(handle)), 0);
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

FileIdentity identify_file(const char *name) {
  const std::wstring wide = wide_of_file_name(name);
  if (FileIdentity identity = identify_existing(wide);
      identity.presence == FileIdentity::Presence::exists) {
    return identity;
  }
  if (names_a_device(wide)) {
    FileIdentity device;
    device.presence = FileIdentity::Presence::exists;
    device.kind = FileKind::char_device;
    return device;
  }
  const SplitName split = split_name(wide);
  FileIdentity identity = identify_existing(split.folder);
  if (split.last_part.empty() ||
      identity.presence != FileIdentity::Presence::exists ||
      identity.kind != FileKind::directory) {
    return {};
  }
  identity.presence = FileIdentity::Presence::missing;
  identity.last_part = file_name_of_wide(split.last_part.c_str());
  return identity;
}

bool same_file(const FileIdentity &a, const FileIdentity &b) {
  if (a.presence == FileIdentity::Presence::unknown ||
      a.presence != b.presence || a.volume != b.volume || a.index != b.index) {
    return false;
  }
  if (a.presence == FileIdentity::Presence::exists) {
    return true;
  }
  // Subtle: the comparison is the system's own for names, ordinal and
  // regardless of case, not the user's language's rule.
  const std::wstring first = wide_of_file_name(a.last_part.c_str());
  const std::wstring second = wide_of_file_name(b.last_part.c_str());
  return PV_SYSCALL(CompareStringOrdinal)(
             first.c_str(), static_cast<int>(first.size()), second.c_str(),
             static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

} // namespace sys
