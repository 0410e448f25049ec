// Runs one command and reports its wall time, peak resident set size and exit
// status.
//
// Usage: peak_rss [-o REPORT] [--] COMMAND [ARG...]
//
// The command inherits the standard streams, the working directory and the
// environment. When it has ended, one line is written to REPORT (default:
// standard error):
//
//   <wall seconds, 9 decimals> <peak RSS in KiB> <exit status>
//
// for example "0.412093117 3400 0". The wall time runs from just before the
// command is started to just after it has been reaped (monotonic clock); the
// peak RSS is the one the kernel reports for the child through wait4. The exit
// status is 128 + the signal number when the command was killed by a signal.
// peak_rss itself exits with that same status, or 127 when the command could
// not be started.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int status_not_started = 127;
constexpr int status_usage = 2;

double seconds_between(const timespec &start, const timespec &end) {
  return static_cast<double>(end.tv_sec - start.tv_sec) +
         static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

void usage() {
  std::fprintf(stderr, "usage: peak_rss [-o REPORT] [--] COMMAND [ARG...]\n");
}

} // namespace

int main(int argc, char **argv) {
  const char *report_path = nullptr;
  int first = 1;
  while (first < argc) {
    if (std::strcmp(argv[first], "-o") == 0) {
      if (first + 1 >= argc) {
        usage();
        return status_usage;
      }
      report_path = argv[first + 1];
      first += 2;
    } else if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) {
    usage();
    return status_usage;
  }

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = 0;
  const int spawn_error = posix_spawnp(&child, argv[first], nullptr, nullptr,
                                       argv + first, environ);
  if (spawn_error != 0) {
    std::fprintf(stderr, "peak_rss: %s: %s\n", argv[first],
                 std::strerror(spawn_error));
    return status_not_started;
  }

  int wait_status = 0;
  rusage usage_of_child{};
  for (;;) {
    const pid_t reaped = wait4(child, &wait_status, 0, &usage_of_child);
    if (reaped == child) {
      break;
    }
    if (reaped < 0 && errno != EINTR) {
      std::fprintf(stderr, "peak_rss: wait4: %s\n", std::strerror(errno));
      return status_not_started;
    }
  }
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);

  int exit_status = 0;
  if (WIFEXITED(wait_status)) {
    exit_status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    exit_status = 128 + WTERMSIG(wait_status);
  }

  std::FILE *report = stderr;
  if (report_path != nullptr) {
    report = std::fopen(report_path, "w");
    if (report == nullptr) {
      std::fprintf(stderr, "peak_rss: %s: %s\n", report_path,
                   std::strerror(errno));
      return status_usage;
    }
  }
  // Subtle: ru_maxrss is in KiB on Linux (in bytes on some other systems).
  std::fprintf(report, "%.9f %ld %d\n", seconds_between(start, end),
               usage_of_child.ru_maxrss, exit_status);
  if (report != stderr && std::fclose(report) != 0) {
    std::fprintf(stderr, "peak_rss: %s: %s\n", report_path,
                 std::strerror(errno));
    return status_usage;
  }
  return exit_status;
}
