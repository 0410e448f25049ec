// The faults of the data file's values, worded by kildekort from what the
// take and the conversion give.
#pragma once

#include <string_view>

#include "rio/list/read_fault.h"
#include "rio/list/value_scanner.h"

namespace kildekort {

// Ends the run with the fault of a value taken for an item of the kind
// (what: the item's name in a fault, for a value a repeat count hands on),
// at the reading's place and the fault's column:
//   "tegnet 'x' hører ikke til et tal" (kolonne of the x)
//   "et ugyldigt gentagelsestal (r*)" (kolonne of the count)
//   "et navn gentages som x" (kolonne of the name handed on)
[[noreturn]] void value_fault(const rio::ScannedValue &value,
                              const rio::ReadFault &fault, rio::ItemKind kind,
                              std::string_view what);

} // namespace kildekort
