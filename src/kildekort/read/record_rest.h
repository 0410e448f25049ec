// The values left on a record after the items a statement took, counted for
// the layout warnings and never read: a value there that the centroid
// program never reads (it discards the rest of the record) is no fault, and
// the count never goes on into the next record.
#pragma once

#include <cstdint>
#include <string_view>

#include "rio/list/value_take.h"

namespace kildekort {

// The values of the text as a character item takes them, one after another:
// a blank or a TAB separates, a comma after a value separates and one more
// is a null value, a slash ends them; 'a b' and "a b" are one value (a
// doubled delimiter is one of its characters), and one that does not close
// reaches the text's end; r*v and r* count r. A count that no value could
// have (0, or one beyond what an integer holds) counts as one value.
//   " 120 'gammel skorsten" -> 2
//   ",,3*7 a/b" -> 5 (a null value, three sevens, a)
std::uint64_t count_values(std::string_view text);

// The values left on the current record of the read, from its cursor to the
// record's end (count_values), the record's later pieces included; the
// statement is then at the record's end.
std::uint64_t count_rest_of_record(rio::FreeRead &read);

} // namespace kildekort
