// The seam every system call of the platform layer goes through, so that a
// fault-injection test can make any of them fail or come up short. A build
// that defines PV_SYSCALL_SEAM (CMake does so for the builds that serve the
// calls themselves) takes every call from pv_seam, declared in
// syscall_seam_calls.h and defined by whatever that build links in.
#pragma once

#ifdef PV_SYSCALL_SEAM
#include "syscall_seam_calls.h"
#define PV_SYSCALL(call) ::pv_seam::call
#else
#define PV_SYSCALL(call) ::call
#endif
