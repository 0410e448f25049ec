// The seam every system call of the platform layer goes through, and the
// one place that brings in the Windows API; a fault-injection test can make
// any of the calls fail or come up short. A build that defines
// PV_SYSCALL_SEAM (CMake does so for the builds that serve the calls
// themselves) takes every call from pv_seam, declared in
// syscall_seam_calls.h and defined by whatever that build links in.
#pragma once

#include "syscall_seam_calls.h"

#ifdef PV_SYSCALL_SEAM
#define PV_SYSCALL(call) ::pv_seam::call
#else
#define PV_SYSCALL(call) ::call
#endif
