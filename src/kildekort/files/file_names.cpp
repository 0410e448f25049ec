// Names of files made from the names given.
#include "kildekort/files/file_names.h"

namespace kildekort {
namespace {

bool is_directory_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

std::string last_name_part(const std::string &path) {
  // The scan runs back from the end, so a path without a separator comes back whole and one that
  // ends in a separator gives an empty part.
  std::size_t start = path.size();
  while (start > 0 && !is_directory_separator(path[start - 1])) {
    --start;
  }
  return path.substr(start);
}

std::string name_beside(const std::string &path, std::string_view extension) {
  // The last part is a suffix of the path, so the difference in sizes is the index where it
  // begins.
  const std::size_t part = path.size() - last_name_part(path).size();
  // The search covers the directories too, so the dot must be checked against part: in
  // "data.d/kilder" the dot is at 4 and part is 7, and the extension is added at the end.
  const std::size_t dot = path.rfind('.');
  // A dot that begins the last part (".kld") leaves no name before it.
  if (dot == std::string::npos || dot <= part) {
    return path + std::string{extension};
  }
  return path.substr(0, dot) + std::string{extension};
}

std::string name_with_suffix(const std::string &path, std::string_view suffix) {
  const std::size_t part = path.size() - last_name_part(path).size();
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= part) {
    return path + std::string{suffix};
  }
  return path.substr(0, dot) + std::string{suffix} + path.substr(dot);
}

std::string name_stem(const std::string &name) {
  // Expects a bare name, since separators are not looked at: "data.d/kilder" would be cut to
  // "data".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace kildekort
