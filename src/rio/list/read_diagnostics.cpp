// The diagnostics of a free-format read.
#include "rio/list/read_diagnostics.h"

#include <cstdint>
#include <string_view>

#include "diag/diagnostic.h"
#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {
namespace {

// A message followed by the current piece of the record.
[[noreturn]] void report_with_record(const ValueScan &scan,
                                     diag::MessageId id) {
  diag::Echo echo{
      {scan.piece.data, scan.piece.length}, 0, diag::Echo::Lines::record};
  diag::report_diagnostic(id, scan.line,
                          {diag::Insert::unit(scan.unit->number)}, &echo);
}

// A message with no echo.
[[noreturn]] void report_plain(const ValueScan &scan, diag::MessageId id) {
  diag::report_diagnostic(id, scan.line,
                          {diag::Insert::unit(scan.unit->number)});
}

// An invalid character of a number: its position in the value, which may
// lie beyond the kept front of a joined value, so the character comes with
// it.
[[noreturn]] void report_invalid_character(const ValueScan &scan,
                                           const ScannedValue &value,
                                           const ReadFault &fault) {
  // The echo shows the piece that holds the value, or a joined value alone.
  const bool in_piece = value.joined == nullptr;
  const std::string_view record =
      in_piece ? std::string_view{scan.piece.data, scan.piece.length}
               : value.joined->kept();
  const std::uint64_t offset =
      in_piece ? static_cast<std::uint64_t>(value.text.data() - scan.piece.data)
               : 0;
  const char character = fault.character;
  diag::Echo echo{record, offset + (fault.at - value.column),
                  diag::Echo::Lines::position_record_marker};
  diag::report_diagnostic(diag::MessageId::invalid_decimal_character, scan.line,
                          {diag::Insert::of_text({&character, 1}),
                           diag::Insert::unit(scan.unit->number)},
                          &echo);
}

// A number out of range, quoting the value's text.
[[noreturn]] void report_out_of_range(const ValueScan &scan, diag::MessageId id,
                                      std::string_view text) {
  diag::report_diagnostic(
      id, scan.line,
      {diag::Insert::of_text(text), diag::Insert::unit(scan.unit->number)});
}

} // namespace

void raise_read_fault(const ValueScan &scan, const ScannedValue &value,
                      const ReadFault &fault) {
  switch (fault.kind) {
  case ReadFaultKind::delimiter_for_number:
  case ReadFaultKind::character_for_number:
    report_plain(scan, diag::MessageId::character_constant_given);
  case ReadFaultKind::parenthesis_for_number:
    report_with_record(scan, diag::MessageId::invalid_complex_constant);
  case ReadFaultKind::leading_star:
  case ReadFaultKind::count_not_positive:
    report_with_record(scan, diag::MessageId::invalid_repeat_count);
  case ReadFaultKind::invalid_character:
    report_invalid_character(scan, value, fault);
  case ReadFaultKind::integer_out_of_range:
    report_out_of_range(scan, diag::MessageId::integer_out_of_range,
                        value.text);
  case ReadFaultKind::real_out_of_range:
    report_out_of_range(scan, diag::MessageId::real_out_of_range, value.text);
  case ReadFaultKind::number_for_character:
    report_with_record(scan, diag::MessageId::character_constant_expected);
  case ReadFaultKind::none:
    break;
  }
  sys::fail_internal_check("fault.kind != ReadFaultKind::none", __FILE__,
                           __LINE__);
}

} // namespace rio
