// The seam every system call of the platform layer goes through, so that a
// fault-injection test can make any of them fail or come up short.
#pragma once

#ifdef PV_SYSCALL_MOCK
#include "syscall_mock.h"
#define PV_SYSCALL(call) ::pv_mock::call
#else
#define PV_SYSCALL(call) ::call
#endif
