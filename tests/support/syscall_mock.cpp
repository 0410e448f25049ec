// The test side of the system-call seam: armed faults, call counts, and the
// forwarding of every other call to the real system call.
#include "syscall_mock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace pv_mock {
namespace {

// How an armed call goes wrong: fail sets the errno the test chose, interrupt sets EINTR, and
// shorten lets the real call run with a smaller count.
enum class FaultKind { fail, shorten, interrupt };

// The arming functions fill this by position, so the order of the fields matters to them.
struct Fault {
  std::string call;
  FaultKind kind;
  int error{0};            // errno of a failing call
  std::size_t short_by{0}; // bytes fewer than asked
  int fd{any_descriptor};
  int times{1}; // calls left, or forever
};

struct Count {
  std::string call;
  int calls{0};
};

// Armed faults in the order they were armed. Spent ones stay in the list with times at 0 until
// reset().
std::vector<Fault> &faults() {
  static std::vector<Fault> armed;
  return armed;
}

// Set by each open of the seam; reset() leaves it as it is.
int open_flags = 0;

std::vector<Count> &counts() {
  static std::vector<Count> table;
  return table;
}

// The first call of a name adds its row with a count of 1, so calls never made have no row.
void count_call(std::string_view call) {
  for (Count &count : counts()) {
    if (count.call == call) {
      ++count.calls;
      return;
    }
  }
  counts().push_back({std::string{call}, 1});
}

void arm(Fault fault) {
  // Since forever is -1, this rejects 0 and anything from -2 down.
  if (fault.times == 0 || fault.times < forever) {
    std::abort(); // a test that arms nothing is a broken test
  }
  faults().push_back(std::move(fault));
}

// The first armed fault for the call on the descriptor, used up by one; a
// null pointer when the call is to go through.
const Fault *take_fault(std::string_view call, int fd) {
  // With "shorten once" armed before "fail forever", the first call takes the shortening fault,
  // whose times drops to 0; later calls pass over it and reach the failing one.
  for (Fault &fault : faults()) {
    if (fault.call != call || fault.times == 0) {
      continue;
    }
    // Calls that take a name pass any_descriptor as fd, so a fault armed for a particular
    // descriptor does not match them.
    if (fault.fd != any_descriptor && fault.fd != fd) {
      continue;
    }
    if (fault.times != forever) {
      --fault.times;
    }
    // Points into the vector, so it holds only until the next arm() or reset().
    return &fault;
  }
  return nullptr;
}

// Applies a fail or interrupt fault: -1 with errno set. False when the fault
// is a shortening one, which the caller applies to the real call.
bool refuse(const Fault &fault) {
  switch (fault.kind) {
  case FaultKind::fail:
    errno = fault.error;
    return true;
  case FaultKind::interrupt:
    errno = EINTR;
    return true;
  case FaultKind::shorten:
    return false;
  }
  return false;
}

// Compares before subtracting, as the unsigned difference would wrap: 10 short by 3 gives 7, 3
// short by 5 gives 0.
std::size_t shortened(std::size_t count, std::size_t short_by) {
  return count > short_by ? count - short_by : 0;
}

} // namespace

void fail_call(std::string_view call, int error, int fd, int times) {
  arm({std::string{call}, FaultKind::fail, error, 0, fd, times});
}

void shorten_call(std::string_view call, std::size_t short_by, int fd,
                  int times) {
  arm({std::string{call}, FaultKind::shorten, 0, short_by, fd, times});
}

// Needs no errno here, as refuse() sets EINTR for this kind.
void interrupt_call(std::string_view call, int fd) {
  arm({std::string{call}, FaultKind::interrupt, 0, 0, fd, 1});
}

void reset() {
  faults().clear();
  counts().clear();
}

int last_open_flags() { return open_flags; }

int call_count(std::string_view call) {
  for (const Count &count : counts()) {
    if (count.call == call) {
      return count.calls;
    }
  }
  return 0;
}

} // namespace pv_mock

// The calls of the seam, served here.
namespace pv_seam {

using namespace pv_mock;

// Counted before the fault is looked up, so that refused calls count too.
ssize_t read(int fd, void *data, std::size_t count) {
  count_call("read");
  if (const Fault *fault = take_fault("read", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
    count = shortened(count, fault->short_by);
  }
  // The leading :: reaches the system's function; without it the seam's own would call itself.
  return ::read(fd, data, count);
}

ssize_t write(int fd, const void *data, std::size_t count) {
  count_call("write");
  if (const Fault *fault = take_fault("write", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
    count = shortened(count, fault->short_by);
  }
  return ::write(fd, data, count);
}

int open(const char *path, int flags, mode_t mode) {
  count_call("open");
  // Noted before the fault is applied, so a refused open leaves its flags as well.
  open_flags = flags;
  if (const Fault *fault = take_fault("open", any_descriptor)) {
    // A shortening fault has no count to act on here: it is used up and the real call is made
    // unchanged.
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::open(path, flags, mode);
}

// A refused close never reaches the system, so the descriptor stays open.
int close(int fd) {
  count_call("close");
  if (const Fault *fault = take_fault("close", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::close(fd);
}

// The struct keyword is needed because the function of the same name hides the type.
int stat(const char *path, struct ::stat *info) {
  count_call("stat");
  if (const Fault *fault = take_fault("stat", any_descriptor)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::stat(path, info);
}

// Counted only: armed faults are not looked up for this call.
int lstat(const char *path, struct ::stat *info) {
  count_call("lstat");
  return ::lstat(path, info);
}

ssize_t readlink(const char *path, char *target, std::size_t size) {
  count_call("readlink");
  return ::readlink(path, target, size);
}

int rename(const char *from, const char *to) {
  count_call("rename");
  if (const Fault *fault = take_fault("rename", any_descriptor)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::rename(from, to);
}

int unlink(const char *path) {
  count_call("unlink");
  return ::unlink(path);
}

int fstat(int fd, struct ::stat *info) {
  count_call("fstat");
  if (const Fault *fault = take_fault("fstat", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::fstat(fd, info);
}

int isatty(int fd) {
  count_call("isatty");
  if (const Fault *fault = take_fault("isatty", fd)) {
    if (refuse(*fault)) {
      // isatty reports failure as 0 with errno set, not as -1.
      return 0;
    }
  }
  return ::isatty(fd);
}

// When refused, the file keeps its size.
int ftruncate(int fd, off_t size) {
  count_call("ftruncate");
  if (const Fault *fault = take_fault("ftruncate", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::ftruncate(fd, size);
}

int fsync(int fd) {
  count_call("fsync");
  if (const Fault *fault = take_fault("fsync", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::fsync(fd);
}

int fchmod(int fd, mode_t mode) {
  count_call("fchmod");
  if (const Fault *fault = take_fault("fchmod", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::fchmod(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  count_call("fchown");
  if (const Fault *fault = take_fault("fchown", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::fchown(fd, owner, group);
}

// Neither counted nor faulted.
pid_t getpid() { return ::getpid(); }

void _exit(int status) { ::_exit(status); }

// Takes the third argument as an int, so it serves commands that use an int or no argument.
int fcntl(int fd, int command, int argument) {
  count_call("fcntl");
  if (const Fault *fault = take_fault("fcntl", fd)) {
    if (refuse(*fault)) {
      return -1;
    }
  }
  return ::fcntl(fd, command, argument);
}

} // namespace pv_seam
