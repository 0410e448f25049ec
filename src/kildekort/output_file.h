// Writing a text file that a writer produces in chunks.
#pragma once

#include <functional>
#include <string>

#include "kildekort/text_sink.h"

namespace kildekort {

// Creates or replaces the file name with what write puts into its sink,
// handed on in chunks. On failure returns the system's text of the error.
struct FileOutcome {
  bool ok{true};
  std::string error_text; // when not ok
};

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write);

} // namespace kildekort
