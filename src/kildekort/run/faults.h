// kildekort's faults in Danish, and the handlers that end a run with one:
// named by the line and the source where the reading stands (the installed
// registry, run_registry.h), then the end of the run with its status (0 done,
// 1 the data file or an output, 2 the command line).
#pragma once

#include <cstdint>
#include <string_view>

#include "kildekort/read/data_fault.h"
#include "kildekort/run/exit_status.h"
#include "kildekort/text/fault_text.h"

namespace kildekort {

// Writes UTF-8 text on standard error, after what standard output holds.
void write_error(const FaultText &text);

// A wrong command line: the reason, the usage line, status 2.
[[noreturn]] void command_line_fault(std::string_view reason);

// Outputs named so that one would overwrite the data file or another
// output: one line, "kildekort: reason", status 2.
[[noreturn]] void output_name_fault(std::string_view reason);

// A fault in the data file at the reader's place, with the column when it
// is not 0: "kildekort: fejl i F, linje L, kolonne C (kilde k): reason";
// the reader's handler (DataFaultHandler).
[[noreturn]] void end_with_data_fault(const DataFault &fault,
                                      const ReadPlace &place);

// Any other fault that ends the run with status 1: "kildekort: text".
[[noreturn]] void run_fault(const FaultText &text);

// Makes running out of memory a fault of kildekort: one line that says what
// was being done, status 1; the temporary of an output being written is
// removed first.
//   kildekort: der er ikke hukommelse nok til datafilen
//   kildekort: der er ikke hukommelse nok til at skrive kort.svg
void install_out_of_memory_handler();

// Makes a request to stop the process (sys::install_stop_handler) remove the
// temporary of an output being written before the process ends.
void install_stop_handler();

// Makes the record input's diagnostics (a missing file, the end of the file,
// a read that fails) faults of kildekort, worded by the reader's place; a
// system failure by the file's name and the system's own reason:
//   kildekort: datafilen kan ikke læses: unread.kld: Permission denied
void install_fault_handler();

} // namespace kildekort
