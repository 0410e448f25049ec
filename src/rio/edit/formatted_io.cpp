// Formatted statements: the scan of the format, the literal, slash, T, A
// and F items, and the records they make or consume.
#include "rio/edit/formatted_io.h"

#include <cstring>

#include "rio/edit/edit_output.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"

namespace rio {
namespace {

// The record position where the next field goes; a pending tab moves it.
std::size_t place(FormattedStatement &s, std::size_t width) {
  std::string &record = s.unit->scratch.record;
  if (s.pending_tab != 0) {
    s.position =
        s.pending_tab > 1 ? static_cast<std::size_t>(s.pending_tab - 1) : 0;
    s.pending_tab = 0;
  }
  std::size_t at = s.position;
  if (record.size() < at + width) {
    record.resize(at + width, ' ');
  }
  s.position = at + width;
  return at;
}

void begin_record(FormattedStatement &s) {
  s.unit->scratch.record.clear();
  s.position = 0;
}

// Processes literal, slash and T items up to a data item or the end.
void scan_format(FormattedStatement &s) {
  for (;;) {
    FormatItem item = next_format_item(*s.format, s.scan);
    switch (item.code) {
    case FormatCode::literal: {
      std::size_t at = place(s, item.text.size());
      s.unit->scratch.record.replace(at, item.text.size(), item.text);
      break;
    }
    case FormatCode::slash:
      s.pending_tab = 0;
      if (s.direction == Direction::output) {
        const std::string &record = s.unit->scratch.record;
        put_record(s, record.data(), record.size(), false);
        begin_record(s);
      } else {
        finish_record(s);
        fetch_record(s);
      }
      break;
    case FormatCode::tab:
      s.pending_tab = item.width;
      break;
    default:
      // A data item, or the closing parenthesis: the scan stops here.
      s.data_item = item;
      return;
    }
  }
}

void end_statement(FormattedStatement &s) {
  if (s.direction == Direction::output) {
    const std::string &record = s.unit->scratch.record;
    put_record(s, record.data(), record.size(), true);
  } else {
    finish_record(s);
  }
}

} // namespace

FormattedStatement begin_formatted_in_general(std::int32_t unit_number,
                                              Direction direction,
                                              const EncodedFormat &format,
                                              bool has_list, int line) {
  FormattedStatement s{direction == Direction::input
                           ? begin_read(unit_number, line)
                           : begin_transfer(unit_number, direction, line)};
  s.direction = direction;
  s.format = &format;
  if (direction == Direction::input) {
    fetch_record(s);
  } else {
    begin_record(s);
  }
  scan_format(s);
  if (!has_list) {
    end_statement(s);
  }
  return s;
}

void transfer_item(FormattedStatement &s, const ListItem &item) {
  const FormatItem &edit = s.data_item;
  std::size_t at = place(s, static_cast<std::size_t>(edit.width));
  char *field = s.unit->scratch.record.data() + at;
  if (edit.code == FormatCode::f_edit) {
    float value;
    std::memcpy(&value, item.address, sizeof value);
    edit_f(field, edit.width, edit.digits, value);
  } else {
    edit_a(field, edit.width, static_cast<const char *>(item.address),
           item.length);
  }
  scan_format(s);
  if (item.last) {
    end_statement(s);
  }
}

} // namespace rio
