// kildekort's faults and its end.
#include "kildekort/faults.h"

#include <new>
#include <string>

#include "diag/diagnostic.h"
#include "kildekort/text_forms.h"
#include "sys/console.h"
#include "sys/error_text.h"
#include "sys/own_console.h"
#include "sys/process.h"

namespace kildekort {
namespace {

constexpr std::string_view program = "kildekort: ";

// The data file's name as shown, marked: it came from outside.
FaultText file_name() { return FaultText::from_file(read_place().file); }

FaultText where() {
  const ReadPlace &p = read_place();
  FaultText text = "fejl i " + file_name();
  if (p.line > 0) {
    text += ", linje " + std::to_string(p.line);
  }
  return text;
}

std::string source_part() {
  const ReadPlace &p = read_place();
  const bool in_block = p.stage == Stage::record_a ||
                        p.stage == Stage::record_b ||
                        p.stage == Stage::record_c;
  return in_block ? " (kilde " + std::to_string(p.source) + ")" : "";
}

// The end of the file where the reading needed one more record.
std::string end_of_file_reason() {
  const ReadPlace &p = read_place();
  switch (p.stage) {
  case Stage::count:
    return "filen slutter uden antallet af kilder";
  case Stage::header:
    return "filen slutter f\xC3\xB8r de fem poster efter antallet af kilder";
  case Stage::record_a:
    return "filen har kun " + std::to_string(p.source - 1) +
           (p.source == 2 ? " kilde" : " kilder") + ", men antallet siger " +
           std::to_string(p.count);
  case Stage::record_b:
    return "filen slutter f\xC3\xB8r post B med kildens emissioner";
  case Stage::record_c:
    return "post C mangler efter post B";
  case Stage::done:
    break;
  }
  return "filen slutter for tidligt";
}

// The first text insert of a message, decoded and marked: the scanner's
// inserts quote the data file.
FaultText text_insert(std::initializer_list<diag::Insert> inserts) {
  for (const diag::Insert &insert : inserts) {
    if (insert.kind == diag::Insert::Kind::text) {
      return FaultText::from_file(utf8_of(insert.text));
    }
  }
  return {};
}

// The system's own reason for a failed call, from the code that travels
// with the message; empty when the message has none.
std::string system_reason(std::initializer_list<diag::Insert> inserts) {
  for (const diag::Insert &insert : inserts) {
    const auto code = static_cast<int>(insert.value);
    if (insert.kind == diag::Insert::Kind::system_error) {
      std::string text = sys::user_error_text(code);
      return text.empty() ? "fejl " + std::to_string(code) : text;
    }
    if (insert.kind == diag::Insert::Kind::library_error) {
      char text[256];
      const std::size_t length =
          sys::library_error_text(code, text, sizeof text);
      return length > 0 ? std::string(text, length)
                        : "fejl " + std::to_string(code);
    }
  }
  return {};
}

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '/';
}

// A fault the value scanner raised while it looked for a value: placed by
// the echoed record when it is the current piece, else by the cursor.
[[noreturn]] void report_scanned(diag::MessageId id,
                                 std::initializer_list<diag::Insert> inserts,
                                 const diag::Echo *echo,
                                 const rio::ValueScan &scan) {
  std::uint64_t column = scan.record_offset + scan.cursor + 1;
  if (id == diag::MessageId::invalid_repeat_count && scan.cursor > 0 &&
      scan.piece.data[scan.cursor - 1] == '*') {
    // A count of 0 or less is found once the scanner has passed its
    // asterisk: the fault names the count's first character.
    std::size_t start = scan.cursor - 1;
    while (start > 0 && !is_separator(scan.piece.data[start - 1])) {
      --start;
    }
    column = scan.record_offset + start + 1;
  }
  if (echo != nullptr && echo->record.data() == scan.piece.data &&
      echo->lines == diag::Echo::Lines::position_record_marker) {
    column = scan.record_offset + echo->offset + 1;
  }
  switch (id) {
  case diag::MessageId::character_constant_given:
    data_fault("et citationstegn, hvor et tal skal st\xC3\xA5", column);
  case diag::MessageId::invalid_complex_constant:
    data_fault("en parentes, hvor et tal skal st\xC3\xA5", column);
  case diag::MessageId::invalid_repeat_count:
    data_fault("et ugyldigt gentagelsestal (r*)", column);
  case diag::MessageId::invalid_decimal_character:
    data_fault("tegnet '" + text_insert(inserts) +
                   "' h\xC3\xB8rer ikke til et gentagelsestal",
               column);
  case diag::MessageId::integer_out_of_range:
    data_fault("gentagelsestallet " + text_insert(inserts) + " er for stort",
               column);
  case diag::MessageId::end_of_file:
    data_fault("et citationstegn lukkes ikke, f\xC3\xB8r filen slutter");
  default:
    data_fault("en v\xC3\xA6rdi kan ikke l\xC3\xA6ses (fejl nr. " +
                   std::to_string(static_cast<int>(id)) + ")",
               column);
  }
}

[[noreturn]] void report(diag::MessageId id, int,
                         std::initializer_list<diag::Insert> inserts,
                         const diag::Echo *echo) {
  if (const rio::ValueScan *scan = read_place().scan) {
    report_scanned(id, inserts, echo, *scan);
  }
  switch (id) {
  case diag::MessageId::end_of_file:
    run_fault("fejl i " + file_name() + source_part() + ": " +
              end_of_file_reason());
  case diag::MessageId::status_mismatch:
    run_fault("datafilen findes ikke: " + file_name());
  case diag::MessageId::invalid_file_name:
    run_fault("datafilens navn er ugyldigt: " + file_name());
  case diag::MessageId::directory:
    run_fault("datafilen er en mappe: " + file_name());
  case diag::MessageId::io_error: {
    FaultText text = "datafilen kan ikke l\xC3\xA6ses: " + file_name();
    if (const std::string reason = system_reason(inserts); !reason.empty()) {
      text += ": " + reason;
    }
    run_fault(text);
  }
  default:
    break;
  }
  run_fault("datafilen kan ikke l\xC3\xA6ses: " + file_name() + " (fejl nr. " +
            std::to_string(static_cast<int>(id)) + ")");
}

// Standard output failed: the run ends with status 1, quietly when its
// reader has gone. Subtle: standard error is written straight, so that
// nothing waits on standard output again.
[[noreturn]] void output_failed() {
  const sys::SysError error = sys::last_stream_error();
  if (!sys::reader_gone(error)) {
    std::string text = std::string{program} + "standardoutput kan ikke skrives";
    if (error) {
      const std::string reason = sys::user_error_text(error.code);
      text += ": " +
              (reason.empty() ? "fejl " + std::to_string(error.code) : reason);
    }
    text += "\n";
    sys::write_stream(sys::StdStream::error, text.data(), text.size());
  }
  sys::exit_process(status_data_fault);
}

// Out of memory: one line, written without allocating, and status 1.
void out_of_memory() {
  std::set_new_handler(nullptr);
  static constexpr std::string_view text =
      "kildekort: der er ikke hukommelse nok til datafilen\n";
  sys::write_stream(sys::StdStream::error, text.data(), text.size());
  end_run(status_data_fault);
}

} // namespace

ReadPlace &read_place() {
  static ReadPlace place;
  return place;
}

void write_output(std::string_view text) {
  if (!sys::write_stream(sys::StdStream::output, text.data(), text.size())) {
    output_failed();
  }
}

void write_error(const FaultText &text) {
  if (!sys::flush_stream(sys::StdStream::output)) {
    output_failed();
  }
  sys::write_marked_stream(sys::StdStream::error, text.marked());
}

void end_run(int status) {
  if (!sys::flush_stream(sys::StdStream::output)) {
    output_failed();
  }
  if (sys::console_is_own() && sys::is_terminal(sys::StdStream::input)) {
    write_output("\nTryk Enter for at afslutte.\n");
    if (!sys::flush_stream(sys::StdStream::output)) {
      output_failed();
    }
    char line[256];
    sys::LineResult r;
    do {
      r = sys::read_line(line, sizeof line);
    } while (r.status == sys::LineStatus::ok && !r.newline && !r.at_end);
  }
  sys::exit_process(status);
}

void command_line_fault(std::string_view reason) {
  write_error(std::string{program} + std::string{reason} +
              "\nBrug: kildekort [valg] FIL.kld  (kildekort --help viser "
              "valgene)\n");
  end_run(status_command_line_fault);
}

void output_name_fault(std::string_view reason) {
  write_error(FaultText::from_file(std::string{program} + std::string{reason}) +
              "\n");
  end_run(status_command_line_fault);
}

void data_fault(const FaultText &reason, std::uint64_t column) {
  FaultText text = std::string{program} + where();
  if (column > 0) {
    text += ", kolonne " + std::to_string(column);
  }
  text += source_part() + ": " + reason + "\n";
  write_error(text);
  end_run(status_data_fault);
}

void run_fault(const FaultText &text) {
  write_error(std::string{program} + text + "\n");
  end_run(status_data_fault);
}

void install_fault_handler() { diag::install_diagnostic_handler(report); }

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }

} // namespace kildekort
