// The installed diagnostic handler, and the one in place until the program
// installs its own.
#include <string>

#include "diag/diagnostic.h"
#include "diag/message_text.h"
#include "sys/console.h"
#include "sys/process.h"

namespace diag {
namespace {

DiagnosticHandler installed_handler = write_message_and_exit;

void write_error_line(const sys::MarkedText &text) {
  const char line_end = '\n';
  sys::write_marked_stream(sys::StdStream::error, text);
  sys::write_stream(sys::StdStream::error, &line_end, 1);
}

} // namespace

void write_message_and_exit(MessageId id, int line,
                            std::initializer_list<Insert> inserts,
                            const Echo *) {
  Control control = control_of(id);
  const MarkedBody body = compose_marked_body(id, inserts);
  write_error_line(body.marked());
  if ((control.flags & flag_location) != 0) {
    const std::string location = location_line(line);
    write_error_line({location, {}});
  }
  sys::exit_process(control.level);
}

void install_diagnostic_handler(DiagnosticHandler handler) {
  installed_handler = handler;
}

void report_diagnostic(MessageId id, int line,
                       std::initializer_list<Insert> inserts,
                       const Echo *echo) {
  installed_handler(id, line, inserts, echo);
  // A handler does not return; should one do so, the process still ends.
  sys::exit_process(control_of(id).level);
}

} // namespace diag
