// The main procedure: banner and prompt, the file name, the point-source
// file, the centroid, the result file and the echo, the pause and the stop.
#pragma once

#include "app/variables.h"

namespace app {

// Runs the statements in order; never returns.
[[noreturn]] void main_procedure(Variables &v);

} // namespace app
