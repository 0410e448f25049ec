// Writing a text file that a writer produces in chunks, so that the file a
// name denotes is either the old one, untouched, or the new one, whole.
#pragma once

#include <functional>
#include <string>

#include "kildekort/text/text_sink.h"

namespace kildekort {

// Writes what write puts into its sink, handed on in chunks, as the file
// name: first whole into "<name>.lock" beside it (created exclusively, every
// write and the close checked), then put in the place of the file in one
// step. On any failure the lock file is removed and the old file stays as
// it was; the outcome gives the system's text of the error. A name that
// leads through a symbolic link is written where the link points, the link
// kept. A device or a pipe (/dev/null, NUL) is written straight.
struct FileOutcome {
  bool ok{true};
  std::string error_text; // when not ok
};

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write);

} // namespace kildekort
