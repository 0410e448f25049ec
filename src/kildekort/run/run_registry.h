// What the handlers that end a run must reach, in one registry: the data
// file's name as the faults show it, and the reader's place while it reads.
// The run owns its registry and installs it before anything can fail; the
// handlers find it here, and nothing else lives between them and the run.
#pragma once

#include <string>

#include "kildekort/read/read_place.h"

namespace kildekort {

struct RunRegistry {
  std::string data_file; // as shown (UTF-8), once the command line is read
  const ReadPlace *reading{nullptr}; // the reader's place while it reads
};

// Makes registry the one the handlers reach (null: none); the caller keeps
// it alive while it is installed.
void install_run_registry(RunRegistry *registry);

// The registry installed, or null.
RunRegistry *installed_run_registry();

} // namespace kildekort
