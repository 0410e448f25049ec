// The diagnostics of a free-format read.
#include "rio/list/read_diagnostics.h"

#include "rio/unit/unit.h"

namespace rio {

void report_with_record(const ValueScan &scan, diag::MessageId id) {
  // The position stays 0 because this form shows the record alone, with no marker under a column.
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
  // The echo shows the piece that holds the value, or a joined value alone.
  const bool in_piece = value.joined == nullptr;
  // A joined value was gathered from several pieces, so the current piece need not contain the
  // offending character; its kept text is shown instead.
  const std::string_view record =
      in_piece ? std::string_view{scan.piece.data, scan.piece.length}
               : value.joined->kept();
  // An unjoined value's text points into the current piece, so the pointer difference is its
  // column there. A value starting at column 5 with a bad character at index 2 is marked at
  // position 7.
  const std::size_t offset =
      in_piece ? static_cast<std::size_t>(value.text.data() - scan.piece.data)
               : 0;
  diag::Echo echo{record, offset + index,
                  diag::Echo::Lines::position_record_marker};
  // The insert views the by-value parameter, which lives until this function is left.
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
