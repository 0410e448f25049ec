// POSIX body: a terminal belongs to the shell that started the program.
#include "sys/own_console.h"

namespace sys {

bool console_is_own() { return false; }

} // namespace sys
