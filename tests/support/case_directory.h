// What the case runners share about a case directory (tests/cases/<area>/
// <slug>, described in its README): the scratch directory a case runs in,
// the files staged there, the case's input and expectations, the comparison
// of the files after the run, and one test per case.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "test_files.h"
#include "test_text.h"

namespace pv_test {

namespace fs = std::filesystem;

// Whether the run rewrites the case's expectations (PV_UPDATE_CASES=1)
// instead of comparing with them.
inline bool updating_cases() {
  const char *value = std::getenv("PV_UPDATE_CASES");
  return value != nullptr && std::string{value} == "1";
}

// The case's file name, or fallback when the case has none.
inline std::string case_file(const fs::path &dir, const char *name,
                             const std::string &fallback = {}) {
  return fs::exists(dir / name) ? test_files::read_file(dir / name) : fallback;
}

// Which standard streams a case puts on a terminal (its tty file).
struct TtySetup {
  bool input{false};
  bool output{false};
  bool error{false};
};

inline TtySetup read_tty_setup(const fs::path &file) {
  TtySetup setup;
  std::istringstream words(test_files::read_file(file));
  std::string word;
  while (words >> word) {
    setup.input |= word == "stdin";
    setup.output |= word == "stdout";
    setup.error |= word == "stderr";
  }
  return setup;
}

// A fresh scratch directory for the case under the temporary directory,
// named after prefix, this process and the case; in it the working
// directory scratch/work, holding a copy of the case's files/.
inline fs::path stage_case(const std::string &prefix, const fs::path &dir) {
  const fs::path scratch =
      fs::temp_directory_path() /
      (prefix + std::to_string(getpid()) + "-" +
       dir.parent_path().filename().string() + "-" + dir.filename().string());
  fs::remove_all(scratch);
  const fs::path work = scratch / "work";
  fs::create_directories(work);
  if (fs::exists(dir / "files")) {
    fs::copy(dir / "files", work, fs::copy_options::recursive);
  }
  return scratch;
}

// Removes the scratch directory; read-only files in it are made writable
// again first, as they must be before they can be removed.
inline void remove_scratch(const fs::path &scratch) {
  for (const auto &entry : fs::recursive_directory_iterator(scratch)) {
    std::error_code ignored;
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                    ignored);
  }
  fs::remove_all(scratch);
}

// Bytes compared, shown readably (a line break after each LF) when they
// differ.
inline void expect_bytes(const std::string &what, const std::string &expected,
                         const std::string &actual) {
  EXPECT_TRUE(expected == actual) << what << " differs.\n--- expected\n"
                                  << visible(expected, true) << "\n--- actual\n"
                                  << visible(actual, true);
}

// The files of the case's expfiles/ are in work with the same bytes (a file
// of the same name in override_dir, where a run on one system leaves it
// otherwise, replaces the expected one), and no file that the case's absent
// file names is there.
inline void expect_files(const fs::path &dir, const fs::path &work,
                         const fs::path &override_dir = {}) {
  const fs::path expected_dir = dir / "expfiles";
  if (fs::exists(expected_dir)) {
    for (const auto &entry : fs::recursive_directory_iterator(expected_dir)) {
      const fs::path relative = fs::relative(entry.path(), expected_dir);
      const fs::path actual = work / relative;
      if (entry.is_directory()) {
        EXPECT_TRUE(fs::is_directory(actual)) << relative << " is no directory";
        continue;
      }
      const fs::path expected =
          !override_dir.empty() && fs::exists(override_dir / relative)
              ? override_dir / relative
              : entry.path();
      ASSERT_TRUE(fs::is_regular_file(actual)) << relative << " is missing";
      if (updating_cases() && expected == entry.path()) {
        // Subtle: only files the case already expects are rewritten.
        test_files::write_file(expected, test_files::read_file(actual));
      }
      expect_bytes(relative.string(), test_files::read_file(expected),
                   test_files::read_file(actual));
    }
  }
  std::istringstream names(case_file(dir, "absent"));
  std::string name;
  while (std::getline(names, name)) {
    if (!name.empty()) {
      EXPECT_FALSE(fs::exists(work / name)) << name << " must not exist";
    }
  }
}

// A test that runs one case directory.
class CaseDirectoryTest : public testing::Test {
public:
  using Run = void (*)(const fs::path &dir);
  CaseDirectoryTest(Run run, fs::path dir) : run_(run), dir_(std::move(dir)) {}
  void TestBody() override { run_(dir_); }

private:
  Run run_;
  fs::path dir_;
};

// One test per case directory, named <area>.<slug>, that runs run(dir).
inline void register_cases(const std::vector<fs::path> &cases,
                           CaseDirectoryTest::Run run) {
  for (const fs::path &dir : cases) {
    const std::string area = dir.parent_path().filename().string();
    const std::string slug = dir.filename().string();
    testing::RegisterTest(area.c_str(), slug.c_str(), nullptr, nullptr,
                          __FILE__, __LINE__, [run, dir]() -> testing::Test * {
                            return new CaseDirectoryTest(run, dir);
                          });
  }
}

} // namespace pv_test
