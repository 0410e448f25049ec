// kildekort's standard output: its table, its help and what it says it
// wrote.
#pragma once

#include <string_view>

#include "kildekort/text/fault_text.h"

namespace kildekort {

// Writes UTF-8 text on standard output. A write that fails ends the run
// with status 1: quietly when the reader has gone (a closed pipe), else with
// a line on standard error saying so.
void write_output(std::string_view text);

// The same for text that quotes what came from outside (a name the user
// gave): on a person's screen its control bytes are shown as symbols.
void write_marked_output(const FaultText &text);

// Writes out what standard output holds; a failure ends the run as one of
// write_output does.
void flush_output();

} // namespace kildekort
