// File names as the wide-character calls take them, and back.
#pragma once

#include <string>

namespace sys {

// Set once a program takes its file names in UTF-8 (name_files_in_utf8);
// until then names are in the ANSI code page and the ANSI calls take them.
extern bool file_names_in_utf8;

// The UTF-8 name as wide characters.
std::wstring wide_of_utf8(const char *name);

// Wide characters as UTF-8.
std::string utf8_of_wide(const wchar_t *text);

// A file name as the program takes it (UTF-8 once file_names_in_utf8, else
// the ANSI code page, as the ANSI calls read it) in wide characters, and
// back: "data\\punkt.kld" is L"data\\punkt.kld" either way.
std::wstring wide_of_file_name(const char *name);
std::string file_name_of_wide(const wchar_t *text);

} // namespace sys
