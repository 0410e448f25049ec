// The built program that an end-to-end test runs, named on the test's
// command line as --binary PROGRAM.
#pragma once

#include <filesystem>
#include <string>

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

} // namespace test_files
