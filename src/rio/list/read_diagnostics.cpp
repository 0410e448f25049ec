// The diagnostics of a free-format read.
#include "rio/list/read_diagnostics.h"

#include "rio/unit/unit.h"

namespace rio {

void report_with_record(const ValueScan &scan, diag::MessageId id) {
  diag::Echo echo{
      {scan.piece.data, scan.piece.length}, 0, diag::Echo::Lines::record};
  diag::report_diagnostic(id, scan.line,
                          {diag::Insert::unit(scan.unit->number)}, &echo);
}

void report_plain(const ValueScan &scan, diag::MessageId id) {
  diag::report_diagnostic(id, scan.line,
                          {diag::Insert::unit(scan.unit->number)});
}

void report_invalid_character(const ValueScan &scan, const ScannedValue &value,
                              std::uint64_t index, char character) {
  diag::Echo echo{value.record, value.offset + index,
                  diag::Echo::Lines::position_record_marker};
  diag::report_diagnostic(diag::MessageId::invalid_decimal_character, scan.line,
                          {diag::Insert::of_text({&character, 1}),
                           diag::Insert::unit(scan.unit->number)},
                          &echo);
}

void report_out_of_range(const ValueScan &scan, diag::MessageId id,
                         std::string_view text) {
  diag::report_diagnostic(
      id, scan.line,
      {diag::Insert::of_text(text), diag::Insert::unit(scan.unit->number)});
}

} // namespace rio
