// Test fixture: each test runs in a fresh temporary directory of its own, in
// which input files are written with exactly the bytes given.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace test_support {

class RecordFileTest : public testing::Test {
protected:
  void SetUp() override {
    std::error_code error;
    previous_directory = std::filesystem::current_path(error);
    ASSERT_FALSE(error) << error.message();
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "pv-records-XXXXXX")
            .string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory, error);
    ASSERT_FALSE(error) << error.message();
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_directory, ignored);
    if (!directory.empty()) {
      std::filesystem::remove_all(directory, ignored);
    }
  }

  // Writes the bytes to the file in the current directory, with no
  // translation of line ends. Subtle: the old file is removed first, as
  // truncating a file that holds data makes some file systems flush it.
  static void write_file(const std::string &name, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out.good()) << "cannot write " << name;
  }

private:
  std::filesystem::path previous_directory;
  std::filesystem::path directory;
};

} // namespace test_support
