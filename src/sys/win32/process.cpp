// Windows bodies of the process services.
#include "sys/process.h"

#include <cfenv>
#include <cfloat>
#include <limits>

#include "sys/console.h"
#include "syscall.h"

namespace sys {

// The sums and the editing take every float and double operation rounded on
// its own to its type: IEEE formats, and no wider intermediate results (a
// 32-bit build computes with SSE2, not with the x87 unit).
static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::numeric_limits<double>::is_iec559);
static_assert(FLT_EVAL_METHOD == 0);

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
