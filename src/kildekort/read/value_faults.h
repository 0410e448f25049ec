// The faults of the data file's values, worded by kildekort from what the
// take and the conversion give.
#pragma once

#include <string_view>

#include "kildekort/read/data_fault.h"
#include "rio/list/read_fault.h"
#include "rio/list/value_scanner.h"

namespace kildekort {

// The fault of a value taken for an item of the kind (what: the item's name,
// for a value a repeat count hands on) on the record at line, with the
// fault's column:
//   "tegnet 'x' hører ikke til et tal" (kolonne of the x)
//   "et ugyldigt gentagelsestal (r*)" (kolonne of the count)
//   "et navn gentages som x" (kolonne of the name handed on)
DataFault value_fault(const rio::ScannedValue &value,
                      const rio::ReadFault &fault, rio::ItemKind kind,
                      std::string_view what, std::uint64_t line);

} // namespace kildekort
