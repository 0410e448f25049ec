// The centroid program's diagnostics of a free-format read: each ReadFault
// raised as its numbered message, with the record echo the message takes.
#pragma once

#include "rio/list/read_fault.h"
#include "rio/list/value_scanner.h"

namespace rio {

// Raises the diagnostic of a fault of the value on the scan's current
// piece: a delimiter where a number stands, or a character value handed on
// to a number, 182; a parenthesis 184; a leading asterisk or a count of 0
// or less 185, with the piece; an invalid character 173, its position
// marked in the piece that holds the value (in the value alone when it was
// joined or kept for a repeat count); a number out of range 171 or 176,
// quoting the value; a number handed on to a character item 180, with the
// piece.
[[noreturn]] void raise_read_fault(const ValueScan &scan,
                                   const ScannedValue &value,
                                   const ReadFault &fault);

} // namespace rio
