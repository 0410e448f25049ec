// kildekort's faults and the handlers that end a run with them.
#include "kildekort/run/faults.h"

#include <new>
#include <string>

#include "diag/diagnostic.h"
#include "kildekort/run/run_end.h"
#include "kildekort/run/run_registry.h"
#include "kildekort/run/standard_output.h"
#include "kildekort/text/system_reason.h"
#include "sys/console.h"
#include "sys/process.h"

namespace kildekort {
namespace {

constexpr std::string_view program = "kildekort: ";

// The place of a fault raised while no reader reads.
constexpr ReadPlace no_place{};

const ReadPlace &place_read() {
  const RunRegistry *registry = installed_run_registry();
  return registry != nullptr && registry->reading != nullptr
             ? *registry->reading
             : no_place;
}

// The data file's name as shown, marked: it came from outside.
FaultText file_name() {
  const RunRegistry *registry = installed_run_registry();
  return FaultText::from_file(registry != nullptr ? registry->data_file
                                                  : std::string{});
}

FaultText where(const ReadPlace &p) {
  FaultText text = "fejl i " + file_name();
  if (p.line > 0) {
    text += ", linje " + std::to_string(p.line);
  }
  return text;
}

std::string source_part(const ReadPlace &p) {
  return p.in_block() ? " (kilde " + std::to_string(p.source) + ")" : "";
}

// The end of the file where the reading needed one more record.
std::string end_of_file_reason(const ReadPlace &p) {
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

// The system's own reason for a failed call, from the code that travels
// with the message; empty when the message has none.
std::string reason_of(std::initializer_list<diag::Insert> inserts) {
  for (const diag::Insert &insert : inserts) {
    const auto code = static_cast<int>(insert.value);
    if (insert.kind == diag::Insert::Kind::system_error) {
      return kildekort::system_reason(code);
    }
    if (insert.kind == diag::Insert::Kind::library_error) {
      return library_reason(code);
    }
  }
  return {};
}

// A failure of the record input while a value was taken: the end of the
// file within a delimited value, or a read that failed, in the system's
// words; placed by the cursor.
[[noreturn]] void report_taking(diag::MessageId id,
                                std::initializer_list<diag::Insert> inserts,
                                const ReadPlace &place) {
  if (id == diag::MessageId::end_of_file) {
    end_with_data_fault(
        {"et citationstegn lukkes ikke, f\xC3\xB8r filen slutter"}, place);
  }
  const rio::ValueScan &scan = *place.taking;
  const std::string reason = reason_of(inserts);
  end_with_data_fault(
      {"en v\xC3\xA6rdi kan ikke l\xC3\xA6ses" +
           (reason.empty()
                ? " (fejl nr. " + std::to_string(static_cast<int>(id)) + ")"
                : ": " + reason),
       scan.record_offset + scan.cursor + 1},
      place);
}

// The handler of the record input's diagnostics.
[[noreturn]] void report(diag::MessageId id, int,
                         std::initializer_list<diag::Insert> inserts,
                         const diag::Echo *) {
  const ReadPlace &place = place_read();
  if (place.taking != nullptr) {
    report_taking(id, inserts, place);
  }
  switch (id) {
  case diag::MessageId::end_of_file:
    run_fault("fejl i " + file_name() + source_part(place) + ": " +
              end_of_file_reason(place));
  case diag::MessageId::status_mismatch:
    run_fault("datafilen findes ikke: " + file_name());
  case diag::MessageId::invalid_file_name:
    run_fault("datafilens navn er ugyldigt: " + file_name());
  case diag::MessageId::directory:
    run_fault("datafilen er en mappe: " + file_name());
  case diag::MessageId::io_error: {
    FaultText text = "datafilen kan ikke l\xC3\xA6ses: " + file_name();
    if (const std::string reason = reason_of(inserts); !reason.empty()) {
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

// Removes the temporary of an output being written; safe in a signal
// handler.
void remove_temporary() {
  if (RunRegistry *registry = installed_run_registry()) {
    registry->temporary.remove();
  }
}

void write_error_text(std::string_view text) {
  sys::write_stream(sys::StdStream::error, text.data(), text.size());
}

// Out of memory: the temporary removed, one line written without
// allocating, and status 1.
void out_of_memory() {
  std::set_new_handler(nullptr);
  remove_temporary();
  const RunRegistry *registry = installed_run_registry();
  if (registry == nullptr || registry->writing.empty()) {
    write_error_text("kildekort: der er ikke hukommelse nok til datafilen\n");
  } else {
    // The output's name came from outside.
    const sys::OutsideSpan name[] = {{0, registry->writing.size()}};
    write_error_text("kildekort: der er ikke hukommelse nok til at skrive ");
    sys::write_marked_stream(sys::StdStream::error, {registry->writing, name});
    write_error_text("\n");
  }
  end_run(status_data_fault);
}

} // namespace

void write_error(const FaultText &text) {
  flush_output();
  sys::write_marked_stream(sys::StdStream::error, text.marked());
}

void command_line_fault(std::string_view reason) {
  // The reason quotes the arguments the user gave.
  write_error(std::string{program} + FaultText::from_file(std::string{reason}) +
              "\nBrug: kildekort [valg] FIL.kld  (kildekort --help viser "
              "valgene)\n");
  end_run(status_command_line_fault);
}

void output_name_fault(std::string_view reason) {
  write_error(FaultText::from_file(std::string{program} + std::string{reason}) +
              "\n");
  end_run(status_command_line_fault);
}

void end_with_data_fault(const DataFault &fault, const ReadPlace &place) {
  FaultText text = std::string{program} + where(place);
  if (fault.column > 0) {
    text += ", kolonne " + std::to_string(fault.column);
  }
  text += source_part(place) + ": " + fault.reason + "\n";
  write_error(text);
  end_run(status_data_fault);
}

void run_fault(const FaultText &text) {
  write_error(std::string{program} + text + "\n");
  end_run(status_data_fault);
}

void install_fault_handler() { diag::install_diagnostic_handler(report); }

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }

void install_stop_handler() { sys::install_stop_handler(remove_temporary); }

} // namespace kildekort
