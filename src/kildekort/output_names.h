// The same-file rule of kildekort's outputs: no output may denote the data
// file, and no two outputs one file, however their names are spelt.
#pragma once

#include <string>

#include "kildekort/command_line.h"

namespace kildekort {

// The reason (Danish, UTF-8, one line, no line end) why the outputs cannot
// be written as named, or empty when they can. The outputs are the map, the
// GeoJSON, the CSV and the files beside it (.csvt and .prj). Names are compared
// by the file they denote, after following links; a device or a pipe
// (/dev/null, NUL) may be named any number of times.
//   --svg punkter.kld punkter.kld
//     -> "--svg punkter.kld er datafilen punkter.kld, som ikke overskrives"
std::string output_name_conflict(const Options &options);

// The files beside a CSV that tell a reader its column types and coordinate
// system: kilder.csv -> kilder.csvt and kilder.prj. None beside a device or
// a pipe (/dev/null, /dev/stdout, NUL), where they would land beside it.
struct FilesBesideCsv {
  std::string types;  // empty: none
  std::string system; // empty: none
};
FilesBesideCsv files_beside_csv(const std::string &csv_file);

} // namespace kildekort
