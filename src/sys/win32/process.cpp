// Windows bodies of the process services.
#include "sys/process.h"

#include <cfenv>

#include "sys/console.h"
#include "syscall.h"

namespace sys {

void set_signal_dispositions() {
  // Nothing to set: a failing write is reported to the caller, never
  // raised as a signal.
}

// Subtle: the 32-bit program still converts a 64-bit integer to double on
// the x87 unit (an exact load, then one rounding to double); the rounding
// mode is set for both units.
void set_floating_point_environment() {
  std::fesetround(FE_TONEAREST);
  // Exceptions are masked at process start in both units, and nothing
  // unmasks them.
}

void request_keep_awake() {
  (void)PV_SYSCALL(SetThreadExecutionState)(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

void exit_process(int status) {
  // Subtle: a failure to write out standard output at the very end is not
  // reported, like a library stream that is flushed at exit.
  flush_stream(StdStream::output);
  flush_stream(StdStream::error);
  (void)PV_SYSCALL(SetThreadExecutionState)(ES_CONTINUOUS);
  PV_SYSCALL(ExitProcess)(static_cast<UINT>(status));
}

} // namespace sys
