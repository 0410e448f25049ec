// The process entry point: the standard streams, the floating-point
// environment, the keep-awake request and the undefined pattern, then the
// main procedure.
#include "app/main_procedure.h"
#include "app/variables.h"
#include "sys/console.h"
#include "sys/process.h"

namespace {
app::Variables variables;
} // namespace

int main() {
  sys::prepare_standard_streams();
  sys::set_floating_point_environment();
  sys::request_keep_awake();
  app::fill_undefined(variables);
  app::main_procedure(variables);
}
