// Writing a text file that a writer produces in chunks, so that the file a
// name denotes is either the old one, untouched, or the new one, whole.
#pragma once

#include <functional>
#include <string>

#include "kildekort/files/temporary_file.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// Writes what write puts into its sink, handed on in chunks, as the file
// name. A file is written whole first into a temporary beside it, created
// exclusively under a name no other file has (temporary_name), every write
// checked, given the old file's mode (sys::FileMode), written to the disk
// and closed; then it takes the place of the file in one step, and the
// folder is written to the disk. The temporary is kept in the slot given
// while it exists, so that whatever ends the run can remove it; on any
// failure it is removed and the old file stays as it was, and the outcome
// gives the reason. A name that leads through a symbolic link is written
// where the link points, the link kept. A device or a pipe (/dev/null, NUL)
// is written straight.
struct FileOutcome {
  bool ok{true};
  std::string error_text; // when not ok
};

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write,
                            TemporaryFile &temporary);

} // namespace kildekort
