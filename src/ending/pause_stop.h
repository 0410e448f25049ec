// The pause that ends the dialog and the stop that ends the process.
#pragma once

namespace ending {

// Writes the pause text to the error unit and, when a person can answer
// (standard error and standard input are terminals), waits for one line.
void pause_program(int line);

// Closes all units and ends the process with status 0.
[[noreturn]] void stop_program(int line);

} // namespace ending
