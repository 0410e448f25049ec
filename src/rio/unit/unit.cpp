// Connecting a unit to a named file, opening it at the first transfer, and
// disconnecting it.
#include "rio/unit/unit.h"

#include <cstdio>

#include "diag/call_failure.h"
#include "diag/diagnostic.h"
#include "rio/unit/file_name.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"

namespace rio {
namespace {

bool is_blank_field(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

// Room for the question with any unit number.
constexpr std::size_t question_capacity = 64;

// The answer is read in lines of at most this many bytes; a longer line comes
// in parts, each taken as an answer of its own.
constexpr std::size_t answer_capacity = 255;

// The question of a connect without a name, repeated until the console gives
// a usable one.
std::string ask_for_name(std::int32_t number, int line) {
  char question[question_capacity];
  int length = std::snprintf(question, sizeof question,
                             "Please enter file name\n UNIT %d:", number);
  for (;;) {
    write_console_text({question, static_cast<std::size_t>(length)}, line);
    char typed[answer_capacity];
    sys::LineResult got = sys::read_line(typed, sizeof typed);
    if (got.status == sys::LineStatus::end_of_input) {
      diag::report_diagnostic(diag::MessageId::end_of_file, line,
                              {diag::Insert::unit(console_input_unit)});
    }
    if (got.status == sys::LineStatus::error) {
      diag::report_call_failure(diag::FailedCall::fgets, 0, console_input_unit,
                                line);
    }
    std::string_view field{typed, got.length};
    if (!is_blank_field(field) && is_valid_name_field(field)) {
      return std::string{name_of_field(field)};
    }
  }
}

// "old" gives status old, anything else ("unknown") status unknown; case and
// surrounding blanks do not matter.
Status status_of_keyword(std::string_view keyword) {
  std::size_t first = keyword.find_first_not_of(' ');
  std::size_t last = keyword.find_last_not_of(' ');
  if (first == std::string_view::npos) {
    return Status::unknown;
  }
  std::string_view word = keyword.substr(first, last - first + 1);
  bool old = word.size() == 3;
  for (std::size_t k = 0; old && k < 3; ++k) {
    old = (word[k] & ~0x20) == "OLD"[k];
  }
  return old ? Status::old : Status::unknown;
}

void open_named_file(Unit &unit, Direction direction, int line) {
  if (unit.file_status.kind == sys::FileKind::directory &&
      unit.file_status.exists) {
    diag::report_diagnostic(diag::MessageId::directory, line,
                            {diag::Insert::unit(unit.number)});
  }
  const char *name = unit.name.c_str();
  sys::FileStatus now = sys::query_file_status(name);
  sys::Access access = sys::Access::read_write;
  if (now.exists) {
    if (!now.owner_write) {
      access = sys::Access::read;
    } else if (unit.action == Action::read) {
      access = sys::Access::read;
    } else if (now.kind == sys::FileKind::pipe &&
               direction == Direction::input) {
      // Subtle: a pipe held open for writing as well never ends for the
      // program, which is then a writer of it. A pipe first used for reading
      // is opened for reading only; one written keeps read and write
      // access, which opens at once whether a reader is there or not.
      access = sys::Access::read;
    } else if (unit.action == Action::write) {
      access = sys::Access::write;
    }
  }
  sys::OpenResult opened = sys::open_file(name, access);
  if (opened.error && unit.action == Action::read_write) {
    opened = sys::open_file(name, sys::Access::read);
    if (opened.error) {
      opened = sys::open_file(name, sys::Access::write);
    }
  }
  if (opened.error) {
    diag::report_call_failure(diag::FailedCall::create_file, opened.error.code,
                              unit.number, line);
  }
  unit.handle = opened.handle;
  unit.file_status.kind = sys::file_kind(unit.handle);
  unit.buffer = TransferBuffer{};
  unit.buffer.data = allocate_transfer_buffer();
  unit.end_of_data.reset();
  unit.open = true;
}

void open_standard_stream(Unit &unit, int line) {
  unit.open = true;
  if (unit.standard == StandardStream::output &&
      sys::is_terminal(sys::StdStream::output) &&
      !sys::set_unbuffered(sys::StdStream::output)) {
    diag::report_call_failure(diag::FailedCall::fwrite, 0, unit.number, line);
  }
}

} // namespace

void connect_unit(std::int32_t number, std::string_view name_field,
                  std::string_view status_keyword, int line) {
  Unit &unit = unit_record(number);
  // Subtle: everything is worked out in locals and put into the record only
  // at the end, so that a failure leaves the record as it was.
  std::string name;
  if (is_blank_field(name_field)) {
    name = ask_for_name(number, line);
  } else {
    if (!is_valid_name_field(name_field)) {
      diag::report_diagnostic(diag::MessageId::invalid_file_name, line,
                              {diag::Insert::unit(number)});
    }
    name = std::string{name_of_field(name_field)};
  }
  Status status = status_of_keyword(status_keyword);
  sys::FileStatus file_status = sys::query_file_status(name.c_str());
  if (status == Status::unknown) {
    status = file_status.exists ? Status::old : Status::new_file;
  }
  if (status == Status::old && !file_status.exists) {
    diag::report_diagnostic(diag::MessageId::status_mismatch, line,
                            {diag::Insert::unit(number)});
  }
  if (!file_status.exists) {
    sys::CreateResult created = sys::create_empty_file(name.c_str());
    if (created.error) {
      diag::report_call_failure(created.failed_at_close
                                    ? diag::FailedCall::close
                                    : diag::FailedCall::open,
                                created.error.code, number, line);
    }
  }
  unit.name = std::move(name);
  unit.action = Action::read_write;
  unit.first_character_control = false;
  unit.file_status = file_status;
  unit.read_from = false;
  unit.written = false;
  ready_for(unit, Direction::input) = false;
  ready_for(unit, Direction::output) = false;
}

void open_for_transfer(Unit &unit, Direction direction, int line) {
  if (!unit.open) {
    if (unit.standard != StandardStream::none) {
      open_standard_stream(unit, line);
    } else {
      open_named_file(unit, direction, line);
    }
  }
  if (!transfer_permitted(unit, direction)) {
    diag::report_permission_denied(unit.number, line);
  }
  ready_for(unit, direction) = true;
}

void disconnect_unit(std::int32_t number, int line) {
  Unit &unit = unit_record(number);
  if (unit.open) {
    if (unit.written) {
      write_out_buffer(unit, line);
      unit.end_of_data = unit.buffer.file_offset;
    }
    if (unit.file_status.kind == sys::FileKind::regular && unit.end_of_data &&
        unit.file_status.owner_write) {
      sys::SizeResult size = sys::file_size(unit.handle);
      if (size.error) {
        diag::report_call_failure(diag::FailedCall::get_file_size,
                                  size.error.code, unit.number, line);
      }
      if (size.size > *unit.end_of_data) {
        sys::SysError cut = sys::truncate_file(unit.handle, *unit.end_of_data);
        if (cut) {
          diag::report_call_failure(diag::FailedCall::set_end_of_file, cut.code,
                                    unit.number, line);
        }
      }
    }
    sys::FileHandle handle = unit.handle;
    unit.handle = {};
    unit.buffer = TransferBuffer{};
    sys::SysError closed = sys::close_file(handle);
    if (closed) {
      unit.open = false;
      ready_for(unit, Direction::input) = false;
      ready_for(unit, Direction::output) = false;
      diag::report_call_failure(diag::FailedCall::close_handle, closed.code,
                                unit.number, line);
    }
  }
  unit.open = false;
  ready_for(unit, Direction::input) = false;
  ready_for(unit, Direction::output) = false;
  unit.name.clear();
}

} // namespace rio
