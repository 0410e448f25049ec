// The fuzzing side of the system-call seam: the platform layer built with
// PV_SYSCALL_SEAM, linked with syscall_mock.cpp, comes here for every system
// call. Nothing reaches the system: standard input and one point-
// source file are served from memory, the result file is kept as a size
// only, standard output and error swallow what they get, and the process
// exit becomes an exception that ends one run of the program.
#pragma once

#include <string_view>

#include "sys/posix/syscall_seam_calls.h"

namespace pv_mock {

// The one name the seam serves a point-source file under.
inline constexpr std::string_view source_name = "punkter.kld";

// The name of the result file the program writes.
inline constexpr std::string_view result_name = "Punktvaegten.dat";

// Thrown by _exit: the program has ended with this status.
struct ProcessExit {
  int status;
};

// Starts a run: standard input gives console, the file source_name holds
// source, and no result file exists. Both views must outlive the run.
void serve(std::string_view console, std::string_view source);

// From the next serve on, the reads of the point-source file deliver at most
// as many bytes as the next byte of limits says (0: no limit), taking the
// bytes in turn and starting over after the last, so that records come in
// pieces cut anywhere. Empty (as at start): no limit. The view must outlive
// the runs.
void cut_file_reads(std::string_view limits);

} // namespace pv_mock
