// Internal checks: an invariant of the program that no input can break. A
// failed check is a fault of the program, never one of the diagnostics a
// user sees: it writes what failed and where on standard error and aborts.
#pragma once

namespace sys {

// Writes "Internal check failed: <condition> (<file>:<line>)" to standard
// error and aborts the process.
[[noreturn]] void fail_internal_check(const char *condition, const char *file,
                                      int line) noexcept;

} // namespace sys

// Evaluates condition always (in every build), and fails when it is false.
// Not for a loop over bytes.
//   PV_CHECK(piece.cursor <= piece.length);
#define PV_CHECK(condition)                                                    \
  ((condition) ? static_cast<void>(0)                                          \
               : ::sys::fail_internal_check(#condition, __FILE__, __LINE__))
