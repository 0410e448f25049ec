// kildekort's standard output and the end of a run whose output failed.
#include "kildekort/run/standard_output.h"

#include <string>

#include "kildekort/run/exit_status.h"
#include "kildekort/text/system_reason.h"
#include "sys/console.h"
#include "sys/error_text.h"
#include "sys/process.h"

namespace kildekort {
namespace {

// Standard output failed: the run ends with status 1, quietly when its
// reader has gone. Subtle: standard error is written straight, so that
// nothing waits on standard output again.
[[noreturn]] void output_failed() {
  const sys::SysError error = sys::last_stream_error();
  if (!sys::reader_gone(error)) {
    std::string text = "kildekort: standardoutput kan ikke skrives";
    if (error) {
      text += ": " + system_reason(error.code);
    }
    text += "\n";
    sys::write_stream(sys::StdStream::error, text.data(), text.size());
  }
  sys::exit_process(status_data_fault);
}

} // namespace

void write_output(std::string_view text) {
  if (!sys::write_stream(sys::StdStream::output, text.data(), text.size())) {
    output_failed();
  }
}

void write_marked_output(const FaultText &text) {
  if (!sys::write_marked_stream(sys::StdStream::output, text.marked())) {
    output_failed();
  }
}

void flush_output() {
  if (!sys::flush_stream(sys::StdStream::output)) {
    output_failed();
  }
}

} // namespace kildekort
