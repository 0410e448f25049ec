// kildekort's output files on Windows, over the mock of the system-call
// seam, run under Wine: the console's Ctrl+C or its closing while a file is
// written removes the temporary from the console handler's thread, and the
// old file stays; a file with the read-only attribute is refused whoever
// runs the program; a file another program holds open is said to be so;
// NUL may be named for any number of outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kildekort/files/output_file.h"
#include "kildekort/files/output_names.h"
#include "kildekort/files/output_target.h"
#include "sys/arguments.h"
#include "sys/process.h"
#include "test_files.h"
#include "win32_syscall_mock.h"
#include "win32_test_directory.h"

namespace {

using test_files::read_file;
using test_files::write_file;

kildekort::TemporaryFile temporary;

// The console event a case sends while a file is written.
DWORD event_sent = CTRL_C_EVENT;

void remove_temporary() { temporary.remove(); }

// The names in the current folder, sorted.
std::vector<std::string> names_here() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Writes three chunks; after the first, what the case does.
kildekort::FileOutcome write_text(const std::string &name,
                                  void (*between)() = nullptr) {
  return kildekort::write_text_file(
      name,
      [&](kildekort::TextSink &sink) {
        for (int chunk = 0; chunk < 3; ++chunk) {
          sink.out() += std::string(kildekort::TextSink::chunk_bytes, 'k');
          sink.hand_on();
          if (chunk == 0 && between != nullptr) {
            between();
          }
        }
      },
      temporary);
}

class KildekortFiles : public pv_test::InTestDirectory {
protected:
  KildekortFiles() : InTestDirectory("pvf") {}

  static void SetUpTestSuite() { sys::install_stop_handler(remove_temporary); }

  void SetUp() override {
    pv_mock::reset();
    InTestDirectory::SetUp();
  }

  void TearDown() override {
    pv_mock::reset();
    InTestDirectory::TearDown();
  }
};

TEST_F(KildekortFiles, AConsoleStopWhileWritingLeavesTheOldFile) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT},
                            DWORD{CTRL_CLOSE_EVENT}}) {
    SCOPED_TRACE(event);
    event_sent = event;
    write_file("kort.svg", "gammel");
    const kildekort::FileOutcome outcome = write_text("kort.svg", [] {
      // The system's own handler, which ends the process, comes after.
      EXPECT_FALSE(pv_mock::send_console_event(event_sent));
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(temporary.exists());
    EXPECT_EQ(read_file("kort.svg"), "gammel");
    EXPECT_EQ(names_here(), std::vector<std::string>{"kort.svg"});
  }
}

TEST_F(KildekortFiles, WrittenWholeAndFlushed) {
  write_file("kort.svg", "gammel");
  ASSERT_TRUE(write_text("kort.svg").ok);
  EXPECT_EQ(read_file("kort.svg"),
            std::string(3 * kildekort::TextSink::chunk_bytes, 'k'));
  EXPECT_EQ(pv_mock::call_count("FlushFileBuffers"), 1);
  EXPECT_EQ(names_here(), std::vector<std::string>{"kort.svg"});
}

TEST_F(KildekortFiles, TheReadOnlyAttributeIsRefusal) {
  write_file("kort.svg", "gammel");
  ASSERT_TRUE(SetFileAttributesA("kort.svg", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(kildekort::output_target("kort.svg").read_only);
  EXPECT_EQ(kildekort::read_only_output({{"--svg", "kort.svg", true}}),
            "kort.svg");
  ASSERT_TRUE(SetFileAttributesA("kort.svg", FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(kildekort::output_target("kort.svg").read_only);
}

TEST_F(KildekortFiles, AFileHeldOpenElsewhereIsSaidToBe) {
  write_file("kort.svg", "gammel");
  pv_mock::fail_call("MoveFileExW", ERROR_SHARING_VIOLATION);
  const kildekort::FileOutcome outcome = write_text("kort.svg");
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.error_text.find("\xC3\xA5"
                                    "ben i et andet program"),
            std::string::npos)
      << outcome.error_text;
  EXPECT_EQ(read_file("kort.svg"), "gammel");
  EXPECT_EQ(names_here(), std::vector<std::string>{"kort.svg"});
}

TEST_F(KildekortFiles, NulTakesAnyNumberOfOutputs) {
  write_file("punkter.kld", "1\r\n");
  EXPECT_EQ(kildekort::output_name_conflict({{"--svg", "NUL", true},
                                             {"--geojson", "NUL", true},
                                             {"--csv", "nul", true}},
                                            "punkter.kld"),
            "");
  EXPECT_TRUE(write_text("NUL").ok);
}

} // namespace
