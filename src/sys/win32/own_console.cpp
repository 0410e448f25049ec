// Windows body: the processes attached to the console are counted.
#include "sys/own_console.h"

#include "syscall.h"

namespace sys {

bool console_is_own() {
  DWORD processes[2];
  return PV_SYSCALL(GetConsoleProcessList)(processes, 2) == 1;
}

} // namespace sys
