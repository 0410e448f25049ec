// The exit status of the process.
#include "diag/process_status.h"

namespace diag {
namespace {
int status = 0;
} // namespace

int exit_status() { return status; }

void raise_exit_status(int level) {
  if (level > status) {
    status = level;
  }
}

} // namespace diag
