// The end of a kildekort run.
#include "kildekort/run/run_end.h"

#include "kildekort/run/standard_output.h"
#include "sys/console.h"
#include "sys/own_console.h"
#include "sys/process.h"

namespace kildekort {

// The wait reads on through a line longer than its 256-byte buffer until the newline; end of input
// or a failed read also ends it.
void end_run(int status) {
  flush_output();
  if (sys::console_is_own() && sys::is_terminal(sys::StdStream::input)) {
    write_output("\nTryk Enter for at afslutte.\n");
    flush_output();
    char line[256];
    sys::LineResult r;
    do {
      r = sys::read_line(line, sizeof line);
    } while (r.status == sys::LineStatus::ok && !r.newline && !r.at_end);
  }
  // Reached only if flushing succeeded; a failed flush has already exited with status_data_fault,
  // whatever status was passed.
  sys::exit_process(status);
}

} // namespace kildekort
