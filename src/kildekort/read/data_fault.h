// A fault of the data file's layout or values as a value: why, and at which
// column of the record being read. The reader hands it, with its place, to
// the handler its caller gives it, which ends the run.
#pragma once

#include <cstdint>

#include "kildekort/read/read_place.h"
#include "kildekort/text/fault_text.h"

namespace kildekort {

struct DataFault {
  FaultText reason;        // Danish, UTF-8, what came from the file marked
  std::uint64_t column{0}; // from 1; 0 when the fault names none
};

// Ends the run with the fault at the place; it does not return.
using DataFaultHandler = void (*)(const DataFault &fault,
                                  const ReadPlace &place);

} // namespace kildekort
