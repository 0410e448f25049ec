// Tests of the Windows platform layer, run under Wine: the error texts, file
// status by name, what a name denotes, opening with shared access, cutting a
// file, and the program's diagnostic when another program holds the result
// file without sharing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/error_text.h"
#include "sys/file.h"
#include "win32_test_directory.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The buffer starts uninitialised and is filled while the arguments are evaluated, before the
// string is built from it. Only the returned number of characters is copied, so a length of 0
// gives an empty string and no stray bytes.
std::string system_text(int code) {
  char text[256];
  return {text, sys::system_error_text(code, text, sizeof text)};
}

std::string library_text(int code) {
  char text[256];
  return {text, sys::library_error_text(code, text, sizeof text)};
}

// Each test works in a directory of its own (see InTestDirectory).
class Win32Files : public pv_test::InTestDirectory {
protected:
  Win32Files() : InTestDirectory("pvw") {}

  // The share mode is 0, so the handle must be closed before anything else can open the file.
  // Existing content is replaced. The function returns void because ASSERT_NE needs that, and a
  // failed assertion leaves only this helper: the calling test runs on.
  static void write_file(const char *name, const std::string &bytes) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                          &put, nullptr));
    EXPECT_EQ(put, bytes.size());
    CloseHandle(file);
  }

  // A file that cannot be opened gives the same empty string as an empty file, so a test expecting
  // "" does not prove by this alone that the file exists. Sharing is for reading only: while a
  // handle with write access is still open on the file, this open is refused, so writers must
  // close first.
  static std::string read_file(const char *name) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return {};
    }
    std::string bytes;
    char block[4096];
    DWORD got = 0;
    // At the end of a file ReadFile succeeds with a count of 0, so the loop needs both conditions
    // to stop at the end as well as at an error.
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) {
      bytes.append(block, got);
    }
    CloseHandle(file);
    return bytes;
  }
};

// The wording is the system's own (Wine words its messages more briefly than
// Windows does); every message ends in a full stop and CR LF, which go.
TEST(Win32ErrorTexts, SystemMessagesLoseTheirFullStopAndLineEnd) {
  // The expected text is fetched from the system at run time instead of being written out here, so
  // the test holds whatever wording the system has.
  for (DWORD code :
       {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION}) {
    char message[1024];
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), message,
        sizeof message, nullptr);
    // FormatMessageA returns 0 when it fails, and length - 3 would then wrap round and point
    // outside the buffer. More than 3 also means that some text is left once the ending is gone.
    ASSERT_GT(length, 3u) << code;
    EXPECT_EQ(std::string(message + length - 3, 3), ".\r\n") << code;
    EXPECT_EQ(system_text(static_cast<int>(code)),
              std::string(message, length - 3));
  }
}

TEST(Win32ErrorTexts, NoTextForACodeTheSystemDoesNotKnow) {
  // A length of 0 is how an unknown code shows up; system_text turns it into the empty string.
  EXPECT_EQ(system_text(0x2F00FF00), "");
}

// The user's own text: the system's message in its default language, its
// end taken off.
TEST(Win32ErrorTexts, UserTextOfARefusedAccess) {
  const std::string text = sys::user_error_text(sys::access_denied_code());
  // This has to stop the test, because back() on an empty string is undefined. The language is the
  // user's, so only the form of the text is checked, not its words.
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(sys::user_error_text(0x2F00FF00), "");
}

TEST(Win32ErrorTexts, LibraryTextsAreTheRuntimes) {
  // These are errno numbers, not Windows error codes. 13 tells the two tables apart: it is EACCES
  // in the runtime but ERROR_INVALID_DATA in the system.
  EXPECT_EQ(library_text(13), "Permission denied");
  EXPECT_EQ(library_text(2), "No such file or directory");
}

TEST_F(Win32Files, StatusByName) {
  write_file("punkt.kld", "12345");
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));

  const sys::FileStatus file = sys::query_file_status("punkt.kld");
  EXPECT_TRUE(file.exists);
  EXPECT_EQ(file.kind, sys::FileKind::regular);
  EXPECT_TRUE(file.owner_read);
  EXPECT_TRUE(file.owner_write);

  EXPECT_EQ(sys::query_file_status("data").kind, sys::FileKind::directory);
  EXPECT_FALSE(sys::query_file_status("mangler.kld").exists);
}

// Two names denote one file however they are spelt: an existing file by
// itself, a missing one by its folder and its last part, regardless of case.
TEST_F(Win32Files, NamesTellWhetherTheyDenoteOneFile) {
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  write_file("punkt.kld", "1\r\n");
  write_file("andet.kld", "1\r\n");
  write_file("data\\punkt.kld", "1\r\n");
  // A drive without a backslash is relative to the current directory on that drive, so
  // "C:mangler.svg" is the file in the test directory, while "C:\pv-mangler.svg" lies in the root.
  // The rows below expect the first to match the plain name and the second not to. They rely on
  // directory_ being the current directory and beginning with a drive letter.
  const std::string drive = directory_.substr(0, 2); // "C:"
  const struct {
    std::string first;
    std::string second;
    bool same;
  } cases[] = {
      {"punkt.kld", "PUNKT.KLD", true},
      {"punkt.kld", ".\\punkt.kld", true},
      {"data\\punkt.kld", "data/punkt.kld", true},
      {"punkt.kld", directory_ + "\\punkt.kld", true},
      {"punkt.kld", "data\\..\\punkt.kld", true},
      {"punkt.kld", "andet.kld", false},
      {"punkt.kld", "data\\punkt.kld", false},
      {"punkt.kld", "data", false},
      {"mangler.svg", "MANGLER.svg", true},
      {"mangler.svg", ".\\mangler.svg", true},
      {"mangler.svg", "mangler.svg.", true},
      {"mangler.svg", drive + "mangler.svg", true},
      {"mangler.svg", directory_ + "/mangler.svg", true},
      {"data\\mangler.svg", "data/Mangler.SVG", true},
      {"mangler.svg", "andet.svg", false},
      {"mangler.svg", "data\\mangler.svg", false},
      {"mangler.svg", "punkt.kld", false},
      {drive + "\\pv-mangler.svg", "\\pv-mangler.svg", true},
      {drive + "\\pv-mangler.svg", "pv-mangler.svg", false},
      // A name whose folder is missing denotes nothing, not even itself.
      {"mangler\\x.svg", "mangler\\x.svg", false},
  };
  for (const auto &c : cases) {
    // A failed expectation does not end the loop, so the trace is what tells which pair of names
    // it belongs to.
    SCOPED_TRACE(c.first + " | " + c.second);
    // Each name is looked up separately, even when both are spelt alike. That is how the last row
    // can be false: neither lookup finds a folder, and two unknown identities must not count as
    // one file.
    EXPECT_EQ(sys::same_file(sys::identify_file(c.first.c_str()),
                             sys::identify_file(c.second.c_str())),
              c.same);
  }
}

TEST_F(Win32Files, WhatANameDenotes) {
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  write_file("punkt.kld", "1\r\n");
  const sys::FileIdentity file = sys::identify_file("punkt.kld");
  EXPECT_EQ(file.presence, sys::FileIdentity::Presence::exists);
  EXPECT_EQ(file.kind, sys::FileKind::regular);

  const sys::FileIdentity folder = sys::identify_file("data");
  EXPECT_EQ(folder.presence, sys::FileIdentity::Presence::exists);
  EXPECT_EQ(folder.kind, sys::FileKind::directory);

  const sys::FileIdentity missing = sys::identify_file("data\\Mangler.svg");
  EXPECT_EQ(missing.presence, sys::FileIdentity::Presence::missing);
  // The last part keeps the case it was given in, so it is the comparison in same_file that has to
  // ignore case for missing names.
  EXPECT_EQ(missing.last_part, "Mangler.svg");
  // A missing file has no volume and index of its own and carries those of its folder. Together
  // with the last part they tell "data\Mangler.svg" from a missing file of the same name in
  // another folder.
  EXPECT_EQ(missing.volume, folder.volume);
  EXPECT_EQ(missing.index, folder.index);

  // The console and a missing printer are devices too, though they do not
  // open here.
  for (const char *device :
       {"NUL", "nul", "data\\NUL", "CON", "CONOUT$", "PRN"}) {
    SCOPED_TRACE(device);
    const sys::FileIdentity identity = sys::identify_file(device);
    EXPECT_EQ(identity.presence, sys::FileIdentity::Presence::exists);
    EXPECT_EQ(identity.kind, sys::FileKind::char_device);
  }
  // Without the folder there is no volume and index to carry, so the answer is a third state,
  // distinct from a file missing in a folder that exists.
  EXPECT_EQ(sys::identify_file("mangler\\x.svg").presence,
            sys::FileIdentity::Presence::unknown);
}

// A file another program holds without sharing it is still known.
TEST_F(Win32Files, AFileHeldWithoutSharingIsKnown) {
  write_file("punkt.kld", "1\r\n");
  HANDLE held = CreateFileA("punkt.kld", GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // This identity is taken while the file is held, and the one it is compared with after the
  // handle is closed. Both must come out equal, so being held may not change what is found.
  const sys::FileIdentity identity = sys::identify_file("punkt.kld");
  CloseHandle(held);
  EXPECT_EQ(identity.presence, sys::FileIdentity::Presence::exists);
  EXPECT_TRUE(sys::same_file(identity, sys::identify_file("Punkt.kld")));
}

TEST_F(Win32Files, APipeIsAPipe) {
  const char name[] = "\\\\.\\pipe\\pv-identity-test";
  HANDLE pipe = CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                 512, 512, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // The pipe's name lasts only as long as a handle to it is open, so the lookup must come before
  // CloseHandle.
  const sys::FileIdentity identity = sys::identify_file(name);
  CloseHandle(pipe);
  EXPECT_EQ(identity.presence, sys::FileIdentity::Presence::exists);
  EXPECT_EQ(identity.kind, sys::FileKind::pipe);
}

// The read-only attribute is what refuses writing; reading is always
// allowed.
TEST_F(Win32Files, ReadOnlyAttributeRefusesWriting) {
  write_file("Punktvaegten.dat", "old");
  ASSERT_TRUE(SetFileAttributesA("Punktvaegten.dat", FILE_ATTRIBUTE_READONLY));
  const sys::FileStatus status = sys::query_file_status("Punktvaegten.dat");
  EXPECT_TRUE(status.owner_read);
  EXPECT_FALSE(status.owner_write);
}

// Names keep their backslashes: a directory part is this system's own.
TEST_F(Win32Files, NamesWithDirectoryParts) {
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  write_file("data\\punkt.kld", "1\r\n");
  EXPECT_TRUE(sys::query_file_status("data\\punkt.kld").exists);
  const std::string full = directory_ + "\\data\\punkt.kld";
  sys::OpenResult opened = sys::open_file(full.c_str(), sys::Access::read);
  ASSERT_FALSE(opened.error);
  // The buffer is larger than the three bytes of the file. All three must arrive, the CR included;
  // a translation of line ends would leave two.
  char bytes[8];
  sys::CountResult got = sys::read_block(opened.handle, bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, got.count), "1\r\n");
  // The call returns an error that tests false when there is none, so EXPECT_FALSE here means that
  // closing succeeded.
  EXPECT_FALSE(sys::close_file(opened.handle));
}

TEST_F(Win32Files, CreatedEmptyAndNotReadOnly) {
  // The old content is not empty, so a create that failed to cut the file would show up in the
  // next reading.
  write_file("Punktvaegten.dat", "longer old content");
  EXPECT_FALSE(sys::create_empty_file("Punktvaegten.dat").error);
  EXPECT_EQ(read_file("Punktvaegten.dat"), "");
  EXPECT_TRUE(sys::query_file_status("Punktvaegten.dat").owner_write);
}

// The connect's create reports the runtime's error number.
TEST_F(Win32Files, CreateInMissingDirectoryFailsWithItsErrorNumber) {
  const sys::CreateResult created =
      sys::create_empty_file("mangler\\Punktvaegten.dat");
  // 2 is the runtime's ENOENT. The system's own code for a missing folder is ERROR_PATH_NOT_FOUND,
  // 3, so the value also shows which numbering is reported.
  EXPECT_EQ(created.error.code, 2);
  EXPECT_FALSE(created.failed_at_close);
}

TEST_F(Win32Files, OpenCreatesAMissingFile) {
  sys::OpenResult opened =
      sys::open_file("Punktvaegten.dat", sys::Access::read_write);
  ASSERT_FALSE(opened.error);
  EXPECT_EQ(sys::file_kind(opened.handle), sys::FileKind::regular);
  EXPECT_FALSE(sys::close_file(opened.handle));
  EXPECT_TRUE(sys::query_file_status("Punktvaegten.dat").exists);
}

// Reading and writing are shared with other programs, but a program that
// shares nothing keeps the file to itself.
TEST_F(Win32Files, OpenSharesReadingAndWriting) {
  write_file("punkt.kld", "1\r\n");
  HANDLE sharing = CreateFileA("punkt.kld", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(sharing, INVALID_HANDLE_VALUE);
  // Sharing has to agree both ways: the first handle must allow the access asked for here, and
  // open_file must in turn allow the reading and writing that the first handle already has.
  // Leaving either out of its share mode would make this fail.
  sys::OpenResult opened = sys::open_file("punkt.kld", sys::Access::read_write);
  EXPECT_FALSE(opened.error);
  EXPECT_FALSE(sys::close_file(opened.handle));
  CloseHandle(sharing);

  HANDLE exclusive = CreateFileA("punkt.kld", GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  opened = sys::open_file("punkt.kld", sys::Access::read);
  // Unlike create_empty_file above, open_file reports the Windows error code. Even reading alone
  // is refused, and no valid handle comes back, so there is nothing to close.
  EXPECT_EQ(opened.error.code, ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(opened.handle.valid());
  CloseHandle(exclusive);
}

TEST_F(Win32Files, WritesThenCutsInPlace) {
  sys::OpenResult opened =
      sys::open_file("Punktvaegten.dat", sys::Access::read_write);
  ASSERT_FALSE(opened.error);
  const std::string bytes = "abcdefghij";
  sys::CountResult put =
      sys::write_block(opened.handle, bytes.data(), bytes.size());
  EXPECT_FALSE(put.error);
  EXPECT_EQ(put.count, bytes.size());
  EXPECT_EQ(sys::file_size(opened.handle).size, 10);
  // The cut is made through the open handle after ten bytes were written: the first four, "abcd",
  // stay and the size drops from 10 to 4.
  EXPECT_FALSE(sys::truncate_file(opened.handle, 4));
  EXPECT_EQ(sys::file_size(opened.handle).size, 4);
  // Closing must come before read_file, which does not share writing and would be refused while
  // this handle is open.
  EXPECT_FALSE(sys::close_file(opened.handle));
  EXPECT_EQ(read_file("Punktvaegten.dat"), "abcd");
}

TEST_F(Win32Files, ReadsInBlocksToTheEnd) {
  write_file("punkt.kld", std::string(10000, 'x'));
  sys::OpenResult opened = sys::open_file("punkt.kld", sys::Access::read);
  ASSERT_FALSE(opened.error);
  std::vector<char> block(8192);
  EXPECT_EQ(sys::read_block(opened.handle, block.data(), block.size()).count,
            8192u);
  // The second read returns the remaining 1808 bytes. A short block is therefore not yet the end;
  // that is a count of 0 without an error, as the third read shows.
  EXPECT_EQ(sys::read_block(opened.handle, block.data(), block.size()).count,
            10000u - 8192u);
  const sys::CountResult end =
      sys::read_block(opened.handle, block.data(), block.size());
  EXPECT_EQ(end.count, 0u);
  EXPECT_FALSE(end.error);
  EXPECT_FALSE(sys::close_file(opened.handle));
}

// The program beside this test, run with its standard streams on files in
// the current directory; the exit status.
DWORD run_program(const std::string &input) {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  std::string program{self, length};
  // Cuts the path after its last backslash, which is kept: in "C:\b\t.exe" it is at index 4, so
  // five characters remain, "C:\b\". Without a backslash, npos + 1 wraps to 0 and the bare program
  // name is left.
  program.resize(program.rfind('\\') + 1);
  program += "punktvaegten.exe";

  HANDLE written = CreateFileA("stdin", GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD put = 0;
  WriteFile(written, input.data(), static_cast<DWORD>(input.size()), &put,
            nullptr);
  // This handle shares nothing, so it must be closed before the file is opened again for reading
  // below.
  CloseHandle(written);

  // TRUE makes the three handles inheritable. The program gets them only because CreateProcessA is
  // also told to let handles be inherited.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE in = CreateFileA("stdin", GENERIC_READ, FILE_SHARE_READ, &inherited,
                          OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileA("stdout", GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err = CreateFileA("stderr", GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // The quotes keep a path with spaces together as one argument. The string is not const because
  // CreateProcessA takes a pointer to modifiable characters.
  std::string command = "\"" + program + "\"";
  // This value stays if the program cannot be started, and it matches neither of the statuses the
  // tests expect.
  DWORD status = 0xFFFFFFFF;
  if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, nullptr, &startup, &process)) {
    // Waits at most 20 seconds. If the program is still running then, the status read is
    // STILL_ACTIVE, 259, so the test fails instead of hanging.
    WaitForSingleObject(process.hProcess, 20000);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // The program has its own copies of these handles. Ours must be closed too, since read_file
  // cannot open "stdout" or "stderr" while a handle with write access remains.
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  return status;
}

// The values 500.0 and 700.0 are those that ProgramWritesItsResult looks for as x and y in the
// result.
constexpr char one_source[] = "1\r\nh\r\nh\r\nh\r\nh\r\nh\r\n"
                              "1 'A' 500.0 700.0\r\n2.0\r\n1\r\n";

TEST_F(Win32Files, ProgramWritesItsResult) {
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  write_file("data\\punkt.kld", one_source);
  // The program reads the name of its source file from standard input, ended by CR LF.
  EXPECT_EQ(run_program("data\\punkt.kld\r\n"), 0u);
  EXPECT_EQ(read_file("stderr"), "\r\nPress Enter to Continue.\r\n");
  const std::string result = read_file("Punktvaegten.dat");
  // The exact size catches missing or extra bytes anywhere in the result, while the search below
  // checks only the two coordinate lines.
  EXPECT_EQ(result.size(), 173u);
  EXPECT_NE(result.find(" x:       500.0\r\n y:       700.0\r\n"),
            std::string::npos);
}

// Another program holds the result file and shares nothing: every access
// the open tries is refused, and the system's message says why.
TEST_F(Win32Files, ProgramReportsAResultFileHeldByAnotherProgram) {
  write_file("punkt.kld", one_source);
  write_file("Punktvaegten.dat", "old");
  HANDLE held = CreateFileA("Punktvaegten.dat", GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(run_program("punkt.kld\r\n"), 12u);
  // The file must be released before the last check, or read_file would be refused and return ""
  // instead of the old content.
  CloseHandle(held);
  // The system's message, printed in lower case with a capital first.
  std::string reason = system_text(ERROR_SHARING_VIOLATION);
  ASSERT_FALSE(reason.empty());
  for (char &c : reason) {
    // Only the letters A to Z are changed; other bytes stay as they are. The first letter is
    // raised again afterwards, so "Sharing Violation" would become "Sharing violation".
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (reason[0] >= 'a' && reason[0] <= 'z') {
    reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  }
  // The whole stream is compared, so nothing may come before or after the diagnostic, not even the
  // prompt that a successful run prints. The 32 is ERROR_SHARING_VIOLATION, and the blanks after
  // _MAIN__ count.
  EXPECT_EQ(read_file("stderr"),
            reason + " (CreateFile, errno=32, unit=20).\r\n"
                     " Error occurs at or near line 48 of _MAIN__   \r\n");
  // The refused run must leave the earlier result as it was.
  EXPECT_EQ(read_file("Punktvaegten.dat"), "old");
}

} // namespace
