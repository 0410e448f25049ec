// kildekort's faults and its end.
#include "kildekort/faults.h"

#include <string>

#include "diag/diagnostic.h"
#include "kildekort/text_forms.h"
#include "sys/console.h"
#include "sys/own_console.h"
#include "sys/process.h"

namespace kildekort {
namespace {

// Turns diagnostics raised while the data file is read, and faults of the command line, into
// Danish messages on standard error, and then ends the process. Once install_fault_handler has
// run, diagnostics arrive in report, which hands those raised during a value scan to
// report_scanned. File, line, stage, source and scan come from the one shared ReadPlace, so the
// reading code must keep it up to date before each step that can fail. The fault functions end in
// end_run, which may first wait for Enter.
constexpr std::string_view program = "kildekort: ";

std::string where() {
  const ReadPlace &p = read_place();
  std::string text = "fejl i " + p.file;
  if (p.line > 0) {
    text += ", linje " + std::to_string(p.line);
  }
  return text;
}

std::string source_part() {
  const ReadPlace &p = read_place();
  // The source number is shown only in the three record stages; in the others the text is empty.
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
    // source counts from 1 and is the one being read, so one less were found: at source 2 with
    // count 5 the text is "filen har kun 1 kilde, men antallet siger 5".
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

// The first text insert of a message, decoded.
std::string text_insert(std::initializer_list<diag::Insert> inserts) {
  for (const diag::Insert &insert : inserts) {
    if (insert.kind == diag::Insert::Kind::text) {
      return utf8_of(insert.text);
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
  // The offset and the cursor count from 0, columns from 1.
  std::uint64_t column = scan.record_offset + scan.cursor + 1;
  if (id == diag::MessageId::invalid_repeat_count && scan.cursor > 0 &&
      scan.piece.data[scan.cursor - 1] == '*') {
    // A count of 0 or less is found once the scanner has passed its
    // asterisk: the fault names the count's first character.
    std::size_t start = scan.cursor - 1;
    // Goes back to the separator before the count. In "5 0*3" the cursor is 4 and the asterisk at
    // 3; start stops at 2, the "0", which is column 3 when the record offset is 0.
    while (start > 0 && !is_separator(scan.piece.data[start - 1])) {
      --start;
    }
    column = scan.record_offset + start + 1;
  }
  // The pointers are compared, not the text: the echo's offset counts from the start of the piece
  // only when the echo shows that very piece. It then replaces the column worked out above.
  if (echo != nullptr && echo->record.data() == scan.piece.data &&
      echo->lines == diag::Echo::Lines::position_record_marker) {
    column = scan.record_offset + echo->offset + 1;
  }
  // No case needs a break, because data_fault ends the process.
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
  // The search for the closing quote ran to the end of the file, so no column is given.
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
  // A scan is set while a value is being looked for. report_scanned does not return, so the cases
  // below are for faults outside a scan.
  if (const rio::ValueScan *scan = read_place().scan) {
    report_scanned(id, inserts, echo, *scan);
  }
  const std::string &file = read_place().file;
  switch (id) {
  case diag::MessageId::end_of_file: {
    std::string text =
        "fejl i " + file + source_part() + ": " + end_of_file_reason();
    run_fault(text);
  }
  case diag::MessageId::status_mismatch:
    run_fault("datafilen findes ikke: " + file);
  case diag::MessageId::invalid_file_name:
    run_fault("datafilens navn er ugyldigt: " + file);
  case diag::MessageId::directory:
    run_fault("datafilen er en mappe: " + file);
  case diag::MessageId::io_error: {
    std::string text = "datafilen kan ikke l\xC3\xA6ses: " + file;
    // Adds the first text insert that is not empty, as it stands, without the decoding text_insert
    // does.
    for (const diag::Insert &insert : inserts) {
      if (insert.kind == diag::Insert::Kind::text && !insert.text.empty()) {
        text += " (" + std::string{insert.text} + ")";
        break;
      }
    }
    run_fault(text);
  }
  default:
    break;
  }
  run_fault("datafilen kan ikke l\xC3\xA6ses: " + file + " (fejl nr. " +
            std::to_string(static_cast<int>(id)) + ")");
}

} // namespace

// The place is made at the first call and returned by reference, so what the reading code writes
// into it is what the messages show.
ReadPlace &read_place() {
  static ReadPlace place;
  return place;
}

void write_output(std::string_view text) {
  sys::write_stream(sys::StdStream::output, text.data(), text.size());
}

void write_error(std::string_view text) {
  // Output is flushed first, so that where both streams go to one terminal the earlier results
  // stand before the error.
  sys::flush_stream(sys::StdStream::output);
  sys::write_stream(sys::StdStream::error, text.data(), text.size());
}

void end_run(int status) {
  // Both conditions must hold: with redirected input the run ends without waiting.
  if (sys::console_is_own() && sys::is_terminal(sys::StdStream::input)) {
    write_output("\nTryk Enter for at afslutte.\n");
    sys::flush_stream(sys::StdStream::output);
    char line[256];
    sys::LineResult r;
    // A line longer than the buffer arrives in pieces; reading goes on until its line end, the end
    // of input or a failed read.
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

void data_fault(std::string_view reason, std::uint64_t column) {
  std::string text = std::string{program} + where();
  // Column 0 means that none is known, since real columns start at 1.
  if (column > 0) {
    text += ", kolonne " + std::to_string(column);
  }
  text += source_part() + ": " + std::string{reason} + "\n";
  write_error(text);
  end_run(status_data_fault);
}

// The caller gives the whole text, file name included; no line or column is added. The exit status
// is the same as for data_fault.
void run_fault(std::string_view text) {
  write_error(std::string{program} + std::string{text} + "\n");
  end_run(status_data_fault);
}

void install_fault_handler() { diag::install_diagnostic_handler(report); }

} // namespace kildekort
