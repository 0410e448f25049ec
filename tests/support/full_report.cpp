// Linked into every unit test that reports diagnostics: they are reported
// as the program reports them (the full report), installed before any test
// runs, in the test process and in every death test's child.
#include "ending/report.h"

namespace {

const bool full_report_installed = [] {
  ending::install_full_report();
  return true;
}();

} // namespace
