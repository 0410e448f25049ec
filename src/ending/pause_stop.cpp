// The pause and the stop.
#include "ending/pause_stop.h"

#include <string>
#include <string_view>

#include "ending/process_status.h"
#include "rio/edit/formatted_io.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"
#include "sys/process.h"

namespace ending {
namespace {

constexpr std::string_view pause_text = "\nPress Enter to Continue.";

// A read of one record from the console with no items.
constexpr rio::EncodedFormat skip_one_record = rio::encode_format({});

} // namespace

void pause_program(int line) {
  // Writing the pause text reports nothing: a failing error unit is met by
  // writing to the console device instead, and then there is no wait.
  if (!rio::write_error_record(pause_text)) {
    std::string text_and_line_end{pause_text};
    text_and_line_end += '\n';
    sys::write_console_device(text_and_line_end.data(),
                              text_and_line_end.size());
    rio::write_error_record(pause_text);
    return;
  }
  if (sys::is_terminal(sys::StdStream::error) &&
      sys::is_terminal(sys::StdStream::input)) {
    rio::begin_formatted(rio::console_input_unit, rio::Direction::input,
                         skip_one_record, false, line);
  }
}

void stop_program(int line) {
  rio::close_all_units(line);
  sys::exit_process(exit_status());
}

} // namespace ending
