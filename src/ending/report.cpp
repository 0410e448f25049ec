// The full report of a diagnostic: the message, its echo lines and the
// location line on the error unit, then the closing of all units and the
// exit.
#include "ending/report.h"

#include <string>

#include "diag/message_text.h"
#include "ending/process_status.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "sys/marked_text.h"
#include "sys/process.h"

namespace ending {

using diag::Control;
using diag::Echo;
using diag::Insert;
using diag::MessageId;

void report_fully(MessageId id, int line, std::initializer_list<Insert> inserts,
                  const Echo *echo) {
  // Subtle: closing the units at the end may fail in turn; the first
  // diagnostic is the one that counts, so a second one only ends the process.
  if (!begin_reporting()) {
    sys::exit_process(exit_status());
  }

  Control control = diag::control_of(id);
  raise_exit_status(control.level);
  bool printed =
      control.level >= diag::level_w &&
      ((control.flags & diag::flag_always) != 0 || control.print_limit >= 1);
  if (printed) {
    const diag::MarkedBody body = diag::compose_marked_body(id, inserts);
    rio::write_error_record(body.marked());
    if ((control.flags & diag::flag_echo) != 0 && echo != nullptr) {
      bool marked = echo->lines == Echo::Lines::position_record_marker;
      if (marked) {
        rio::write_error_record(diag::position_line(echo->offset));
      }
      // The record is what was read, all of it.
      const sys::OutsideSpan whole{0, echo->record.size()};
      rio::write_error_record(sys::MarkedText{echo->record, {&whole, 1}});
      // Subtle: a value too long to be kept whole is shown by its front; a
      // character beyond it has nothing to point at.
      if (marked && echo->offset < echo->record.size()) {
        std::string marker(static_cast<std::size_t>(echo->offset), ' ');
        marker += '?';
        rio::write_error_record(marker);
      }
    }
    if ((control.flags & diag::flag_location) != 0) {
      rio::write_error_record(diag::location_line(line));
    }
  }
  rio::close_all_units(line);
  sys::exit_process(exit_status());
}

void install_full_report() { diag::install_diagnostic_handler(report_fully); }

} // namespace ending
