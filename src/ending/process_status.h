// The exit status of the process: 0 until a diagnostic raises it to the
// level of its message; and whether a diagnostic is being reported.
#pragma once

namespace ending {

int exit_status();
void raise_exit_status(int level);

// Marks the start of reporting a diagnostic; false when one is being
// reported already (the first one is the one that counts).
bool begin_reporting();

// Back to the state at process start: status 0, nothing reported. Only for
// a harness that runs the program many times in one process.
void reset_process_status();

} // namespace ending
