// Which file an output's name denotes: decided by one function for the
// same-file rule and for the writer, for every output, its temporary and the
// files beside the CSV alike.
#pragma once

#include <cstdint>
#include <string>

#include "sys/file.h"

namespace kildekort {

struct OutputTarget {
  // What the name denotes, after following links (sys::identify_file).
  sys::FileIdentity identity;
  // An existing device or pipe (/dev/null, /dev/stdout, NUL): written
  // straight, never replaced.
  bool stream{false};
  bool pipe{false};      // of the streams, a pipe
  bool directory{false}; // an existing folder, which is no output
  // An existing file that refuses writing: no owner's write bit (POSIX), the
  // read-only attribute (Windows), whoever runs the program.
  bool read_only{false};
  // Where a file is written: the name once its links are followed
  // (sys::final_name).
  std::string final_name;
};

// The target of an output named name.
//   "kort.svg" (new) -> identity missing in ".", final "kort.svg"
//   a link "k.svg" to "ud/kort.svg" -> final "ud/kort.svg"
//   "/dev/null" -> stream
OutputTarget output_target(const std::string &name);

// The longest last part of a name the file systems take (bytes on POSIX
// systems; Windows counts UTF-16 units, of which a byte gives at most one).
inline constexpr std::size_t longest_name_part = 255;

// The name of the temporary a file target is written into first: beside it,
// so that it can take the target's place in one step, and named by the
// process and the attempt, so that it is created anew by every run. Where
// that name's last part would be longer than longest_name_part, the
// target's is cut short before it (on a UTF-8 character's boundary).
//   final "ud/kort.svg", process 4711, attempt 0 -> "ud/kort.svg.4711-0.tmp"
std::string temporary_name(const OutputTarget &target, std::uint64_t process,
                           int attempt);

} // namespace kildekort
