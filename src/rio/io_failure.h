// The forms of the diagnostic for a failing system or library call on a
// unit: the system-call form, the library form and the permission form.
#pragma once

#include <string_view>

#include "rio/unit.h"

namespace rio {

// "<system message> (<call>, errno=<code>, unit=NN)." for a call of the
// operating system; the call name keeps its capitals.
[[noreturn]] void report_system_call_failure(const Unit &unit,
                                             std::string_view call, int code);

// The same with the I/O library's text for the error number (the creating
// "open" and "close" of a connect).
[[noreturn]] void report_library_call_failure(const Unit &unit,
                                              std::string_view call, int code);

// "An I/O error was detected (C library=<call>, unit= N)." for a standard
// stream.
[[noreturn]] void report_stream_failure(const Unit &unit,
                                        std::string_view call);

// "Permission denied (unit=NN)." when the file's mode forbids the direction.
[[noreturn]] void report_permission_denied(const Unit &unit);

} // namespace rio
