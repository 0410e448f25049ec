// A fixture for Windows tests that work with files: each test works in a
// fresh directory of its own under the temporary directory, which is its
// current directory while it runs, and which goes with all in it after.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace pv_test {

class InTestDirectory : public testing::Test {
protected:
  // The directory's name starts with the first three letters of prefix.
  explicit InTestDirectory(const char *prefix) : prefix_(prefix) {}

  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(temp, prefix_, 0, name), 0u);
    ASSERT_TRUE(DeleteFileA(name));
    ASSERT_TRUE(CreateDirectoryA(name, nullptr));
    directory_ = name;
    ASSERT_NE(GetCurrentDirectoryA(sizeof temp, temp), 0u);
    previous_ = temp;
    ASSERT_TRUE(SetCurrentDirectoryA(directory_.c_str()));
  }

  // Removes the files and the empty directories a test left.
  void TearDown() override {
    SetCurrentDirectoryA(previous_.c_str());
    WIN32_FIND_DATAA found;
    const std::string pattern = directory_ + "\\*";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = directory_ + "\\" + found.cFileName;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          RemoveDirectoryA(path.c_str());
        } else {
          DeleteFileA(path.c_str());
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(directory_.c_str());
  }

  // The test's directory, a full path.
  std::string directory_;

private:
  const char *prefix_;
  std::string previous_;
};

} // namespace pv_test
