// Fields of comma-separated values.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends UTF-8 text as a quoted field: a quote doubled, a control
// character other than TAB (C0, DEL, U+0080 to U+009F) as U+FFFD, so that
// no reader takes it for a row's end; every other character as it stands.
//   "a\"b" -> "\"a\"\"b\""    "a\nb" -> "\"a" U+FFFD "b\""
void append_csv_quoted(std::string &out, std::string_view utf8);

// Appends a finite number in its shortest form (number_text.h); nothing
// for one that is not, as for no value: a reader's Real column has no
// infinity.
void append_csv_number(std::string &out, float value);
void append_csv_number(std::string &out, double value);

} // namespace kildekort
