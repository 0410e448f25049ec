// Process-wide platform services: the signals, the floating-point
// environment, the keep-awake request and the exit.
#pragma once

#include <cstdint>

namespace sys {

// A write to a closed pipe, or past the process's file-size limit, fails
// (and is reported) instead of ending the process unannounced, as on every
// system. Called once at process start.
void set_signal_dispositions();

// Round to nearest even, every floating-point exception masked.
void set_floating_point_environment();

// Asks the system not to sleep while the process runs.
void request_keep_awake();

// What a program does when it is asked to stop: it runs in a signal
// handler (POSIX) or on a thread of its own (Windows), so it may do only
// what is safe there, such as removing a file by a name prepared before.
using StopHandler = void (*)();

// Calls the handler when the process is asked to stop, then lets the process
// end as the request would have ended it: on POSIX systems the terminal's
// interrupt or quit, a hang-up, a termination and the abort of a failed
// internal check (SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGABRT, the signal
// raised again); on
// Windows Ctrl+C, Ctrl+Break, closing the console, logging off or shutting
// down, and the abort. Called once, at process start.
void install_stop_handler(StopHandler handler);

// While one lives, a request to stop waits: what the stop handler reads is
// changed together with what it stands for (a file created or renamed).
// Not nested.
class StopsHeld {
public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld &) = delete;
  StopsHeld &operator=(const StopsHeld &) = delete;

private:
  unsigned held_before_{0}; // the requests held when it began, kept held
};

// The process's number, which no other running process has.
std::uint64_t process_id();

// Writes out standard output and ends the process with the status.
[[noreturn]] void exit_process(int status);

} // namespace sys
