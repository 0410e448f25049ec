// The fuzzing side of the system-call seam: a file system of two names in
// memory, the standard streams, and the exit as an exception.
#include "syscall_mock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iterator>

namespace pv_mock {
namespace {

struct MemoryFile {
  std::string_view name;
  bool exists{false};
  std::string_view content; // what a read delivers (the point-source file)
  std::int64_t size{0};     // the content's size, raised by writes
};

struct OpenFile {
  MemoryFile *file{nullptr}; // null while the descriptor is free
  std::int64_t offset{0};
  int access{O_RDONLY}; // the O_ACCMODE bits of the open
};

constexpr int first_file_descriptor = 3;
constexpr std::size_t open_file_limit = 8;

struct Seam {
  std::string_view console; // standard input
  std::size_t console_taken{0};
  MemoryFile files[2];
  OpenFile open_files[open_file_limit];
  std::string_view read_limits; // see cut_file_reads
  std::size_t reads_made{0};    // reads of the file since serve
};

Seam seam;

int fail(int error) {
  errno = error;
  return -1;
}

bool is_standard_stream(int fd) {
  return fd >= 0 && fd < first_file_descriptor;
}

MemoryFile *file_named(const char *path) {
  for (MemoryFile &file : seam.files) {
    if (file.name == path) {
      return &file;
    }
  }
  return nullptr;
}

OpenFile *open_file_of(int fd) {
  if (fd < first_file_descriptor ||
      static_cast<std::size_t>(fd - first_file_descriptor) >= open_file_limit) {
    return nullptr;
  }
  OpenFile &open_file =
      seam.open_files[static_cast<std::size_t>(fd - first_file_descriptor)];
  return open_file.file != nullptr ? &open_file : nullptr;
}

void describe(struct ::stat *info, mode_t mode, std::int64_t size) {
  std::memset(info, 0, sizeof *info);
  info->st_mode = mode;
  info->st_size = static_cast<off_t>(size);
}

// The lowest free descriptor from `lowest` on, taking the file; -1 (EMFILE)
// when every one is in use.
int take_descriptor(const OpenFile &open_file, int lowest) {
  for (int fd = std::max(lowest, first_file_descriptor);
       fd < first_file_descriptor + static_cast<int>(open_file_limit); ++fd) {
    OpenFile &slot =
        seam.open_files[static_cast<std::size_t>(fd - first_file_descriptor)];
    if (slot.file == nullptr) {
      slot = open_file;
      return fd;
    }
  }
  return fail(EMFILE);
}

} // namespace

void serve(std::string_view console, std::string_view source) {
  seam.console = console;
  seam.console_taken = 0;
  seam.files[0] = {source_name, true, source,
                   static_cast<std::int64_t>(source.size())};
  seam.files[1] = {result_name, false, {}, 0};
  std::fill(std::begin(seam.open_files), std::end(seam.open_files), OpenFile{});
  seam.reads_made = 0;
}

void cut_file_reads(std::string_view limits) { seam.read_limits = limits; }

} // namespace pv_mock

// The calls of the seam, served here.
namespace pv_seam {

using namespace pv_mock;

ssize_t read(int fd, void *data, std::size_t count) {
  if (fd == 0) {
    const std::size_t take =
        std::min(count, seam.console.size() - seam.console_taken);
    std::memcpy(data, seam.console.data() + seam.console_taken, take);
    seam.console_taken += take;
    return static_cast<ssize_t>(take);
  }
  OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr || open_file->access == O_WRONLY) {
    return fail(EBADF);
  }
  if (!seam.read_limits.empty()) {
    const auto limit = static_cast<unsigned char>(
        seam.read_limits[seam.reads_made++ % seam.read_limits.size()]);
    if (limit != 0) {
      count = std::min(count, std::size_t{limit});
    }
  }
  const MemoryFile &file = *open_file->file;
  const auto end =
      std::min(file.size, static_cast<std::int64_t>(file.content.size()));
  const auto take = static_cast<std::size_t>(
      std::clamp(end - open_file->offset, std::int64_t{0},
                 static_cast<std::int64_t>(count)));
  if (take > 0) {
    std::memcpy(
        data, file.content.data() + static_cast<std::size_t>(open_file->offset),
        take);
  }
  open_file->offset += static_cast<std::int64_t>(take);
  return static_cast<ssize_t>(take);
}

ssize_t write(int fd, const void *, std::size_t count) {
  if (fd == 1 || fd == 2) {
    return static_cast<ssize_t>(count);
  }
  OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr || open_file->access == O_RDONLY) {
    return fail(EBADF);
  }
  // The bytes themselves are dropped; only the size they give is kept.
  open_file->offset += static_cast<std::int64_t>(count);
  open_file->file->size = std::max(open_file->file->size, open_file->offset);
  return static_cast<ssize_t>(count);
}

int open(const char *path, int flags, mode_t) {
  MemoryFile *file = file_named(path);
  if (file == nullptr) {
    return fail(ENOENT);
  }
  if (!file->exists) {
    if ((flags & O_CREAT) == 0) {
      return fail(ENOENT);
    }
    *file = {file->name, true, {}, 0};
  }
  const int access = flags & O_ACCMODE;
  if ((flags & O_TRUNC) != 0 && access != O_RDONLY) {
    file->content = {};
    file->size = 0;
  }
  return take_descriptor({file, 0, access}, first_file_descriptor);
}

int close(int fd) {
  OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr) {
    return fail(EBADF);
  }
  *open_file = {};
  return 0;
}

int stat(const char *path, struct ::stat *info) {
  const MemoryFile *file = file_named(path);
  if (file == nullptr || !file->exists) {
    return fail(ENOENT);
  }
  describe(info, S_IFREG | 0644, file->size);
  return 0;
}

// The harness names no link and writes no file through the platform layer.
int lstat(const char *, struct ::stat *) { return fail(ENOENT); }
ssize_t readlink(const char *, char *, std::size_t) { return fail(ENOENT); }
int rename(const char *, const char *) { return fail(ENOENT); }
int unlink(const char *) { return fail(ENOENT); }
int fsync(int) { return fail(EBADF); }
int fchmod(int, mode_t) { return fail(EBADF); }
int fchown(int, uid_t, gid_t) { return fail(EBADF); }
pid_t getpid() { return 1; }

int fstat(int fd, struct ::stat *info) {
  if (is_standard_stream(fd)) {
    describe(info, S_IFIFO | 0600, 0);
    return 0;
  }
  const OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr) {
    return fail(EBADF);
  }
  describe(info, S_IFREG | 0644, open_file->file->size);
  return 0;
}

int isatty(int fd) {
  errno =
      is_standard_stream(fd) || open_file_of(fd) != nullptr ? ENOTTY : EBADF;
  return 0;
}

int ftruncate(int fd, off_t size) {
  OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr || open_file->access == O_RDONLY) {
    return fail(EBADF);
  }
  if (size < 0) {
    return fail(EINVAL);
  }
  MemoryFile &file = *open_file->file;
  file.size = size;
  file.content = file.content.substr(
      0, std::min(file.content.size(), static_cast<std::size_t>(size)));
  return 0;
}

int fcntl(int fd, int command, int argument) {
  const OpenFile *open_file = open_file_of(fd);
  if (open_file == nullptr) {
    return fail(EBADF);
  }
  if (command != F_DUPFD && command != F_DUPFD_CLOEXEC) {
    return fail(EINVAL);
  }
  // Subtle: the copy keeps an offset of its own, where a real duplicate
  // would share it; the program duplicates only a descriptor it has just
  // opened, and closes that at once.
  return take_descriptor(*open_file, argument);
}

void _exit(int status) { throw ProcessExit{status}; }

} // namespace pv_seam
