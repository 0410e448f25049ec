// The end of a kildekort run: standard output written out, the wait for
// Enter at a console of its own, and the exit status.
#pragma once

namespace kildekort {

// Ends the run with the status, once standard output is written out (a
// failure there ends it as write_output does, standard_output.h); at a console
// of its own, typed at, the program first waits for Enter, so that its text can
// be read.
[[noreturn]] void end_run(int status);

} // namespace kildekort
