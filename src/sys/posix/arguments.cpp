// POSIX body: the arguments are the bytes as given.
#include "sys/arguments.h"

namespace sys {

std::vector<std::string> program_arguments(int argc, char **argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.emplace_back(argv[i]);
  }
  return args;
}

void name_files_in_utf8() {}

} // namespace sys
