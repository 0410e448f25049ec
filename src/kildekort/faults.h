// How kildekort ends: its faults in Danish, named by the line and the
// source where the reading stands, the wait for Enter at a console of its
// own, and the exit status (0 done, 1 the data file, 2 the command line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kildekort/exit_status.h"
#include "kildekort/fault_text.h"
#include "rio/list/value_take.h"

namespace kildekort {

// What the reader is reading.
enum class Stage { count, header, record_a, record_b, record_c, done };

// Where the reading stands, for the faults that name it.
struct ReadPlace {
  std::string file;        // the data file's name as shown (UTF-8)
  std::uint64_t line{0};   // the record being read, from 1 (0: none yet)
  std::uint64_t source{0}; // the source whose block is read, from 1
  std::int64_t count{0};   // the sources the file announces
  Stage stage{Stage::count};
  // The read in progress while a value is taken from its records (the end
  // of the file or a failed read met within a value is placed by its
  // cursor); else null.
  const rio::FreeRead *taking{nullptr};
};

ReadPlace &read_place();

// Writes UTF-8 text on standard error, after what standard output holds.
void write_error(const FaultText &text);

// Ends the run with the status, once standard output is written out (a
// failure there ends it as write_output does, standard_output.h); at a console
// of its own, typed at, the program first waits for Enter, so that its text can
// be read.
[[noreturn]] void end_run(int status);

// A wrong command line: the reason, the usage line, status 2.
[[noreturn]] void command_line_fault(std::string_view reason);

// Outputs named so that one would overwrite the data file or another
// output: one line, "kildekort: reason", status 2.
[[noreturn]] void output_name_fault(std::string_view reason);

// A fault in the data file at the reading's place, with the column when it
// is not 0: "kildekort: fejl i F, linje L, kolonne C (kilde k): reason".
[[noreturn]] void data_fault(const FaultText &reason, std::uint64_t column = 0);

// Any other fault that ends the run with status 1: "kildekort: text".
[[noreturn]] void run_fault(const FaultText &text);

// Makes running out of memory a fault of kildekort: one line, status 1.
void install_out_of_memory_handler();

// Makes the record input's diagnostics (a missing file, the end of the file,
// a read that fails) faults of kildekort, worded by the reading's place; a
// system failure by the file's name and the system's own reason:
//   kildekort: datafilen kan ikke læses: unread.kld: Permission denied
void install_fault_handler();

} // namespace kildekort
