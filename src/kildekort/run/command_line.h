// The command line: kildekort [valg] FIL.kld.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
  unsigned epsg{25832}; // a system find_coordinate_system knows
  bool help{false};
  bool version{false};
};

// The options, or the reason (Danish, one line, no line end) why the
// command line is wrong.
struct ParsedCommandLine {
  Options options;
  std::string fault; // empty: the command line is right
};

// Parses the arguments (without the program's own name) by the usual rules:
// options and the data file in any order; --name=value is --name value; an
// option with a value may be given once; -- ends the options, so that what
// follows is the data file whatever it begins with; -h is --help. --help
// and --version win over everything else.
//   {"--svg=k.svg", "--", "-x.kld"} -> data file "-x.kld", map "k.svg"
ParsedCommandLine parse_command_line(const std::vector<std::string> &args);

// The help text (Danish, UTF-8, lines ended by LF).
std::string help_text();

} // namespace kildekort
