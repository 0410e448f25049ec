// The process-wide set-up before the main procedure.
#include "app/start_program.h"

#include "app/main_procedure.h"
#include "ending/report.h"
#include "sys/console.h"
#include "sys/process.h"

namespace app {

void start_program(Variables &v) {
  sys::set_signal_dispositions();
  sys::prepare_standard_streams();
  sys::set_floating_point_environment();
  sys::request_keep_awake();
  ending::install_full_report();
  fill_undefined(v);
  main_procedure(v);
}

} // namespace app
