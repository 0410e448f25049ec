// The full report of a diagnostic, as the program makes it: the message, its
// echo lines and the location line on the error unit, then the closing of
// all units and the exit with the highest status raised.
#pragma once

#include <initializer_list>

#include "diag/diagnostic.h"

namespace ending {

// The diagnostic handler of the program (see diag::DiagnosticHandler).
[[noreturn]] void report_fully(diag::MessageId id, int line,
                               std::initializer_list<diag::Insert> inserts,
                               const diag::Echo *echo);

// Makes report_fully the handler of every later diagnostic.
void install_full_report();

} // namespace ending
