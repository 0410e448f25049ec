// The reason of a failed system call in the words kildekort shows: the
// system's own, or the error's number where the system has no words.
#pragma once

#include <string>

namespace kildekort {

// The platform's error code in the user's language (sys::user_error_text):
//   2 -> "No such file or directory" (POSIX), "fejl 12345" without words
std::string system_reason(int code);

// The same for an error number of the C library (sys::library_error_text).
std::string library_reason(int code);

} // namespace kildekort
