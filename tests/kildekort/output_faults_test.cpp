// kildekort's output files when the system fails them: a full disk, a short
// write, a failing close or rename. Every system call goes through the mock
// of the system-call seam, which fails the ones a case arms. Whatever fails,
// the old file stays as it was and no lock file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "kildekort/files/output_file.h"
#include "kildekort/text/text_sink.h"
#include "record_file.h"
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

kildekort::FileOutcome write_in_chunks(const std::string &name,
                                       const std::string &text) {
  return kildekort::write_text_file(name, [&](kildekort::TextSink &sink) {
    for (std::size_t at = 0; at < text.size(); at += 1000) {
      sink.out() += text.substr(at, 1000);
      sink.hand_on();
    }
  });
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
    EXPECT_FALSE(std::filesystem::exists(name_ + ".lock"));
  }
}

TEST_F(OutputFaults, OpenFailureIsTheSystemsTextAndADirectoryIsRefused) {
  pv_mock::fail_call("open", EACCES);
  const kildekort::FileOutcome denied = write_in_chunks(name_, "tekst");
  pv_mock::reset();
  EXPECT_FALSE(denied.ok);
  EXPECT_EQ(denied.error_text, std::strerror(EACCES));

  // A lock left by another run is not taken, nor removed.
  test_files::write_file(name_, "gammel");
  test_files::write_file(name_ + ".lock", "en andens");
  const kildekort::FileOutcome held = write_in_chunks(name_, "tekst");
  EXPECT_FALSE(held.ok);
  EXPECT_NE(held.error_text.find(".lock findes"), std::string::npos);
  EXPECT_EQ(test_files::read_file(name_), "gammel");
  EXPECT_EQ(test_files::read_file(name_ + ".lock"), "en andens");
  pv_mock::reset();

  const kildekort::FileOutcome folder =
      write_in_chunks(directory_name(), "tekst");
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.error_text, "det er en mappe");
  EXPECT_EQ(pv_mock::call_count("open"), 0);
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
