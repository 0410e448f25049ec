// Fault injection through the Windows system-call seam, run under Wine: the
// whole program runs in this process with its standard handles on files,
// while the mock makes one call fail or come up short. Every failing call
// that has a diagnostic gives its exact text and exit status and leaves the
// files as they must be; a call that comes up short changes nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "app/variables.h"
#include "ending/process_status.h"
#include "program_texts.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"
#include "sys/error_text.h"
#include "test_files.h"
#include "test_text.h"
#include "win32_syscall_mock.h"
#include "win32_test_directory.h"

namespace {

using namespace program_texts;
using pv_test::location;
using test_files::read_file;
using test_files::write_file;

// A result file from an earlier run, longer than a new one.
const std::string old_result = std::string(300, 'z') + "\r\n";

// The system's messages for the codes the faults give, as Windows words
// them in United States English (Wine words some differently).
struct SystemMessage {
  DWORD code;
  const char *text;
};
constexpr SystemMessage windows_messages[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it "
                              "is being used by another process.\r\n"},
    {ERROR_LOCK_VIOLATION, "The process cannot access the file because "
                           "another process has locked a portion of the "
                           "file.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer "
                          "before the beginning of the file.\r\n"},
    {ERROR_USER_MAPPED_FILE, "The requested operation cannot be performed on "
                             "a file with a user-mapped section open.\r\n"},
};

constexpr WORD united_states_english =
    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// How a standard handle reaches the program.
enum class Given {
  file,       // a file in the working directory
  null,       // NULL, as for a program started without a console
  invalid,    // INVALID_HANDLE_VALUE, the same
  ended_pipe, // a pipe whose writer has written the input and gone
};

struct Outcome {
  UINT status{0xFFFF};
  std::string out;
  std::string err;
};

// Each test works in a directory of its own (see InTestDirectory).
class Win32Faults : public pv_test::InTestDirectory {
protected:
  Win32Faults() : InTestDirectory("pvf") {}

  void SetUp() override {
    pv_mock::reset();
    InTestDirectory::SetUp();
    // The console device is the file "console" here, and there is none
    // unless a test makes it: the program runs without a console, whatever
    // the test runs at.
    pv_mock::redirect_name("CONOUT$", "console");
  }

  void TearDown() override {
    pv_mock::reset();
    InTestDirectory::TearDown();
  }

  // The mock's system gives Windows' own wording for the codes of the
  // faults, so that the diagnostics are the same on every system.
  static void serve_windows_messages() {
    for (const SystemMessage &message : windows_messages) {
      pv_mock::serve_message(message.code, united_states_english, message.text);
    }
  }

  // Runs the program as the process entry point does, with "p.kld" typed on
  // standard input, until it ends; its standard handles are given as each
  // of `given` says (by stream: input, output, error).
  static Outcome run_program(const Given (&given)[3],
                             const std::string &typed = "p.kld\r\n") {
    write_file("stdin", typed);
    write_file("stdout", "");
    write_file("stderr", "");
    const char *names[3] = {"stdin", "stdout", "stderr"};
    const DWORD numbers[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                              STD_ERROR_HANDLE};
    HANDLE handles[3] = {};
    for (int k = 0; k < 3; ++k) {
      handles[k] = given_handle(given[k], names[k], typed);
      pv_mock::give_standard_handle(numbers[k], handles[k], names[k]);
    }

    Outcome outcome;
    try {
      app::Variables variables;
      app::start_program(variables);
    } catch (const pv_mock::ProcessExit &exit) {
      outcome.status = exit.status;
    }
    reset_runtime();
    for (HANDLE handle : handles) {
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
      }
    }
    outcome.out = given[1] == Given::file ? read_file("stdout") : "";
    outcome.err = given[2] == Given::file ? read_file("stderr") : "";
    return outcome;
  }

  static Outcome run_program(const std::string &typed = "p.kld\r\n") {
    return run_program({Given::file, Given::file, Given::file}, typed);
  }

private:
  static HANDLE given_handle(Given given, const char *name,
                             const std::string &typed) {
    switch (given) {
    case Given::file:
      return CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    case Given::null:
      return nullptr;
    case Given::invalid:
      return INVALID_HANDLE_VALUE;
    case Given::ended_pipe: {
      HANDLE reader = nullptr;
      HANDLE writer = nullptr;
      if (!CreatePipe(&reader, &writer, nullptr, 0)) {
        return nullptr;
      }
      DWORD put = 0;
      if (!typed.empty()) {
        WriteFile(writer, typed.data(), static_cast<DWORD>(typed.size()), &put,
                  nullptr);
      }
      CloseHandle(writer);
      return reader;
    }
    }
    return nullptr;
  }

  // Puts the runtime back as it was at process start. What the console
  // output unit still owes goes nowhere: the standard handles are taken
  // away first.
  static void reset_runtime() {
    for (DWORD number :
         {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
      pv_mock::give_standard_handle(number, nullptr);
    }
    sys::reset_standard_streams();
    sys::prepare_standard_streams();
    try {
      rio::complete_console_output(0);
    } catch (const pv_mock::ProcessExit &) {
      // Its failure on the missing handle ends nothing here.
    }
    rio::reset_unit_table();
    ending::reset_process_status();
    sys::reset_standard_streams();
  }
};

// ---------------------------------------------------------------------------
// One call failing or coming up short, in a run of the valid source.

struct FaultCase {
  const char *name;
  void (*arm)();   // the faults, armed before the run
  bool old_result; // a longer result file from an earlier run is there
  UINT status;
  std::string out;
  std::string err;
  std::string result; // the result file afterwards, or "absent"
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class Win32Fault : public Win32Faults,
                   public testing::WithParamInterface<FaultCase> {};

constexpr char absent[] = "absent";

TEST_P(Win32Fault, EndsWithItsDiagnosticAndLeavesTheFiles) {
  const FaultCase &c = GetParam();
  write_file("p.kld", valid_source);
  if (c.old_result) {
    write_file("Punktvaegten.dat", old_result);
  }
  serve_windows_messages();
  c.arm();
  const Outcome run = run_program();
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(read_file("p.kld"), valid_source);
  if (c.result == absent) {
    EXPECT_EQ(GetFileAttributesA("Punktvaegten.dat"), INVALID_FILE_ATTRIBUTES);
  } else {
    EXPECT_EQ(read_file("Punktvaegten.dat"), c.result);
  }
}

const std::string new_over_old =
    result_of_valid_source + old_result.substr(result_of_valid_source.size());

const FaultCase fault_cases[] = {
    {"ReadFileFails",
     [] { pv_mock::fail_call("ReadFile", ERROR_LOCK_VIOLATION, "p.kld"); },
     false, 12, prompt_only,
     "The process cannot access the file because another process has locked "
     "a portion of the file (ReadFile, errno=33, unit=10).\r\n" +
         location(33),
     absent},
    // One byte at a time: the file is read as it is.
    {"ReadFileShort",
     [] { pv_mock::shorten_call("ReadFile", 8191, "p.kld", pv_mock::forever); },
     false, 0, full_output, pause_text, result_of_valid_source},
    // A pipe whose writer has gone is at its end: here after three records.
    {"ReadFileBrokenPipe",
     [] {
       pv_mock::shorten_call("ReadFile", 8192 - 9, "p.kld");
       pv_mock::fail_call("ReadFile", ERROR_BROKEN_PIPE, "p.kld",
                          pv_mock::forever);
     },
     false, 12, prompt_only,
     "An endfile record was detected in a READ statement (unit=10).\r\n" +
         location(34),
     absent},
    {"CreateFileSharingViolation",
     [] {
       pv_mock::fail_call("CreateFileA", ERROR_SHARING_VIOLATION, "p.kld",
                          pv_mock::forever);
     },
     false, 12, prompt_only,
     "The process cannot access the file because it is being used by another "
     "process (CreateFile, errno=32, unit=10).\r\n" +
         location(33),
     absent},
    {"CreateFileAccessDenied",
     [] {
       pv_mock::fail_call("CreateFileA", ERROR_ACCESS_DENIED,
                          "Punktvaegten.dat", pv_mock::forever);
     },
     true, 12, prompt_only,
     "Access is denied (CreateFile, errno=5, unit=20).\r\n" + location(48),
     old_result},
    // Refused read and write access: the source is read through a handle
    // for reading only; the result file is written through one and fails.
    {"CreateFileAccessDeniedOnceOnTheSource",
     [] { pv_mock::fail_call("CreateFileA", ERROR_ACCESS_DENIED, "p.kld"); },
     false, 0, full_output, pause_text, result_of_valid_source},
    {"CreateFileAccessDeniedOnceOnTheResult",
     [] {
       pv_mock::fail_call("CreateFileA", ERROR_ACCESS_DENIED,
                          "Punktvaegten.dat");
     },
     true, 12, banner_and_prompt,
     "Access is denied (WriteFile, errno=5, unit=20).\r\n" + location(52),
     old_result},
    // A source whose attributes cannot be had is taken as missing.
    {"GetFileAttributesExFails",
     [] {
       pv_mock::fail_call("GetFileAttributesExA", ERROR_ACCESS_DENIED, "p.kld");
     },
     false, 8, prompt_only,
     "The value of the STATUS specifier in an OPEN statement does not match "
     "the file status (unit=10).\r\n" +
         location(32),
     absent},
    // Closing the unit at the end fails once more, which ends the process
    // at once: the prompt's line end is never written.
    {"WriteFileDiskFull",
     [] {
       pv_mock::fail_call("WriteFile", ERROR_DISK_FULL, "Punktvaegten.dat",
                          pv_mock::forever);
     },
     false, 12, banner_and_prompt,
     "There is not enough space on the disk (WriteFile, errno=112, "
     "unit=20).\r\n" +
         location(52),
     ""},
    {"WriteFileDiskFullKeepsTheOldResult",
     [] {
       pv_mock::fail_call("WriteFile", ERROR_DISK_FULL, "Punktvaegten.dat",
                          pv_mock::forever);
     },
     true, 12, banner_and_prompt,
     "There is not enough space on the disk (WriteFile, errno=112, "
     "unit=20).\r\n" +
         location(52),
     old_result},
    // A short write: the rest is offered once more, and the statement
    // fails whatever that second call does.
    {"WriteFileShortThenDiskFull",
     [] {
       pv_mock::shorten_call("WriteFile", 5, "Punktvaegten.dat");
       pv_mock::fail_call("WriteFile", ERROR_DISK_FULL, "Punktvaegten.dat",
                          pv_mock::forever);
     },
     false, 12, banner_and_prompt,
     "There is not enough space on the disk (WriteFile, errno=112, "
     "unit=20).\r\n" +
         location(52),
     result_of_valid_source.substr(0, result_of_valid_source.size() - 5)},
    {"WriteFileShortThenComplete",
     [] { pv_mock::shorten_call("WriteFile", 5, "Punktvaegten.dat"); }, false,
     12, prompt_only,
     "The operation completed successfully (WriteFile, errno=0, unit=20).\r\n" +
         location(52),
     result_of_valid_source},
    {"GetFileSizeExFails",
     [] {
       pv_mock::fail_call("GetFileSizeEx", ERROR_INVALID_HANDLE,
                          "Punktvaegten.dat");
     },
     true, 12, prompt_only,
     "The handle is invalid (GetFileSize, errno=6, unit=20).\r\n" +
         location(52),
     result_of_valid_source},
    // The cut fails at the disconnect; closing the unit at the end cuts.
    {"SetFilePointerExFails",
     [] {
       pv_mock::fail_call("SetFilePointerEx", ERROR_NEGATIVE_SEEK,
                          "Punktvaegten.dat");
     },
     true, 12, prompt_only,
     "An attempt was made to move the file pointer before the beginning of "
     "the file (SetEndOfFile, errno=131, unit=20).\r\n" +
         location(52),
     result_of_valid_source},
    {"SetEndOfFileFails",
     [] {
       pv_mock::fail_call("SetEndOfFile", ERROR_USER_MAPPED_FILE,
                          "Punktvaegten.dat");
     },
     true, 12, prompt_only,
     "The requested operation cannot be performed on a file with a "
     "user-mapped section open (SetEndOfFile, errno=1224, unit=20).\r\n" +
         location(52),
     result_of_valid_source},
    // The cut fails for good: the new records stand over the old file.
    {"SetEndOfFileFailsForGood",
     [] {
       pv_mock::fail_call("SetEndOfFile", ERROR_USER_MAPPED_FILE,
                          "Punktvaegten.dat", pv_mock::forever);
     },
     true, 12, banner_and_prompt,
     "The requested operation cannot be performed on a file with a "
     "user-mapped section open (SetEndOfFile, errno=1224, unit=20).\r\n" +
         location(52),
     new_over_old},
    {"CloseHandleFailsOnTheSource",
     [] { pv_mock::fail_call("CloseHandle", ERROR_INVALID_HANDLE, "p.kld"); },
     false, 12, prompt_only,
     "The handle is invalid (CloseHandle, errno=6, unit=10).\r\n" +
         location(43),
     absent},
    {"CloseHandleFailsOnTheResult",
     [] {
       pv_mock::fail_call("CloseHandle", ERROR_INVALID_HANDLE,
                          "Punktvaegten.dat");
     },
     false, 12, prompt_only,
     "The handle is invalid (CloseHandle, errno=6, unit=20).\r\n" +
         location(52),
     result_of_valid_source},
    // The connect creates a missing result file through the C runtime.
    {"CreateAtConnectFails",
     [] { pv_mock::fail_call("_open", EACCES, "Punktvaegten.dat"); }, false, 12,
     prompt_only,
     "Permission denied (open, errno=13, unit=20).\r\n" + location(47), absent},
    {"CloseAfterCreateAtConnectFails",
     [] { pv_mock::fail_call("_close", EIO); }, false, 12, prompt_only,
     "Input/output error (close, errno=5, unit=20).\r\n" + location(47), ""},
    // No message in any language: the message and its parenthesis are left
    // out.
    {"FormatMessageFails",
     [] {
       pv_mock::fail_call("WriteFile", ERROR_DISK_FULL, "Punktvaegten.dat",
                          pv_mock::forever);
       pv_mock::fail_call("FormatMessageA", ERROR_MR_MID_NOT_FOUND,
                          pv_mock::any_file, pv_mock::forever);
     },
     false, 12, banner_and_prompt,
     "WriteFile, errno=112, unit=20).\r\n" + location(52), ""},
    // Standard output and error: a failing write ends the run with the
    // stream's diagnostic; a short one is written on.
    {"StandardOutputFails",
     [] {
       pv_mock::fail_call("WriteFile", ERROR_NO_DATA, "stdout",
                          pv_mock::forever);
     },
     false, 12, "", output_unwritten, result_of_valid_source},
    {"StandardOutputShort",
     [] {
       pv_mock::shorten_call("WriteFile", 100, "stdout", pv_mock::forever);
     },
     false, 0, full_output, pause_text, result_of_valid_source},
    {"StandardErrorShort",
     [] { pv_mock::shorten_call("WriteFile", 10, "stderr", pv_mock::forever); },
     false, 0, full_output, pause_text, result_of_valid_source},
    // Standard input: a pipe whose writer has gone is at its end; any other
    // failing read is the stream's error.
    {"StandardInputBrokenPipe",
     [] { pv_mock::fail_call("ReadFile", ERROR_BROKEN_PIPE, "stdin"); }, false,
     12, prompt_only,
     "An endfile record was detected in a READ statement (unit= 5).\r\n" +
         location(27),
     absent},
    {"StandardInputFails",
     [] { pv_mock::fail_call("ReadFile", ERROR_INVALID_HANDLE, "stdin"); },
     false, 12, prompt_only,
     "An I/O error was detected (C library=fgets, unit= 5).\r\n" + location(27),
     absent},
    // One byte at a time: the CR before the LF comes in a read of its own.
    {"StandardInputShort",
     [] { pv_mock::shorten_call("ReadFile", 4095, "stdin", pv_mock::forever); },
     false, 0, full_output, pause_text, result_of_valid_source},
};

INSTANTIATE_TEST_SUITE_P(Calls, Win32Fault, testing::ValuesIn(fault_cases),
                         [](const auto &tested) {
                           return std::string{tested.param.name};
                         });

// ---------------------------------------------------------------------------
// A program started without a console (by a scheduler, a service or a
// window's launcher) has no standard handle: each missing one behaves as a
// closed stream does elsewhere, and no data file stands in for it.

struct MissingHandleCase {
  std::string name;
  int stream; // 0 input, 1 output, 2 error
  Given given;
  const char *source;
  UINT status;
  std::string out; // when standard output is there
  std::string err; // when standard error is there
  bool result_written;
};

void PrintTo(const MissingHandleCase &c, std::ostream *os) { *os << c.name; }

class MissingHandle : public Win32Faults,
                      public testing::WithParamInterface<MissingHandleCase> {};

TEST_P(MissingHandle, TouchesNoDataFile) {
  const MissingHandleCase &c = GetParam();
  write_file("p.kld", c.source);
  Given given[3] = {Given::file, Given::file, Given::file};
  given[c.stream] = c.given;
  const Outcome run = run_program(given);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(read_file("p.kld"), c.source);
  if (c.result_written) {
    EXPECT_EQ(read_file("Punktvaegten.dat"), result_of_valid_source);
  } else {
    EXPECT_EQ(GetFileAttributesA("Punktvaegten.dat"), INVALID_FILE_ATTRIBUTES);
  }
}

std::vector<MissingHandleCase> missing_handle_cases() {
  std::vector<MissingHandleCase> cases;
  for (const auto &[given, prefix] :
       {std::pair{Given::null, "Null"}, std::pair{Given::invalid, "Invalid"}}) {
    const MissingHandleCase of_given[] = {
        {"InputFailingSource", 0, given, failing_source, 12, prompt_only,
         name_unreadable, false},
        {"InputValidSource", 0, given, valid_source, 12, prompt_only,
         name_unreadable, false},
        {"OutputFailingSource", 1, given, failing_source, 4, "",
         count_unreadable, false},
        {"OutputValidSource", 1, given, valid_source, 12, "", output_unwritten,
         true},
        {"ErrorFailingSource", 2, given, failing_source, 4, prompt_only, "",
         false},
        {"ErrorValidSource", 2, given, valid_source, 0, full_output, "", true},
    };
    for (MissingHandleCase c : of_given) {
      c.name = prefix + c.name;
      cases.push_back(c);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Streams, MissingHandle,
                         testing::ValuesIn(missing_handle_cases()),
                         [](const auto &tested) { return tested.param.name; });

// ---------------------------------------------------------------------------
// Standard input on a pipe whose writer has gone: the end of the input.

TEST_F(Win32Faults, PipedInputEndsWhereItsWriterWent) {
  write_file("p.kld", valid_source);
  const Given piped[3] = {Given::ended_pipe, Given::file, Given::file};
  Outcome run = run_program(piped);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.out, full_output);
  EXPECT_EQ(read_file("Punktvaegten.dat"), result_of_valid_source);

  DeleteFileA("Punktvaegten.dat");
  run = run_program(piped, "");
  EXPECT_EQ(run.status, 12u);
  EXPECT_EQ(run.out, prompt_only);
  EXPECT_EQ(
      run.err,
      "An endfile record was detected in a READ statement (unit= 5).\r\n" +
          location(27));
  EXPECT_EQ(GetFileAttributesA("Punktvaegten.dat"), INVALID_FILE_ATTRIBUTES);
}

// ---------------------------------------------------------------------------
// The console device: when standard error refuses the pause text, it goes
// to the console, and the run ends without waiting.

TEST_F(Win32Faults, PauseTextGoesToTheConsoleWhenStandardErrorFails) {
  write_file("p.kld", valid_source);
  write_file("console", "");
  pv_mock::fail_call("WriteFile", ERROR_NO_DATA, "stderr", pv_mock::forever);
  const Outcome run = run_program();
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.out, full_output);
  EXPECT_EQ(run.err, "");
  // The 25 bytes and a line feed, as they are.
  EXPECT_EQ(read_file("console"), "\nPress Enter to Continue.\n");
  EXPECT_EQ(read_file("Punktvaegten.dat"), result_of_valid_source);
}

// A process without a console has no console device either.
TEST_F(Win32Faults, NoConsoleDeviceChangesNothingElse) {
  write_file("p.kld", valid_source);
  pv_mock::fail_call("CreateFileA", ERROR_INVALID_HANDLE, "CONOUT$");
  pv_mock::fail_call("WriteFile", ERROR_NO_DATA, "stderr", pv_mock::forever);
  const Outcome run = run_program();
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.out, full_output);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(pv_mock::call_count("CreateFileA"), 3);
  EXPECT_EQ(read_file("Punktvaegten.dat"), result_of_valid_source);
}

// ---------------------------------------------------------------------------
// The system's messages: United States English first, then the system's
// own language; the line end and one final full stop go.

std::string system_text(int code) {
  char text[256];
  return {text, sys::system_error_text(code, text, sizeof text)};
}

class Win32Messages : public testing::Test {
protected:
  void SetUp() override { pv_mock::reset(); }
  void TearDown() override { pv_mock::reset(); }
};

TEST_F(Win32Messages, EnglishFirst) {
  pv_mock::serve_message(ERROR_ACCESS_DENIED, united_states_english,
                         "Access is denied.\r\n");
  pv_mock::serve_message(ERROR_ACCESS_DENIED, 0, "Adgang n\xE6gtet.\r\n");
  EXPECT_EQ(system_text(ERROR_ACCESS_DENIED), "Access is denied");
  EXPECT_EQ(pv_mock::asked_languages(), "1033");
}

// A Danish system, typically, has no English messages and gives its own.
TEST_F(Win32Messages, TheSystemsLanguageWhenEnglishIsMissing) {
  pv_mock::lack_language(united_states_english);
  pv_mock::serve_message(ERROR_ACCESS_DENIED, 0, "Adgang n\xE6gtet.\r\n");
  EXPECT_EQ(system_text(ERROR_ACCESS_DENIED), "Adgang n\xE6gtet");
  EXPECT_EQ(pv_mock::asked_languages(), "1033 0");
}

TEST_F(Win32Messages, NoTextInAnyLanguage) {
  pv_mock::lack_language(united_states_english);
  pv_mock::lack_language(0);
  EXPECT_EQ(system_text(ERROR_ACCESS_DENIED), "");
  EXPECT_EQ(pv_mock::asked_languages(), "1033 0");
}

TEST_F(Win32Messages, EndsTakenOffByWhatTheyAre) {
  const struct {
    const char *message;
    const char *text;
  } cases[] = {
      {"Access is denied.\r\n", "Access is denied"},
      {"No full stop\r\n", "No full stop"},
      {"Line feed only.\n", "Line feed only"},
      {"No line end.", "No line end"},
      {"Two full stops..\r\n", "Two full stops."},
      {"First line.\r\nSecond line.\r\n", "First line.\r\nSecond line"},
      {"Ends in blanks. \r\n", "Ends in blanks. "},
      {".\r\n", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    pv_mock::reset();
    pv_mock::serve_message(ERROR_DISK_FULL, united_states_english, c.message);
    EXPECT_EQ(system_text(ERROR_DISK_FULL), c.text);
  }
}

// The user's own text: the system's message in the user's default language
// only, in UTF-8, its ends taken off as above.
TEST_F(Win32Messages, UserTextInTheUsersLanguage) {
  const struct {
    const wchar_t *message; // null: none in that language
    const char *text;
  } cases[] = {
      {L"Adgang n\u00e6gtet.\r\n", "Adgang n\xC3\xA6gtet"},
      {L"No full stop\r\n", "No full stop"},
      {L"Two full stops..\r\n", "Two full stops."},
      {L".\r\n", ""},
      {nullptr, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    pv_mock::reset();
    if (c.message != nullptr) {
      pv_mock::serve_wide_message(ERROR_ACCESS_DENIED, 0, c.message);
    } else {
      pv_mock::lack_language(0);
    }
    EXPECT_EQ(sys::user_error_text(sys::access_denied_code()), c.text);
    EXPECT_EQ(pv_mock::asked_languages(), "0");
  }
}

// The whole program on a system without English messages.
TEST_F(Win32Faults, DiagnosticGivesTheSystemsOwnMessage) {
  write_file("p.kld", valid_source);
  pv_mock::lack_language(united_states_english);
  pv_mock::serve_message(ERROR_SHARING_VIOLATION, 0,
                         "Processen kan ikke f\xE5 adgang til filen, fordi den "
                         "bruges af en anden proces.\r\n");
  pv_mock::fail_call("CreateFileA", ERROR_SHARING_VIOLATION, "p.kld",
                     pv_mock::forever);
  const Outcome run = run_program();
  EXPECT_EQ(run.status, 12u);
  EXPECT_EQ(run.err, "Processen kan ikke f\xE5 adgang til filen, fordi den "
                     "bruges af en anden proces (CreateFile, errno=32, "
                     "unit=10).\r\n" +
                         location(33));
}

TEST_F(Win32Faults, DiagnosticWithoutAMessageInAnyLanguage) {
  write_file("p.kld", valid_source);
  pv_mock::lack_language(united_states_english);
  pv_mock::lack_language(0);
  pv_mock::fail_call("CreateFileA", ERROR_SHARING_VIOLATION, "p.kld",
                     pv_mock::forever);
  const Outcome run = run_program();
  EXPECT_EQ(run.status, 12u);
  EXPECT_EQ(run.err, "CreateFile, errno=32, unit=10).\r\n" + location(33));
}

} // namespace
