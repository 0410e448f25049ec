// The seam every system call of the platform layer goes through, and the
// one place that brings in the Windows API.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#define PV_SYSCALL(call) ::call
