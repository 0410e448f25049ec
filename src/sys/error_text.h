// Message texts of platform error codes.
#pragma once

#include <cstddef>
#include <string>

namespace sys {

// The system's message for an error code of a file operation, without a
// final full stop or line end; writes at most capacity - 1 bytes and a NUL.
// Returns the length, 0 when the system has no message for the code.
std::size_t system_error_text(int code, char *text, std::size_t capacity);

// The system's message for an error code in the user's own language, as a
// program of its own shows it (UTF-8, without a final full stop or line
// end): strerror on POSIX systems, FormatMessageW in the user's default
// language on Windows. Empty when the system has no message for the code.
std::string user_error_text(int code);

// The code of a refused access ("Permission denied", "Access is denied"),
// for a refusal the program decides itself from a file's mode.
int access_denied_code();

// The standard I/O library's text for an error number ("Permission denied"
// for 13), same conventions.
std::size_t library_error_text(int code, char *text, std::size_t capacity);

} // namespace sys
