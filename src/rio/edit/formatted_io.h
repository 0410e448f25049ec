// Formatted statements: records written or read under the control of a
// format, one call to begin and one call per list item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rio/edit/format.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"

namespace rio {

// A value a formatted write transfers.
struct ListItem {
  enum class Type { real, character };
  Type type;
  std::size_t length; // 4 for a real; the declared length of a character item
  const void *address;
  bool last; // the last item of the statement
};

// The state of the formatted statement in progress; a write builds its
// record in the scratch the unit lends it.
struct FormattedStatement : Statement {
  Direction direction{Direction::output};
  const EncodedFormat *format{nullptr};
  std::size_t scan{1}; // position of the next item in the format
  FormatItem data_item{FormatCode::close}; // the A or F item waiting
  int pending_tab{0};      // target column of a T item, 0 when none
  std::size_t position{0}; // record position (0-based column)
};

// begin_formatted for every statement but a read without a list whose
// format only positions (which begin_formatted takes itself).
FormattedStatement begin_formatted_in_general(std::int32_t unit,
                                              Direction direction,
                                              const EncodedFormat &format,
                                              bool has_list, int line);

// Begins the statement: opens its first record and processes every item up
// to the first data item; a statement without a list ends here.
inline FormattedStatement begin_formatted(std::int32_t unit,
                                          Direction direction,
                                          const EncodedFormat &format,
                                          bool has_list, int line) {
  if (direction == Direction::input && !has_list && format.tabs_only) {
    // Positioning alone moves nothing: the record is dropped at once.
    Statement s = begin_read(unit, line);
    fetch_record(s);
    finish_record(s);
    return FormattedStatement{s};
  }
  return begin_formatted_in_general(unit, direction, format, has_list, line);
}

// Edits one list item with the waiting data item, then scans on; the last
// item ends the statement.
void transfer_item(FormattedStatement &statement, const ListItem &item);

} // namespace rio
