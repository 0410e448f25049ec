// The forms of the diagnostic for a failing call on a unit.
#include "rio/io_failure.h"

#include <cstdio>

#include "diag/diagnostic.h"
#include "sys/error_text.h"

namespace rio {
namespace {

// Builds "<text> (<marked call>, errno=<code>, " and reports it.
[[noreturn]] void report_call_failure(const Unit &unit, std::string_view call,
                                      int code, std::string_view text,
                                      bool protect_call) {
  // Pieces are copied by length, so neither the text nor the call name needs a terminating null.
  // Whatever exceeds 512 bytes is dropped silently, which shortens the message instead of writing
  // past the array.
  char inserted[512];
  std::size_t length = 0;
  auto append = [&](std::string_view piece) {
    for (char c : piece) {
      if (length < sizeof inserted) {
        inserted[length++] = c;
      }
    }
  };
  // With an empty text the opening parenthesis is left out too, and the message starts at the call
  // name.
  if (!text.empty()) {
    append(text);
    append(" (");
  }
  // The 0xFF bytes enclose the call name so that it keeps its capitals; library calls are passed
  // without them.
  if (protect_call) {
    append("\xFF");
  }
  append(call);
  if (protect_call) {
    append("\xFF");
  }
  char number[32];
  int digits = std::snprintf(number, sizeof number, ", errno=%d, ", code);
  // The longest result, for -2147483648, is 21 characters, so 32 bytes always hold it and the
  // returned count is the real length.
  append({number, static_cast<std::size_t>(digits)});
  // The text ends in a comma and a blank because the unit insert continues the same parenthesis.
  diag::report_diagnostic(diag::MessageId::io_error, unit.statement_line,
                          {diag::Insert::of_text({inserted, length}),
                           diag::Insert::unit(unit.number)});
}

} // namespace

void report_system_call_failure(const Unit &unit, std::string_view call,
                                int code) {
  char text[256];
  std::size_t length = sys::system_error_text(code, text, sizeof text);
  report_call_failure(unit, call, code, {text, length}, true);
}

void report_library_call_failure(const Unit &unit, std::string_view call,
                                 int code) {
  char text[256];
  std::size_t length = sys::library_error_text(code, text, sizeof text);
  report_call_failure(unit, call, code, {text, length}, false);
}

void report_stream_failure(const Unit &unit, std::string_view call) {
  char inserted[128];
  // The literal is split before the C because a hexadecimal escape takes every hex digit that
  // follows: written together, the mark and the letter would be read as one escape. The precision
  // argument bounds the copy of the call name, which need not be null-terminated.
  int length = std::snprintf(inserted, sizeof inserted,
                             "AN \xFFI/O\xFF ERROR WAS DETECTED (\xFF"
                             "C\xFF LIBRARY=%.*s, ",
                             static_cast<int>(call.size()), call.data());
  diag::report_diagnostic(
      diag::MessageId::io_error, unit.statement_line,
      {diag::Insert::of_text({inserted, static_cast<std::size_t>(length)}),
       diag::Insert::unit(unit.number)});
}

void report_permission_denied(const Unit &unit) {
  // No call has failed with an error number here, so the open parenthesis is followed directly by
  // the unit insert.
  diag::report_diagnostic(diag::MessageId::io_error, unit.statement_line,
                          {diag::Insert::of_text("Permission denied ("),
                           diag::Insert::unit(unit.number)});
}

} // namespace rio
