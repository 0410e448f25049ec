// Converting scanned values that are not in their plain spellings: by the
// scanners and the full conversion.
#include "rio/list/value_conversion.h"

#include "diag/diagnostic.h"
#include "rio/list/read_diagnostics.h"
#include "rio/number/integer_input.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"

namespace rio {

std::int32_t integer_value_fully(const ValueScan &scan,
                                 const ScannedValue &value) {
  // A joined value's scanner was fed every piece as it arrived, while its kept text may be only
  // the front. Converting that text here could lose digits, so the scanner's own result is taken.
  const IntegerResult result =
      value.joined != nullptr
          ? value.joined->integer()
          : convert_integer(value.text.data(), value.text.size());
  // The reports do not return, so the value below is reached only when no error was found.
  if (result.error == IntegerError::invalid_character) {
    report_invalid_character(scan, value, result.error_index,
                             result.error_character);
  }
  if (result.error == IntegerError::out_of_range) {
    report_out_of_range(scan, diag::MessageId::integer_out_of_range,
                        value.text);
  }
  return result.value;
}

std::uint32_t real_bits_fully(const ValueScan &scan,
                              const ScannedValue &value) {
  // As for integers, a joined value supplies the scan it built up piece by piece; other text is
  // scanned now.
  const RealScan real = value.joined != nullptr
                            ? value.joined->real()
                            : scan_real(value.text.data(), value.text.size());
  if (real.error == RealScanError::invalid_character) {
    report_invalid_character(scan, value, real.error_index,
                             real.error_character);
  }
  // This error is settled by the scan alone, before any conversion is tried.
  if (real.error == RealScanError::exponent_too_large) {
    report_out_of_range(scan, diag::MessageId::real_out_of_range, value.text);
  }
  const RealResult result = convert_real(real);
  // A number that scans without error can still prove out of range once converted, and it then
  // gets the same message as an excessive exponent.
  if (result.outcome == RealOutcome::out_of_range) {
    report_out_of_range(scan, diag::MessageId::real_out_of_range, value.text);
  }
  // The caller copies these bits straight into the item's four bytes, with no floating-point value
  // in between.
  return result.bits;
}

} // namespace rio
