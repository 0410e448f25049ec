// The command line: kildekort [valg] FIL.kld.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kildekort {

struct Options {
  std::string data_file;
  std::string svg_file; // the data file's name with .svg unless --svg
  bool svg_given{false};
  std::optional<std::string> geojson_file;
  std::optional<std::string> csv_file;
  std::size_t substance{1}; // --stof
  bool substance_given{false};
  unsigned epsg{25832};
  bool help{false};
  bool version{false};
};

// The options, or the reason (Danish, one line, no line end) why the
// command line is wrong.
struct ParsedCommandLine {
  Options options;
  std::string fault; // empty: the command line is right
};

// Parses the arguments (without the program's own name). --help and
// --version win over everything else that is right.
ParsedCommandLine parse_command_line(const std::vector<std::string> &args);

// The map's name beside the data file: its last extension replaced by .svg
// (added when it has none); directories are separated by / or \.
//   "punkter.kld" -> "punkter.svg"    "C:\data\a.b.KLD" -> "C:\data\a.b.svg"
//   "data.d/kilder" -> "data.d/kilder.svg"
std::string svg_name_beside(const std::string &data_file);

// The last part of a path: "C:\data\punkter.kld" -> "punkter.kld".
std::string last_name_part(const std::string &path);

// The help text (Danish, UTF-8, lines ended by LF).
std::string help_text();

} // namespace kildekort
