// Test fixture: each test runs in a fresh temporary directory of its own, the
// current directory while it runs, in which input files are written with
// exactly the bytes given (test_files::write_file).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace test_support {

class RecordFileTest : public testing::Test {
protected:
  void SetUp() override {
    std::error_code error;
    previous_directory_ = std::filesystem::current_path(error);
    ASSERT_FALSE(error) << error.message();
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "pv-records-XXXXXX")
            .string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_, error);
    ASSERT_FALSE(error) << error.message();
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_directory_, ignored);
    if (!directory_.empty()) {
      // A test may have taken the owner's permissions away.
      std::filesystem::permissions(directory_,
                                   std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
      std::filesystem::remove_all(directory_, ignored);
    }
  }

  // The test's directory, and the full name of a file in it.
  std::string directory_name() const { return directory_.string(); }
  std::string path(const char *name) const {
    return (directory_ / name).string();
  }

private:
  std::filesystem::path previous_directory_;
  std::filesystem::path directory_;
};

} // namespace test_support
