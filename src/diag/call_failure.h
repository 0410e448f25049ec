// Diagnostic 22 for a call that failed on a unit, in the form the call
// takes, and the permission form of the same message.
#pragma once

#include <cstdint>

namespace diag {

enum class FailedCall {
#define PV_FAILED_CALL(name, spelling, form) name,
#include "diag/failed_calls.def"
#undef PV_FAILED_CALL
};

// "<system message> (<Call>, errno=<code>, unit=NN)." for a call of the
// operating system, "<library text> (<call>, errno=<code>, unit=NN)." for
// one of the I/O library, "An I/O error was detected (C library=<call>,
// unit= N)." for a standard stream (code is not shown).
[[noreturn]] void report_call_failure(FailedCall call, int code,
                                      std::int32_t unit, int line);

// "Permission denied (unit=NN)." when the file's mode forbids the direction.
[[noreturn]] void report_permission_denied(std::int32_t unit, int line);

} // namespace diag
