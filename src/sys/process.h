// Process-wide platform services: the signals, the floating-point
// environment, the keep-awake request and the exit.
#pragma once

namespace sys {

// A write to a closed pipe, or past the process's file-size limit, fails
// (and is reported) instead of ending the process unannounced, as on every
// system. Called once at process start.
void set_signal_dispositions();

// Round to nearest even, every floating-point exception masked.
void set_floating_point_environment();

// Asks the system not to sleep while the process runs.
void request_keep_awake();

// Writes out standard output and ends the process with the status.
[[noreturn]] void exit_process(int status);

} // namespace sys
