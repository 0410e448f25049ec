// Windows body: the wide-character command line, converted to UTF-8.
#include "sys/arguments.h"

#include "syscall.h"
#include "wide_name.h"

#include <shellapi.h>

namespace sys {

std::vector<std::string> program_arguments(int, char **) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR *words =
      PV_SYSCALL(CommandLineToArgvW)(PV_SYSCALL(GetCommandLineW)(), &count);
  // When the split fails, the caller gets an empty list, the same as for no arguments.
  if (words == nullptr) {
    return args;
  }
  for (int i = 1; i < count; ++i) {
    args.push_back(utf8_of_wide(words[i]));
  }
  // The array is released only after each word has been converted into a string of its own.
  PV_SYSCALL(LocalFree)(words);
  return args;
}

void name_files_in_utf8() { file_names_in_utf8 = true; }

} // namespace sys
