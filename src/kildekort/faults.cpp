// kildekort's faults and its end.
#include "kildekort/faults.h"

#include <new>
#include <string>

#include "diag/diagnostic.h"
#include "kildekort/standard_output.h"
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
  // The source number is shown just for the three records that belong to a source; in the other
  // stages the fault concerns the file as a whole.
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
    // p.source is the source being read, so one fewer is complete: at source 2 with a count of 5
    // the text is "filen har kun 1 kilde, men antallet siger 5".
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

// The system's own reason for a failed call, from the code that travels
// with the message; empty when the message has none.
std::string system_reason(std::initializer_list<diag::Insert> inserts) {
  // The first insert that carries an error code decides. A code without a text is shown as its
  // number, so the result is empty just when no insert has a code.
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

// A failure of the record input while a value was taken: the end of the
// file within a delimited value, or a read that failed; placed by the cursor.
[[noreturn]] void report_taking(diag::MessageId id,
                                const rio::ValueScan &scan) {
  if (id == diag::MessageId::end_of_file) {
    data_fault("et citationstegn lukkes ikke, f\xC3\xB8r filen slutter");
  }
  // The cursor counts from 0 and columns from 1: offset 0 and cursor 4 give column 5. Adding 1
  // also keeps the first position apart from 0, which data_fault takes as no column.
  data_fault("en v\xC3\xA6rdi kan ikke l\xC3\xA6ses (fejl nr. " +
                 std::to_string(static_cast<int>(id)) + ")",
             scan.record_offset + scan.cursor + 1);
}

// Handles what report_diagnostic passes on. The line and the echo are ignored, since the place
// comes from read_place(). Each path ends in data_fault or run_fault, which end the process, so
// the cases need no break.
[[noreturn]] void report(diag::MessageId id, int,
                         std::initializer_list<diag::Insert> inserts,
                         const diag::Echo *) {
  // Tested before the switch because end_of_file has two meanings: while a value is being taken it
  // is an unclosed quote, otherwise a missing record.
  if (const rio::FreeRead *read = read_place().taking) {
    report_taking(id, *read);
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

// Out of memory: one line, written without allocating, and status 1.
void out_of_memory() {
  // operator new calls its handler again for as long as memory is short. With none set, a failed
  // allocation during the ending throws bad_alloc instead of coming back here.
  std::set_new_handler(nullptr);
  static constexpr std::string_view text =
      "kildekort: der er ikke hukommelse nok til datafilen\n";
  sys::write_stream(sys::StdStream::error, text.data(), text.size());
  end_run(status_data_fault);
}

} // namespace

ReadPlace &read_place() {
  // One place for the whole process, built at the first call. It is handed out by reference, so
  // what the reading stores here is what the fault texts show.
  static ReadPlace place;
  return place;
}

void write_error(const FaultText &text) {
  // Output still held back goes out first, so that it stands before the error text when both reach
  // the same terminal.
  flush_output();
  sys::write_marked_stream(sys::StdStream::error, text.marked());
}

void end_run(int status) {
  flush_output();
  // A console of the program's own closes with the process, so the text would vanish before it
  // could be read. With redirected input nobody can press Enter, and there is no wait.
  if (sys::console_is_own() && sys::is_terminal(sys::StdStream::input)) {
    write_output("\nTryk Enter for at afslutte.\n");
    flush_output();
    char line[256];
    sys::LineResult r;
    // A line longer than the buffer arrives in pieces; reading goes on until its line end, the end
    // of the input or a failure.
    do {
      r = sys::read_line(line, sizeof line);
    } while (r.status == sys::LineStatus::ok && !r.newline && !r.at_end);
  }
  sys::exit_process(status);
}

void command_line_fault(std::string_view reason) {
  // The reason quotes the arguments the user gave.
  write_error(std::string{program} + FaultText::from_file(std::string{reason}) +
              "\nBrug: kildekort [valg] FIL.kld  (kildekort --help viser "
              "valgene)\n");
  end_run(status_command_line_fault);
}

void output_name_fault(std::string_view reason) {
  // No usage line here, unlike command_line_fault, though the exit status is the same.
  write_error(FaultText::from_file(std::string{program} + std::string{reason}) +
              "\n");
  end_run(status_command_line_fault);
}

// Joins the place and the reason, as in "kildekort: fejl i punkter.kld, linje 12, kolonne 5 (kilde
// 3): ...". Column 0 leaves the column out.
void data_fault(const FaultText &reason, std::uint64_t column) {
  FaultText text = std::string{program} + where();
  if (column > 0) {
    text += ", kolonne " + std::to_string(column);
  }
  text += source_part() + ": " + reason + "\n";
  write_error(text);
  end_run(status_data_fault);
}

// Adds no place of its own; a caller that wants the file or source named puts it in the text, as
// report does.
void run_fault(const FaultText &text) {
  write_error(std::string{program} + text + "\n");
  end_run(status_data_fault);
}

// Until this has run, diagnostics go to write_message_and_exit, which prints the catalogue's text
// and exits with the message's level.
void install_fault_handler() { diag::install_diagnostic_handler(report); }

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }

} // namespace kildekort
