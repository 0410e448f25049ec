// POSIX bodies of the process services.
#include "sys/process.h"

#include <cfenv>
#include <csignal>
#include <unistd.h>

#include "sys/console.h"
#include "syscall.h"

namespace sys {

void set_signal_dispositions() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void set_floating_point_environment() {
  std::fesetround(FE_TONEAREST);
  // Exceptions are masked by default here and nothing unmasks them.
}

void request_keep_awake() {
  // Nothing to ask on this system: a console process does not keep a
  // machine from sleeping, and none of its work depends on it.
}

void exit_process(int status) {
  // Subtle: a failure to write out standard output at the very end is not
  // reported, like a library stream that is flushed at exit.
  flush_stream(StdStream::output);
  flush_stream(StdStream::error);
  PV_SYSCALL(_exit)(status);
}

} // namespace sys
