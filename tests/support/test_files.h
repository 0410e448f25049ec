// Small helpers for tests that work with files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace test_files {

// A name as a connect receives it: a 100-byte field padded with blanks.
inline std::string field_of(const std::string &name) {
  std::string field = name;
  field.resize(100, ' ');
  return field;
}

// Writes the bytes to the file, with no translation of line ends. Subtle:
// the old file is removed first, as truncating a file that holds data makes
// some file systems flush it.
inline void write_file(const std::filesystem::path &path,
                       std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace test_files
