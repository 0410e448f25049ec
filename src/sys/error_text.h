// Message texts of platform error codes.
#pragma once

#include <cstddef>

namespace sys {

// The system's message for an error code of a file operation, without a
// final full stop or line end; writes at most capacity - 1 bytes and a NUL.
// Returns the length, 0 when the system has no message for the code.
std::size_t system_error_text(int code, char *text, std::size_t capacity);

// The standard I/O library's text for an error number ("Permission denied"
// for 13), same conventions.
std::size_t library_error_text(int code, char *text, std::size_t capacity);

} // namespace sys
