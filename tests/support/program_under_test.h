// The built program that an end-to-end test runs, named on the test's
// command line as --binary PROGRAM.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace test_files {

// The absolute path given after --binary, or an empty string.
inline std::string binary_option(int argc, char **argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string{argv[i]} == "--binary") {
      return std::filesystem::absolute(argv[i + 1]).string();
    }
  }
  return {};
}

// In a forked child: runs the program in the directory work with standard
// input from work/in, standard output to out (a descriptor) and standard
// error to work/err. Never returns.
[[noreturn]] inline void exec_program(const std::string &binary,
                                      const std::filesystem::path &work,
                                      int out) {
  int in = open((work / "in").c_str(), O_RDONLY);
  int err = open((work / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
      dup2(err, 2) < 0 || chdir(work.c_str()) != 0) {
    _exit(125);
  }
  char *const argv[] = {const_cast<char *>(binary.c_str()), nullptr};
  execv(binary.c_str(), argv);
  _exit(127);
}

} // namespace test_files
