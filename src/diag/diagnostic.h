// The entry for every detected failure: a numbered message with its inserts
// and, for messages that echo their input, the offending record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace diag {

enum class MessageId : int {
#define PV_MESSAGE(number, name, level, limit, flags, inserts, read, f1, f2,   \
                   f3)                                                         \
  name = number,
#include "diag/messages.def"
#undef PV_MESSAGE
};

// One value inserted into a message body. An error code travels beside the
// inserts of a failed call for a handler that words the failure itself; the
// message body does not show it.
struct Insert {
  enum class Kind { text, unit, system_error, library_error };
  Kind kind;
  std::int64_t value; // the unit number, or the error code
  std::string_view text;

  static Insert of_text(std::string_view t) { return {Kind::text, 0, t}; }
  static Insert unit(std::int32_t number) { return {Kind::unit, number, {}}; }
  // A code of the operating system (sys::system_error_text) or of the I/O
  // library (sys::library_error_text).
  static Insert system_error(int code) {
    return {Kind::system_error, code, {}};
  }
  static Insert library_error(int code) {
    return {Kind::library_error, code, {}};
  }
};

// The input record shown after a message that echoes its input.
struct Echo {
  enum class Lines { record, position_record_marker };
  std::string_view record;
  // The offending character, from the start of the record; the marker line
  // points at it only when it lies within record.
  std::uint64_t offset{0};
  Lines lines{Lines::record};
};

// What reports a diagnostic. A handler ends the process and never returns
// (a test's handler may throw instead).
using DiagnosticHandler = void (*)(MessageId id, int line,
                                   std::initializer_list<Insert> inserts,
                                   const Echo *echo);

// The handler in place until another is installed: writes the message and
// the location line to standard error and ends the process with the status
// of the message's level. Enough for a layer that runs on its own; the
// program installs the full report (ending/report.h) at its start, before
// the main procedure.
[[noreturn]] void write_message_and_exit(MessageId id, int line,
                                         std::initializer_list<Insert> inserts,
                                         const Echo *echo);

// Makes handler the one that report_diagnostic calls.
void install_diagnostic_handler(DiagnosticHandler handler);

// Reports the message through the installed handler.
[[noreturn]] void report_diagnostic(MessageId id, int line,
                                    std::initializer_list<Insert> inserts,
                                    const Echo *echo = nullptr);

} // namespace diag
