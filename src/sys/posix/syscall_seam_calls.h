// The system calls of the POSIX back end that go through the PV_SYSCALL
// seam, declared once for every build that serves them itself: such a build
// links in their definitions and may add what it offers beside the calls.
#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace pv_seam {

ssize_t read(int fd, void *data, std::size_t count);
ssize_t write(int fd, const void *data, std::size_t count);
int open(const char *path, int flags, mode_t mode = 0);
int close(int fd);
int stat(const char *path, struct ::stat *info);
int lstat(const char *path, struct ::stat *info);
ssize_t readlink(const char *path, char *target, std::size_t size);
int rename(const char *from, const char *to);
int unlink(const char *path);
int fstat(int fd, struct ::stat *info);
int isatty(int fd);
int ftruncate(int fd, off_t size);
int fcntl(int fd, int command, int argument);
int fsync(int fd);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t owner, gid_t group);
pid_t getpid();
[[noreturn]] void _exit(int status);

} // namespace pv_seam
