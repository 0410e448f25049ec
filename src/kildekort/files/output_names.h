// The same-file rule of kildekort's outputs: no output may denote the data
// file, and no two outputs one file, however their names are spelt.
#pragma once

#include <string>
#include <vector>

namespace kildekort {

// An output as the user knows it.
struct NamedOutput {
  std::string what; // "--svg", or what a name the user did not give is for
  std::string name;
  bool named{true}; // the user gave the name after the option what
};

// The reason (Danish, UTF-8, one line, no line end) why the outputs cannot
// be written as named, or empty when they can. Names are compared by the
// file they denote (output_target.h), after following links; a device or a
// pipe (/dev/null, NUL) is exempt, and may be named for several outputs.
// The map whose name the user did not give ("kortet") is told to be given
// one with --svg.
//   --svg punkter.kld punkter.kld
//     -> "--svg punkter.kld er datafilen punkter.kld, som ikke overskrives"
std::string output_name_conflict(const std::vector<NamedOutput> &outputs,
                                 const std::string &data_file);

// The files beside a CSV that tell a reader its column types and coordinate
// system, named from the name given, where GDAL looks for them: kilder.csv
// -> kilder.csvt and kilder.prj. None beside a device or a pipe (/dev/null,
// /dev/stdout, NUL), where they would land beside it.
struct FilesBesideCsv {
  std::string types;  // empty: none
  std::string system; // empty: none
};
FilesBesideCsv files_beside_csv(const std::string &csv_file);

} // namespace kildekort
