// The diagnostics a free-format read raises, with the record echo each
// message takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "diag/diagnostic.h"
#include "rio/list/value_scanner.h"

namespace rio {

// A message followed by the current piece of the record.
[[noreturn]] void report_with_record(const ValueScan &scan, diag::MessageId id);

// A message with no echo.
[[noreturn]] void report_plain(const ValueScan &scan, diag::MessageId id);

// An invalid character of a number: its position in the value, which may
// lie beyond the kept front of a joined value, so the character comes with
// it.
[[noreturn]] void report_invalid_character(const ValueScan &scan,
                                           const ScannedValue &value,
                                           std::uint64_t index, char character);

// A number out of range, quoting the value's text.
[[noreturn]] void report_out_of_range(const ValueScan &scan, diag::MessageId id,
                                      std::string_view text);

} // namespace rio
