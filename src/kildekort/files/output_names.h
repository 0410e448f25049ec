// The same-file rule of kildekort's outputs: no output may denote the data
// file, and no two outputs one file, however their names are spelt.
#pragma once

#include <string>
#include <string_view>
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
// file they denote (output_target.h), after following links: no output may
// be the data file, a device or a pipe included, and no two outputs one
// file or one pipe; a device that is not the data file (/dev/null, NUL) may
// be named for several outputs. The map whose name the user did not give
// ("kortet") is told to be given one with --svg.
//   --svg punkter.kld punkter.kld
//     -> "--svg punkter.kld er datafilen punkter.kld, som ikke overskrives"
std::string output_name_conflict(const std::vector<NamedOutput> &outputs,
                                 const std::string &data_file);

// The name of the first output that is a file refusing writing (its mode
// or its read-only attribute, output_target.h), or empty.
std::string read_only_output(const std::vector<NamedOutput> &outputs);

// The files beside a CSV that tell a reader its column types and coordinate
// system, named from the name given, where GDAL looks for them: kilder.csv
// -> kilder.csvt and kilder.prj. None beside a device or a pipe (/dev/null,
// /dev/stdout, NUL), where they would land beside it.
struct FilesBesideCsv {
  std::string types;  // empty: none
  std::string system; // empty: none
};
FilesBesideCsv files_beside_csv(const std::string &csv_file);

// What the names of the layers beside the sources' have that the sources'
// has not: the centres, the standard-distance circles and the deviational
// ellipses.
inline constexpr std::string_view centres_suffix = "_tyngdepunkter";
inline constexpr std::string_view circles_suffix = "_standardafstand";
inline constexpr std::string_view ellipses_suffix = "_ellipser";

// The file of a layer beside the sources' layer, named from the name given
// with the layer's suffix: kilder.geojson, "_tyngdepunkter" ->
// kilder_tyngdepunkter.geojson; kilder.csv, "_ellipser" ->
// kilder_ellipser.csv. None (empty) beside a device or a pipe.
std::string layer_beside(const std::string &sources_file,
                         std::string_view suffix);

} // namespace kildekort
