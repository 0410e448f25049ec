// Which file an output's name denotes: decided by one function for the
// same-file rule and for the writer, for every output and for the files
// beside the CSV alike.
#pragma once

#include <string>

#include "sys/file.h"

namespace kildekort {

struct OutputTarget {
  // What the name denotes, after following links (sys::identify_file).
  sys::FileIdentity identity;
  // An existing device or pipe (/dev/null, /dev/stdout, NUL): written
  // straight, never replaced, and free to be named for several outputs.
  bool stream{false};
  bool directory{false}; // an existing folder, which is no output
  // Where a file is written: the name once its links are followed
  // (sys::final_name), and the temporary beside it that is written whole
  // first.
  std::string final_name;
  std::string temporary;
};

// The target of an output named name.
//   "kort.svg" (new) -> identity missing in ".", final "kort.svg",
//                       temporary "kort.svg.lock"
//   a link "k.svg" to "ud/kort.svg" -> final "ud/kort.svg",
//                                      temporary "ud/kort.svg.lock"
//   "/dev/null" -> stream
OutputTarget output_target(const std::string &name);

} // namespace kildekort
