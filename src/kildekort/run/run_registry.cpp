// The registry the handlers that end a run reach.
#include "kildekort/run/run_registry.h"

namespace kildekort {
namespace {

// Subtle: the one piece of state shared with the handlers, which the
// runtime and the C++ library call without a context of their own.
RunRegistry *installed = nullptr;

} // namespace

void install_run_registry(RunRegistry *registry) { installed = registry; }

RunRegistry *installed_run_registry() { return installed; }

} // namespace kildekort
