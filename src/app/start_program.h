// What the process does from its entry point on: the process-wide set-up,
// then the main procedure.
#pragma once

#include "app/variables.h"

namespace app {

// Sets the signal dispositions, takes the standard streams, sets the
// floating-point environment, asks to keep the machine awake, installs the
// full report of diagnostics, fills the variables with the undefined pattern
// and runs the main procedure; never returns.
[[noreturn]] void start_program(Variables &v);

} // namespace app
