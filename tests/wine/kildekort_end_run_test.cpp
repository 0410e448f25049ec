// kildekort's end over the mock of the Windows system-call seam, run under
// Wine: at a console of its own, typed at, it asks for Enter and reads a
// line before it exits; started from a command prompt, or with its input
// from a file, it exits at once. The exit comes back as the mock's
// ProcessExit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kildekort/run/run_end.h"
#include "sys/console.h"
#include "test_files.h"
#include "win32_syscall_mock.h"
#include "win32_test_directory.h"

namespace {

using test_files::read_file;
using test_files::write_file;

enum class Input { console, file };

struct EndCase {
  const char *name;
  DWORD processes;   // at the console
  Input input;       // standard input
  std::string typed; // at the console, or the input file's bytes
  int status;
  bool waits;         // asks for Enter and reads
  std::string unread; // of what was typed at the console
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

// Longer than a console read gives at once.
const std::string long_line(3000, 'x');

const EndCase end_cases[] = {
    {"OwnConsoleReadsOneLine", 1, Input::console, "\r\nnext\r\n", 0, true,
     "next\r\n"},
    {"ALongLineIsReadToItsEnd", 1, Input::console, long_line + "\r\nnext\r\n",
     1, true, "next\r\n"},
    {"AConsoleWhoseInputEndsEndsTheWait", 1, Input::console, "", 2, true, ""},
    {"ConsoleSharedWithACommandPrompt", 2, Input::console, "\r\n", 1, false,
     "\r\n"},
    {"OwnConsoleWithInputFromAFile", 1, Input::file, "\r\n", 1, false, ""},
};

std::wstring wide(const std::string &ascii) {
  return {ascii.begin(), ascii.end()};
}

// Each case works in a directory of its own (see InTestDirectory), its
// standard output the file "stdout" there.
class KildekortEnd : public pv_test::InTestDirectory,
                     public testing::WithParamInterface<EndCase> {
protected:
  KildekortEnd() : InTestDirectory("pve") {}

  void SetUp() override {
    pv_mock::reset();
    InTestDirectory::SetUp();
  }

  void TearDown() override {
    sys::reset_standard_streams();
    pv_mock::reset();
    InTestDirectory::TearDown();
  }
};

TEST_P(KildekortEnd, WaitsForEnterOnlyAtAConsoleOfItsOwn) {
  const EndCase &c = GetParam();
  write_file("stdout", "");
  HANDLE out = CreateFileA("stdout", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  pv_mock::give_standard_handle(STD_OUTPUT_HANDLE, out, "stdout");
  pv_mock::give_standard_handle(STD_ERROR_HANDLE, nullptr);
  HANDLE in = nullptr;
  if (c.input == Input::console) {
    pv_mock::give_console_input(wide(c.typed));
  } else {
    write_file("stdin", c.typed);
    in = CreateFileA("stdin", GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    pv_mock::give_standard_handle(STD_INPUT_HANDLE, in, "stdin");
  }
  pv_mock::attach_console_processes(c.processes);
  sys::prepare_standard_streams();

  UINT status = 0xFFFF;
  try {
    kildekort::end_run(c.status);
  } catch (const pv_mock::ProcessExit &exit) {
    status = exit.status;
  }
  CloseHandle(out);
  if (in != nullptr) {
    CloseHandle(in);
  }

  EXPECT_EQ(status, static_cast<UINT>(c.status));
  EXPECT_EQ(read_file("stdout"),
            c.waits ? "\r\nTryk Enter for at afslutte.\r\n" : "");
  EXPECT_EQ(pv_mock::call_count("ReadConsoleW") > 0, c.waits);
  EXPECT_EQ(pv_mock::call_count("ReadFile"), 0);
  if (c.input == Input::console) {
    EXPECT_EQ(pv_mock::unread_console_input(), wide(c.unread));
  }
}

INSTANTIATE_TEST_SUITE_P(Consoles, KildekortEnd, testing::ValuesIn(end_cases),
                         [](const auto &tested) {
                           return std::string{tested.param.name};
                         });

} // namespace
