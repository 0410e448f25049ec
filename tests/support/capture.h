// Capturing exactly the bytes a call writes to standard output or standard
// error, and matching a death test's standard error byte for byte.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "sys/console.h"

namespace pv_test {

inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Runs call() with descriptor fd (1 or 2) redirected to a temporary file and
// returns the bytes that reached the descriptor meanwhile. What the platform
// layer buffers for standard output is written out before the call (so it
// does not count) and after it (so it does).
template <class Call> std::string capture_descriptor(int fd, Call &&call) {
  std::fflush(stdout);
  std::fflush(stderr);
  sys::flush_stream(sys::StdStream::output);
  std::string path =
      (std::filesystem::temp_directory_path() / "pv-capture-XXXXXX").string();
  int file = ::mkstemp(path.data());
  if (file < 0) {
    std::abort();
  }
  ::unlink(path.c_str());
  int saved = ::dup(fd);
  if (saved < 0 || ::dup2(file, fd) < 0) {
    std::abort();
  }
  call();
  sys::flush_stream(sys::StdStream::output);
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved, fd);
  ::close(saved);
  std::string bytes;
  char block[4096];
  ::lseek(file, 0, SEEK_SET);
  for (;;) {
    ssize_t got = ::read(file, block, sizeof block);
    if (got <= 0) {
      break;
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
  ::close(file);
  return bytes;
}

template <class Call> std::string capture_stdout(Call &&call) {
  return capture_descriptor(standard_output, call);
}

template <class Call> std::string capture_stderr(Call &&call) {
  return capture_descriptor(standard_error, call);
}

// An extended regular expression that matches exactly the given bytes and
// nothing more, for the standard error of a death test.
//   exactly("a.b\r\n") -> "^a\.b\r\n$" (CR and LF as themselves)
inline std::string exactly(std::string_view bytes) {
  std::string pattern = "^";
  for (char c : bytes) {
    if (std::string_view{".[]()*+?{}|^$\\"}.find(c) != std::string_view::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  pattern += '$';
  return pattern;
}

} // namespace pv_test
