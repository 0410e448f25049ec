// Whether the process sits alone at a console of its own.
#pragma once

namespace sys {

// True on Windows when no other process shares the process's console, as
// when it was started from Explorer and the console closes when it ends;
// false when started from a command prompt or a script, and on POSIX
// systems, where a terminal outlives the program.
bool console_is_own();

} // namespace sys
