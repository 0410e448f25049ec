// The exit status of the process: 0 until a diagnostic raises it to the
// level of its message.
#pragma once

namespace diag {

int exit_status();
void raise_exit_status(int level);

} // namespace diag
