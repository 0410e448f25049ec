// kildekort's exit statuses.
#pragma once

namespace kildekort {

inline constexpr int status_done = 0;
// A file that cannot be read or written, or a fault in the data.
inline constexpr int status_data_fault = 1;
inline constexpr int status_command_line_fault = 2;

} // namespace kildekort
