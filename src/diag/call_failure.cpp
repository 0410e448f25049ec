// Diagnostic 22 for a call that failed on a unit.
#include "diag/call_failure.h"

#include <cstdio>
#include <string_view>

#include "diag/diagnostic.h"
#include "sys/error_text.h"

namespace diag {
namespace {

enum class Form { system, library, stream };

struct CallEntry {
  std::string_view spelling;
  Form form;
};

constexpr CallEntry calls[] = {
#define PV_FAILED_CALL(name, spelling, form) {spelling, Form::form},
#include "diag/failed_calls.def"
#undef PV_FAILED_CALL
};

// The start of the stream form, stored as the catalogue stores its texts.
constexpr std::string_view stream_error_text =
    "AN \xFFI/O\xFF ERROR WAS DETECTED (\xFF"
    "C\xFF LIBRARY=";

// Room for the insert: a system's message text, the call's name and the
// error number, with room to spare.
constexpr std::size_t insert_capacity = 512;
constexpr std::size_t error_text_capacity = 256;
constexpr std::size_t error_number_capacity = 32; // ", errno=<int>, "

// Collects the insert of the message, cut at its capacity.
struct InsertText {
  char bytes[insert_capacity];
  std::size_t length{0};
  void append(std::string_view piece) {
    for (char c : piece) {
      if (length < sizeof bytes) {
        bytes[length++] = c;
      }
    }
  }
  std::string_view text() const { return {bytes, length}; }
};

} // namespace

void report_call_failure(FailedCall call, int code, std::int32_t unit,
                         int line) {
  const CallEntry &entry = calls[static_cast<int>(call)];
  InsertText inserted;
  if (entry.form == Form::stream) {
    inserted.append(stream_error_text);
    inserted.append(entry.spelling);
    inserted.append(", ");
  } else {
    char text[error_text_capacity];
    const std::size_t length =
        entry.form == Form::system
            ? sys::system_error_text(code, text, sizeof text)
            : sys::library_error_text(code, text, sizeof text);
    if (length > 0) {
      inserted.append({text, length});
      inserted.append(" (");
    }
    // Subtle: a system call's name is marked so that it keeps its capitals.
    const bool marked = entry.form == Form::system;
    if (marked) {
      inserted.append("\xFF");
    }
    inserted.append(entry.spelling);
    if (marked) {
      inserted.append("\xFF");
    }
    char number[error_number_capacity];
    const int digits =
        std::snprintf(number, sizeof number, ", errno=%d, ", code);
    inserted.append({number, static_cast<std::size_t>(digits)});
  }
  const Insert code_insert = entry.form == Form::library
                                 ? Insert::library_error(code)
                                 : Insert::system_error(code);
  report_diagnostic(
      MessageId::io_error, line,
      {Insert::of_text(inserted.text()), Insert::unit(unit), code_insert});
}

void report_permission_denied(std::int32_t unit, int line) {
  report_diagnostic(MessageId::io_error, line,
                    {Insert::of_text("Permission denied ("), Insert::unit(unit),
                     Insert::system_error(sys::access_denied_code())});
}

} // namespace diag
