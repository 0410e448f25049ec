// What the handlers that end a run must reach, in one registry: the data
// file's name as the faults show it, the reader's place while it reads, and
// the output being written with its temporary.
// The run owns its registry and installs it before anything can fail; the
// handlers find it here, and nothing else lives between them and the run.
#pragma once

#include <string>

#include "kildekort/files/temporary_file.h"
#include "kildekort/read/read_place.h"

namespace kildekort {

struct RunRegistry {
  std::string data_file; // as shown (UTF-8), once the command line is read
  const ReadPlace *reading{nullptr}; // the reader's place while it reads
  // The output being written, as shown (UTF-8; empty while none is), set
  // before its temporary is made, so that the out-of-memory handler names it
  // without allocating; and the temporary, which every end of the run
  // removes while it exists.
  std::string writing;
  TemporaryFile temporary;
};

// The reader's place in the registry while one lives.
class PlaceInRegistry {
public:
  PlaceInRegistry(RunRegistry &registry, const ReadPlace &place)
      : registry_(registry) {
    registry_.reading = &place;
  }
  ~PlaceInRegistry() { registry_.reading = nullptr; }
  PlaceInRegistry(const PlaceInRegistry &) = delete;
  PlaceInRegistry &operator=(const PlaceInRegistry &) = delete;

private:
  RunRegistry &registry_;
};

// Makes registry the one the handlers reach (null: none); the caller keeps
// it alive while it is installed.
void install_run_registry(RunRegistry *registry);

// The registry installed, or null.
RunRegistry *installed_run_registry();

} // namespace kildekort
