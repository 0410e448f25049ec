// The test side of the system-call seam: every system call of the platform
// layer comes here when it is built with PV_SYSCALL_SEAM. Each call goes on
// to the real one unless a test has armed a fault for it.
#pragma once

#include <cstddef>
#include <string_view>

#include "sys/posix/syscall_seam_calls.h"

namespace pv_mock {

// Matches a fault against any descriptor (and against calls that take a
// name rather than a descriptor).
inline constexpr int any_descriptor = -1;

// Times a fault stays armed: once, or until reset().
inline constexpr int forever = -1;

// The next `times` calls of `call` on descriptor fd fail with errno error,
// without calling the real function.
void fail_call(std::string_view call, int error, int fd = any_descriptor,
               int times = 1);

// The next `times` calls of `call` (read or write) on descriptor fd transfer
// short_by bytes fewer than asked (the real call is made with the smaller
// count).
void shorten_call(std::string_view call, std::size_t short_by,
                  int fd = any_descriptor, int times = 1);

// The next call of `call` on descriptor fd fails with EINTR once.
void interrupt_call(std::string_view call, int fd = any_descriptor);

// Disarms every fault and clears the call counts.
void reset();

// How often `call` was made since the last reset, faulted calls included.
int call_count(std::string_view call);

// The flags of the last open call, faulted or not.
int last_open_flags();

// Subtle: faults armed in order are used in that order, so "short once, then
// fail forever" is two calls to arm. Faults are plain process state: a death
// test child inherits the faults armed before it forks. Ending the process
// (_exit) is never faulted: always the real call.

} // namespace pv_mock
