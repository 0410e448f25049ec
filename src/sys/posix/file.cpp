// POSIX bodies of the task-level file operations.
#include "sys/file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "native_name.h"
#include "syscall.h"

namespace sys {

static int descriptor_of(FileHandle handle) {
  return static_cast<int>(handle.value);
}

static FileKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) {
    return FileKind::regular;
  }
  if (S_ISDIR(mode)) {
    return FileKind::directory;
  }
  if (S_ISCHR(mode)) {
    return FileKind::char_device;
  }
  if (S_ISFIFO(mode)) {
    return FileKind::pipe;
  }
  return FileKind::other;
}

// Subtle: a descriptor below 3 stands where a standard stream would, so when
// the process received that stream closed, console text meant for it would
// land in the file. Such a descriptor is moved to 3 or above and the low one
// closed, leaving the closed stream closed. -1 (errno set) when it cannot be
// moved.
static int above_standard_streams(int fd) {
  if (fd < 0 || fd > 2) {
    return fd;
  }
  int moved = PV_SYSCALL(fcntl)(fd, F_DUPFD_CLOEXEC, 3);
  int error = errno;
  PV_SYSCALL(close)(fd);
  errno = error; // the outcome of the move, not of the close
  return moved;
}

FileStatus query_file_status(const char *name) {
  NativeName native{name};
  struct stat info {};
  if (PV_SYSCALL(stat)(native.text, &info) != 0) {
    return {};
  }
  return {true, kind_of_mode(info.st_mode), (info.st_mode & S_IRUSR) != 0,
          (info.st_mode & S_IWUSR) != 0};
}

CreateResult create_empty_file(const char *name) {
  NativeName native{name};
  int fd;
  do {
    fd = PV_SYSCALL(open)(native.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          0664);
  } while (fd < 0 && errno == EINTR);
  fd = above_standard_streams(fd);
  if (fd < 0) {
    return {{errno}, false};
  }
  if (PV_SYSCALL(close)(fd) != 0) {
    return {{errno}, true};
  }
  return {};
}

OpenResult open_file(const char *name, Access access) {
  NativeName native{name};
  int flags = O_CREAT | O_CLOEXEC;
  switch (access) {
  case Access::read:
    flags |= O_RDONLY;
    break;
  case Access::write:
    flags |= O_WRONLY;
    break;
  case Access::read_write:
    flags |= O_RDWR;
    break;
  }
  int fd;
  do {
    fd = PV_SYSCALL(open)(native.text, flags, 0664);
  } while (fd < 0 && errno == EINTR);
  fd = above_standard_streams(fd);
  if (fd < 0) {
    return {{}, {errno}};
  }
  return {{fd}, {}};
}

FileHandle open_console_device() {
  return {above_standard_streams(
      PV_SYSCALL(open)("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC))};
}

FileKind file_kind(FileHandle handle) {
  struct stat info {};
  if (PV_SYSCALL(fstat)(descriptor_of(handle), &info) != 0) {
    return FileKind::other;
  }
  return kind_of_mode(info.st_mode);
}

CountResult read_block(FileHandle handle, char *data, std::size_t count) {
  for (;;) {
    ssize_t got = PV_SYSCALL(read)(descriptor_of(handle), data, count);
    if (got >= 0) {
      return {static_cast<std::size_t>(got), {}};
    }
    if (errno != EINTR) {
      return {0, {errno}};
    }
  }
}

CountResult write_block(FileHandle handle, const char *data,
                        std::size_t count) {
  for (;;) {
    ssize_t put = PV_SYSCALL(write)(descriptor_of(handle), data, count);
    if (put >= 0) {
      return {static_cast<std::size_t>(put), {}};
    }
    if (errno != EINTR) {
      return {0, {errno}};
    }
  }
}

SizeResult file_size(FileHandle handle) {
  struct stat info {};
  if (PV_SYSCALL(fstat)(descriptor_of(handle), &info) != 0) {
    return {0, {errno}};
  }
  return {static_cast<std::int64_t>(info.st_size), {}};
}

SysError truncate_file(FileHandle handle, std::int64_t size) {
  int result;
  do {
    result =
        PV_SYSCALL(ftruncate)(descriptor_of(handle), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return {result == 0 ? 0 : errno};
}

SysError close_file(FileHandle handle) {
  // Subtle: close is not retried on EINTR; the descriptor is gone either way.
  if (PV_SYSCALL(close)(descriptor_of(handle)) != 0) {
    return {errno};
  }
  return {};
}

OpenResult create_new_file(const char *name, NewFileAccess access) {
  NativeName native{name};
  const mode_t mode = access == NewFileAccess::owner_only ? 0600 : 0666;
  int fd;
  do {
    fd = PV_SYSCALL(open)(native.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          mode);
  } while (fd < 0 && errno == EINTR);
  fd = above_standard_streams(fd);
  if (fd < 0) {
    return {{}, {errno}};
  }
  return {{fd}, {}};
}

bool names_an_existing_file(SysError error) { return error.code == EEXIST; }

bool held_by_another_program(SysError) { return false; }

FileMode query_file_mode(const char *name) {
  NativeName native{name};
  struct stat info {};
  if (PV_SYSCALL(stat)(native.text, &info) != 0) {
    return {};
  }
  return {true, static_cast<std::uint32_t>(info.st_mode & 07777),
          static_cast<std::uint64_t>(info.st_uid),
          static_cast<std::uint64_t>(info.st_gid)};
}

SysError give_file_mode(FileHandle handle, const FileMode &mode) {
  if (!mode.known) {
    return {};
  }
  const int fd = descriptor_of(handle);
  struct stat info {};
  if (PV_SYSCALL(fstat)(fd, &info) != 0) {
    return {errno};
  }
  // Subtle: the owner and the group first, as a change of either may clear
  // the set-user and set-group bits; one the process may not give is left
  // as it is.
  const auto owner = static_cast<uid_t>(mode.owner);
  const auto group = static_cast<gid_t>(mode.group);
  if ((info.st_uid != owner || info.st_gid != group) &&
      PV_SYSCALL(fchown)(fd, owner, group) != 0 &&
      PV_SYSCALL(fchown)(fd, static_cast<uid_t>(-1), group) != 0 &&
      errno != EPERM) {
    return {errno};
  }
  // Subtle: a text file has no use for the set-user and set-group bits,
  // which would give them to whoever runs the program.
  const auto permissions =
      static_cast<mode_t>(mode.permissions & ~std::uint32_t{06000});
  if (PV_SYSCALL(fchmod)(fd, permissions) != 0) {
    return {errno};
  }
  return {};
}

SysError sync_file(FileHandle handle) {
  int result;
  do {
    result = PV_SYSCALL(fsync)(descriptor_of(handle));
  } while (result != 0 && errno == EINTR);
  return {result == 0 ? 0 : errno};
}

// The folder of a name: what stands before its last separator ("/" for a
// name in the root, "." for a name without one).
static std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "."
         : slash == 0               ? "/"
                                    : path.substr(0, slash);
}

SysError replace_file(const char *from, const char *to) {
  NativeName native_from{from};
  NativeName native_to{to};
  return {PV_SYSCALL(rename)(native_from.text, native_to.text) == 0 ? 0
                                                                    : errno};
}

SysError sync_folder_of(const char *name) {
  NativeName native{name};
  int fd;
  do {
    fd = PV_SYSCALL(open)(folder_of(native.text).c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return {errno};
  }
  const SysError synced = sync_file({fd});
  const SysError closed = close_file({fd});
  return synced ? synced : closed;
}

SysError remove_file(const char *name) {
  NativeName native{name};
  return {PV_SYSCALL(unlink)(native.text) == 0 ? 0 : errno};
}

std::string final_name(const char *name) {
  NativeName native{name};
  std::string path{native.text};
  // Subtle: a loop of links ends after as many steps as the system allows.
  constexpr int most_links = 40;
  for (int step = 0; step < most_links; ++step) {
    struct stat info {};
    if (PV_SYSCALL(lstat)(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      break;
    }
    char target[native_name_capacity];
    const ssize_t length =
        PV_SYSCALL(readlink)(path.c_str(), target, sizeof target - 1);
    if (length <= 0) {
      break;
    }
    const std::string link_target(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = link_target[0] == '/' || slash == std::string::npos
               ? link_target
               : path.substr(0, slash + 1) + link_target;
  }
  return path;
}

FileIdentity identify_file(const char *name) {
  NativeName native{name};
  FileIdentity identity;
  struct stat info {};
  if (PV_SYSCALL(stat)(native.text, &info) == 0) {
    identity.presence = FileIdentity::Presence::exists;
    identity.kind = kind_of_mode(info.st_mode);
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    return identity;
  }
  // The folder of the name it leads to.
  const std::string path = final_name(name);
  const std::size_t slash = path.rfind('/');
  const std::string folder = folder_of(path);
  identity.last_part =
      slash == std::string::npos ? path : path.substr(slash + 1);
  if (identity.last_part.empty() ||
      PV_SYSCALL(stat)(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return {};
  }
  identity.presence = FileIdentity::Presence::missing;
  identity.volume = static_cast<std::uint64_t>(info.st_dev);
  identity.index = static_cast<std::uint64_t>(info.st_ino);
  return identity;
}

bool same_file(const FileIdentity &a, const FileIdentity &b) {
  if (a.presence == FileIdentity::Presence::unknown ||
      a.presence != b.presence || a.volume != b.volume || a.index != b.index) {
    return false;
  }
  return a.presence == FileIdentity::Presence::exists ||
         a.last_part == b.last_part;
}

} // namespace sys
