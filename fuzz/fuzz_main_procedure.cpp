// Fuzzing the whole main procedure: one input is the console input and the
// point-source file. The program runs to its end (the stop or a diagnostic)
// over the in-memory system-call seam, whose exit throws back to here; then
// the runtime is put back as it was at process start for the next input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/start_program.h"
#include "app/variables.h"
#include "ending/process_status.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"
#include "syscall_mock.h"

namespace {

// An input is the console input, this line, then the file's content. An
// input without it is the file's content alone, and the console gives the
// name the seam serves it under.
constexpr std::string_view separator = "#kld#\n";

const std::string typed_name = std::string{pv_mock::source_name} + "\n";

// What the process entry point does.
[[noreturn]] void run_program() {
  app::Variables variables;
  app::start_program(variables);
}

void reset_runtime() {
  // Subtle: completing the console output drops the line end still owed to
  // the last console record. Every end of the program does so, except one
  // that a second diagnostic cuts short while the units are being closed.
  rio::complete_console_output(0);
  rio::reset_unit_table();
  ending::reset_process_status();
  sys::reset_standard_streams();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view input{reinterpret_cast<const char *>(data), size};
  const std::size_t at = input.find(separator);
  if (at == std::string_view::npos) {
    pv_mock::serve(typed_name, input);
  } else {
    pv_mock::serve(input.substr(0, at), input.substr(at + separator.size()));
  }
  try {
    run_program();
  } catch (const pv_mock::ProcessExit &) {
    // The program has ended; its exit status is of no interest here.
  }
  reset_runtime();
  return 0;
}
