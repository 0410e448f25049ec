// Converting scanned values that are not in their plain spellings: by the
// scanners and the full conversion.
#include "rio/list/value_conversion.h"

#include "rio/number/exact_real.h"
#include "rio/number/integer_input.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"

namespace rio {
namespace {

// The fault of a character that does not belong to the value, index bytes
// from its start (perhaps beyond the kept front of a joined value).
ReadFault invalid_character(const ScannedValue &value, std::uint64_t index,
                            char character) {
  // Cleared explicitly because ReadFault has no initialisers: in_count and counted must start
  // false. after_count sets them itself when the value is a repeat count.
  ReadFault fault{};
  fault.kind = ReadFaultKind::invalid_character;
  fault.character = character;
  // The index counts from the value and the fault from the record: in "12x" at column 7 the x has
  // index 2, so the fault stands at 9.
  fault.at = value.column + index;
  return fault;
}

ReadFault out_of_range(const ScannedValue &value, ReadFaultKind kind) {
  ReadFault fault{};
  fault.kind = kind;
  fault.at = value.column;
  return fault;
}

} // namespace

IntegerConversion integer_value_fully(const ScannedValue &value) {
  // A joined value's text may be only its kept front, so its own scanner gives the result;
  // converting the text could drop later digits unnoticed.
  const IntegerResult result =
      value.joined != nullptr
          ? value.joined->integer()
          : convert_integer(value.text.data(), value.text.size());
  IntegerConversion conversion;
  // Stored even when a fault follows, so a caller must look at the fault's kind before it uses the
  // value, as after_count does.
  conversion.value = result.value;
  if (result.error == IntegerError::invalid_character) {
    conversion.fault =
        invalid_character(value, result.error_index, result.error_character);
  } else if (result.error == IntegerError::out_of_range) {
    conversion.fault = out_of_range(value, ReadFaultKind::integer_out_of_range);
  }
  return conversion;
}

RealConversion real_bits_fully(const ScannedValue &value) {
  const RealScan real = value.joined != nullptr
                            ? value.joined->real()
                            : scan_real(value.text.data(), value.text.size());
  RealConversion conversion;
  if (real.error == RealScanError::invalid_character) {
    conversion.fault =
        invalid_character(value, real.error_index, real.error_character);
    return conversion;
  }
  // A scan error other than an invalid character counts as out of range with no conversion tried.
  // convert_real can report the same outcome for a number that scanned well, so both ways meet in
  // the one check below.
  const RealResult result = real.error == RealScanError::none
                                ? convert_real(real)
                                : RealResult{0, RealOutcome::out_of_range};
  conversion.bits = result.bits;
  if (result.outcome == RealOutcome::out_of_range) {
    conversion.fault = out_of_range(value, ReadFaultKind::real_out_of_range);
  }
  return conversion;
}

std::optional<double> exact_real_value(const ScannedValue &value) {
  // Only a value longer than its kept front is refused; one that just fills it has all its bytes
  // there and is converted. A value that was not joined is whole in text, whatever its length.
  if (value.joined != nullptr &&
      value.joined->length() > value.joined->kept().size()) {
    return std::nullopt;
  }
  const std::string_view text =
      value.joined != nullptr ? value.joined->kept() : value.text;
  return exact_real(text.data(), text.size());
}

} // namespace rio
