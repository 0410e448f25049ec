// Small helpers for tests that work with files in the working directory.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace test_files {

// A name as a connect receives it: a 100-byte field padded with blanks.
inline std::string field_of(const std::string &name) {
  std::string field = name;
  field.resize(100, ' ');
  return field;
}

inline void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace test_files
