// The exit status of the process and the latch of the diagnostic being
// reported.
#include "ending/process_status.h"

namespace ending {
namespace {
int status = 0;
bool reporting = false; // a diagnostic is being reported
} // namespace

int exit_status() { return status; }

void raise_exit_status(int level) {
  if (level > status) {
    status = level;
  }
}

bool begin_reporting() {
  if (reporting) {
    return false;
  }
  reporting = true;
  return true;
}

void reset_process_status() {
  status = 0;
  reporting = false;
}

} // namespace ending
