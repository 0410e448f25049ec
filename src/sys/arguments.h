// The words of the command line, and the encoding of file names.
#pragma once

#include <string>
#include <vector>

namespace sys {

// The arguments after the program's own name. On Windows they are taken
// from the wide-character command line and converted to UTF-8, so that a
// name outside the ANSI code page survives; on POSIX systems they are the
// bytes as given.
std::vector<std::string> program_arguments(int argc, char **argv);

// From now on file names are UTF-8 (on Windows the wide-character file
// calls take them); until then they are in the ANSI code page. On POSIX
// systems names are bytes, and nothing changes.
void name_files_in_utf8();

} // namespace sys
