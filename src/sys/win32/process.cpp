// Windows bodies of the process services.
#include "sys/process.h"

#include <cfenv>
#include <csignal>

#include "sys/console.h"
#include "syscall.h"

namespace sys {

void set_signal_dispositions() {
  // Nothing to set: a failing write is reported to the caller, never
  // raised as a signal.
}

namespace {

// The stop handler, and what holds a request to stop while a StopsHeld
// lives. Subtle: set once, before a request can reach them.
StopHandler stop_handler = nullptr;
CRITICAL_SECTION stops_held;

// The console's handler, on a thread of its own: the stop handler runs while
// no StopsHeld lives; FALSE lets the system's own handler end the process as
// the request ends it. Subtle: the section stays held, so that the program's
// own thread, which runs on until the process ends, makes no file after it.
BOOL WINAPI on_console_request(DWORD) {
  EnterCriticalSection(&stops_held);
  if (stop_handler != nullptr) {
    stop_handler();
  }
  return FALSE;
}

extern "C" void on_abort(int) {
  if (stop_handler != nullptr) {
    stop_handler();
  }
}

} // namespace

void install_stop_handler(StopHandler handler) {
  InitializeCriticalSection(&stops_held);
  stop_handler = handler;
  (void)PV_SYSCALL(SetConsoleCtrlHandler)(on_console_request, TRUE);
  std::signal(SIGABRT, on_abort);
}

StopsHeld::StopsHeld() { EnterCriticalSection(&stops_held); }

StopsHeld::~StopsHeld() { LeaveCriticalSection(&stops_held); }

std::uint64_t process_id() { return PV_SYSCALL(GetCurrentProcessId)(); }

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
