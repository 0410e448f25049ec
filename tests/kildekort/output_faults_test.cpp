// kildekort's output files when the system fails them: a full disk, a short
// write, a failing close, flush or rename; and when the run is stopped while
// it writes (a signal, a failed internal check). Every system call goes
// through the mock of the system-call seam, which fails the ones a case
// arms. Whatever fails, the old file stays as it was and no temporary is
// left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kildekort/files/output_file.h"
#include "kildekort/text/text_sink.h"
#include "record_file.h"
#include "sys/internal_check.h"
#include "sys/process.h"
#include "syscall_mock.h"
#include "test_files.h"

namespace {

constexpr std::size_t chunk = kildekort::TextSink::chunk_bytes;

// Text of the given length in chunks, the way the map and table writers
// hand it on.
std::string sample_text(std::size_t length) {
  std::string text;
  for (std::size_t k = 0; text.size() < length; ++k) {
    text += "kilde " + std::to_string(k) + "\n";
  }
  text.resize(length);
  return text;
}

// The temporary of the write in progress, which the stop handler of a run
// ended while it writes removes.
kildekort::TemporaryFile temporary;

void remove_temporary() { temporary.remove(); }

// Writes the text in chunks; between them, after the first, what the case
// does (a signal, a failed check).
kildekort::FileOutcome write_in_chunks(
    const std::string &name, const std::string &text,
    const std::function<void()> &between = [] {}) {
  const kildekort::FileOutcome outcome = kildekort::write_text_file(
      name,
      [&](kildekort::TextSink &sink) {
        for (std::size_t at = 0; at < text.size(); at += 1000) {
          sink.out() += text.substr(at, 1000);
          sink.hand_on();
          if (at == 0) {
            between();
          }
        }
      },
      temporary);
  EXPECT_FALSE(temporary.exists());
  return outcome;
}

// The names in the folder of the name, sorted.
std::vector<std::string> names_beside(const std::string &name) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(
           std::filesystem::path(name).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned permissions_of(const std::string &name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0);
  return info.st_mode & 07777;
}

class OutputFaults : public test_support::RecordFileTest {
protected:
  void SetUp() override {
    pv_mock::reset();
    RecordFileTest::SetUp();
    name_ = path("kort.svg");
  }
  void TearDown() override {
    pv_mock::reset();
    RecordFileTest::TearDown();
  }

  std::string name_;
};

struct FaultCase {
  const char *what;
  std::function<void()> arm;
  std::size_t length; // of the text written
  int error;          // 0: the file is written whole
  int writes;         // write calls made, the faulted ones included
};

TEST_F(OutputFaults, ReportTheSystemsErrorAndStopWriting) {
  const FaultCase cases[] = {
      {"no fault", [] {}, 3 * chunk, 0, 3},
      {"a full disk at the first write",
       [] { pv_mock::fail_call("write", ENOSPC); }, 3 * chunk, ENOSPC, 1},
      {"a full disk in the second chunk: the third is never tried",
       [] {
         pv_mock::shorten_call("write", 0);
         pv_mock::fail_call("write", ENOSPC);
       },
       3 * chunk, ENOSPC, 2},
      {"a short write, then the rest",
       [] { pv_mock::shorten_call("write", 100); }, chunk, 0, 2},
      {"a short write, then a failure",
       [] {
         pv_mock::shorten_call("write", 100);
         pv_mock::fail_call("write", EIO);
       },
       chunk, EIO, 2},
      {"the close fails", [] { pv_mock::fail_call("close", EIO); }, 10, EIO, 1},
      {"the flush to the disk fails", [] { pv_mock::fail_call("fsync", EIO); },
       10, EIO, 1},
      {"the old file's mode cannot be given",
       [] { pv_mock::fail_call("fchmod", EPERM); }, 10, EPERM, 1},
      {"the rename into its place fails",
       [] { pv_mock::fail_call("rename", EXDEV); }, 10, EXDEV, 1},
  };
  for (const FaultCase &c : cases) {
    SCOPED_TRACE(c.what);
    pv_mock::reset();
    // An older, longer file of that name is replaced, or kept.
    const std::string old(4 * chunk, 'x');
    test_files::write_file(name_, old);
    const std::string text = sample_text(c.length);
    c.arm();
    const kildekort::FileOutcome outcome = write_in_chunks(name_, text);
    EXPECT_EQ(pv_mock::call_count("write"), c.writes);
    pv_mock::reset();
    if (c.error == 0) {
      EXPECT_TRUE(outcome.ok) << outcome.error_text;
      EXPECT_EQ(test_files::read_file(name_), text);
    } else {
      EXPECT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.error_text, std::strerror(c.error));
      EXPECT_EQ(test_files::read_file(name_), old);
    }
    EXPECT_EQ(names_beside(name_), std::vector<std::string>{"kort.svg"});
  }
}

TEST_F(OutputFaults, OpenFailureIsTheSystemsTextAndADirectoryIsRefused) {
  pv_mock::fail_call("open", EACCES);
  const kildekort::FileOutcome denied = write_in_chunks(name_, "tekst");
  pv_mock::reset();
  EXPECT_FALSE(denied.ok);
  EXPECT_EQ(denied.error_text, std::strerror(EACCES));

  const kildekort::FileOutcome folder =
      write_in_chunks(directory_name(), "tekst");
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.error_text, "det er en mappe");
  EXPECT_EQ(pv_mock::call_count("open"), 0);
}

// What an earlier run left beside the file, or any file that has a
// temporary's name, blocks no run and is neither taken nor removed.
TEST_F(OutputFaults, FilesLeftBesideItAreNeitherTakenNorRemoved) {
  const std::string first =
      name_ + "." + std::to_string(sys::process_id()) + "-0.tmp";
  test_files::write_file(name_, "gammel");
  test_files::write_file(name_ + ".lock", "en andens");
  test_files::write_file(first, "en tidligere");
  ASSERT_TRUE(write_in_chunks(name_, "tekst").ok);
  EXPECT_EQ(test_files::read_file(name_), "tekst");
  EXPECT_EQ(test_files::read_file(name_ + ".lock"), "en andens");
  EXPECT_EQ(test_files::read_file(first), "en tidligere");
  EXPECT_EQ(names_beside(name_).size(), 3U);
}

// A replaced file keeps its permissions; a new one gets those of a new file.
TEST_F(OutputFaults, AReplacedFileKeepsItsMode) {
  test_files::write_file(name_, "gammel");
  ASSERT_EQ(::chmod(name_.c_str(), 0640), 0);
  ASSERT_TRUE(write_in_chunks(name_, "ny").ok);
  EXPECT_EQ(permissions_of(name_), 0640U);
  ASSERT_EQ(::chmod(name_.c_str(), 0604), 0);
  ASSERT_TRUE(write_in_chunks(name_, "nyere").ok);
  EXPECT_EQ(permissions_of(name_), 0604U);
  EXPECT_EQ(test_files::read_file(name_), "nyere");

  const mode_t mask = ::umask(022);
  const std::string fresh = path("ny.svg");
  ASSERT_TRUE(write_in_chunks(fresh, "ny").ok);
  ::umask(mask);
  EXPECT_EQ(permissions_of(fresh), 0644U);
}

// A replaced file's temporary is its owner's alone until it has the old
// file's mode, which never sets the user or the group it runs as.
TEST_F(OutputFaults, AReplacedFilesTemporaryIsPrivateAndNeverSetUser) {
  test_files::write_file(name_, "gammel");
  ASSERT_EQ(::chmod(name_.c_str(), 04755), 0);
  static unsigned while_written = 0;
  ASSERT_TRUE(write_in_chunks(name_, sample_text(3 * chunk), [] {
                while_written = permissions_of(temporary.name());
              }).ok);
  EXPECT_EQ(while_written, 0600U);
  EXPECT_EQ(permissions_of(name_), 0755U);
}

// A name at the system's limit has a temporary of a shorter name; a folder
// that cannot be written to the disk after the rename leaves the file
// written.
TEST_F(OutputFaults, ANameAtTheLimitAndAFolderNotSynced) {
  const std::string longest =
      path(std::string(251, 'k').append(".svg").c_str());
  ASSERT_TRUE(write_in_chunks(longest, "lang").ok);
  EXPECT_EQ(test_files::read_file(longest), "lang");
  pv_mock::reset();
  pv_mock::shorten_call("open", 0);
  pv_mock::fail_call("open", EACCES);
  ASSERT_TRUE(write_in_chunks(name_, "ny").ok);
  EXPECT_EQ(pv_mock::call_count("open"), 2);
  EXPECT_EQ(test_files::read_file(name_), "ny");
}

// A stop the process was started with blocked stays blocked after a write.
TEST_F(OutputFaults, AStopBlockedBeforeStaysBlocked) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ASSERT_EQ(::sigprocmask(SIG_BLOCK, &term, nullptr), 0);
  ASSERT_TRUE(write_in_chunks(name_, "ny").ok);
  sigset_t now;
  ASSERT_EQ(::sigprocmask(SIG_BLOCK, nullptr, &now), 0);
  EXPECT_EQ(sigismember(&now, SIGTERM), 1);
  EXPECT_EQ(sigismember(&now, SIGINT), 0);
  ASSERT_EQ(::sigprocmask(SIG_UNBLOCK, &term, nullptr), 0);
}

// A run stopped while it writes, by a signal or by a failed internal check,
// removes the temporary and ends as the stop ends it; the old file stays.
TEST_F(OutputFaults, ARunStoppedWhileItWritesLeavesOnlyTheOldFile) {
  test_files::write_file(name_, "gammel");
  const std::string text = sample_text(3 * chunk);
  EXPECT_EXIT(
      {
        sys::install_stop_handler(remove_temporary);
        write_in_chunks(name_, text, [] { std::raise(SIGTERM); });
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(
      {
        sys::install_stop_handler(remove_temporary);
        write_in_chunks(name_, text, [] { std::raise(SIGINT); });
      },
      testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(
      {
        sys::install_stop_handler(remove_temporary);
        write_in_chunks(name_, text, [] { std::raise(SIGQUIT); });
      },
      testing::KilledBySignal(SIGQUIT), "");
  EXPECT_EXIT(
      {
        sys::install_stop_handler(remove_temporary);
        write_in_chunks(name_, text, [] { PV_CHECK(1 + 1 == 3); });
      },
      testing::KilledBySignal(SIGABRT), "Internal check failed: 1 \\+ 1 == 3");
  EXPECT_EQ(names_beside(name_), std::vector<std::string>{"kort.svg"});
  EXPECT_EQ(test_files::read_file(name_), "gammel");
}

// A name that leads through a symbolic link is written where the link
// points, the link kept: a link not yet pointing at a file makes that file.
TEST_F(OutputFaults, ALinkIsWrittenThroughAndKept) {
  const std::string target = path("ud.svg");
  std::filesystem::create_symlink("ud.svg", name_);
  ASSERT_TRUE(write_in_chunks(name_, "nyt").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(name_));
  EXPECT_EQ(test_files::read_file(target), "nyt");
  ASSERT_TRUE(write_in_chunks(name_, "nyere").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(name_));
  EXPECT_EQ(test_files::read_file(target), "nyere");
}

} // namespace
