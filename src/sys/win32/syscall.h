// The seam every system call of the platform layer goes through, and the
// one place that brings in the Windows API; a fault-injection test can make
// any of the calls fail or come up short.
#pragma once

#ifdef PV_SYSCALL_MOCK
#include "win32_syscall_mock.h"
#define PV_SYSCALL(call) ::pv_mock::call
#else
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define PV_SYSCALL(call) ::call
#endif
