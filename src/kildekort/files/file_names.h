// Names of files as kildekort makes them from the names it is given:
// directories are separated by / or \ on every system.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// A name beside another file: its last extension replaced by extension
// (added when it has none). So the map beside the data file, and the column
// types beside the CSV:
//   "punkter.kld", ".svg" -> "punkter.svg"
//   "C:\data\a.b.KLD", ".svg" -> "C:\data\a.b.svg"
//   "data.d/kilder", ".svg" -> "data.d/kilder.svg"
//   "kilder.csv", ".csvt" -> "kilder.csvt"
std::string name_beside(const std::string &path, std::string_view extension);

// A name with text put before its last extension (after the name, when it
// has none), as kildekort names a file that goes with another:
//   "punkter.geojson", "_tyngdepunkter" -> "punkter_tyngdepunkter.geojson"
//   "data.d/kilder", "_tyngdepunkter" -> "data.d/kilder_tyngdepunkter"
//   "C:\ud\.csv", "_tyngdepunkter" -> "C:\ud\.csv_tyngdepunkter"
std::string name_with_suffix(const std::string &path, std::string_view suffix);

// The last part of a path: "C:\data\punkter.kld" -> "punkter.kld".
std::string last_name_part(const std::string &path);

// A name without its last extension: "punkter.kld" -> "punkter",
// ".kld" -> ".kld".
std::string name_stem(const std::string &name);

} // namespace kildekort
