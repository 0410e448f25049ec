// Runs the built program in the surroundings a careless or hostile caller can
// give it: a standard stream closed at start, a named pipe as the
// point-source file or as the result file, a file-size limit of zero,
// standard error failing under a controlling terminal. Each run ends as it
// should, with its diagnostic where there is one, and leaves the files it
// must not touch as they were.
#include <gtest/gtest.h>

#include "program_texts.h"
#include "program_under_test.h"
#include "test_files.h"
#include "test_text.h"

#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test_files::read_file;
using test_files::write_file;

std::string binary_path;

// Subtle: a safety net, not a measure. A run that hangs is ended by SIGALRM
// after this long and fails its test instead of holding up the suite.
constexpr unsigned hang_bound_seconds = 20;

using namespace program_texts;
using pv_test::location;

// How the program is started.
struct Start {
  int closed_descriptor{-1};  // 0, 1 or 2: a standard stream it gets closed
  bool no_file_growth{false}; // a file-size limit of zero bytes
};

struct Outcome {
  int status{-1};  // the exit status; -1 when a signal ended the run
  std::string out; // what reached standard output
  std::string err; // what reached standard error
};

std::string read_to_end(int fd) {
  std::string bytes;
  char block[4096];
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0) {
    bytes.append(block, static_cast<std::size_t>(got));
  }
  return bytes;
}

int exit_status(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program in work with "p.kld" typed on standard input and its
// standard output and error on pipes. The run has no controlling terminal,
// so nothing reaches the console device.
Outcome run_program(const fs::path &work, Start start) {
  write_file(work / "in", "p.kld\n");
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    return {-3, {}, {}};
  }
  pid_t pid = fork();
  if (pid == 0) {
    int in = open((work / "in").c_str(), O_RDONLY | O_CLOEXEC);
    const rlimit no_growth{0, 0};
    if (in < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 ||
        dup2(err[1], 2) < 0 || chdir(work.c_str()) != 0 || setsid() < 0 ||
        (start.no_file_growth && setrlimit(RLIMIT_FSIZE, &no_growth) != 0)) {
      _exit(125);
    }
    if (start.closed_descriptor >= 0) {
      close(start.closed_descriptor);
    }
    alarm(hang_bound_seconds);
    char *const argv[] = {const_cast<char *>(binary_path.c_str()), nullptr};
    execv(binary_path.c_str(), argv);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome outcome;
  outcome.out = read_to_end(out[0]);
  outcome.err = read_to_end(err[0]);
  close(out[0]);
  close(err[0]);
  outcome.status = exit_status(pid);
  return outcome;
}

class Environment : public testing::Test {
protected:
  void SetUp() override {
    std::string templ =
        (fs::temp_directory_path() / "pv-environment-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    work_ = templ;
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
};

// ---------------------------------------------------------------------------
// A standard stream closed at start: it stays closed, so what is written to
// it fails as before, and no file the program opens stands in for it.

struct ClosedStreamCase {
  const char *name;
  int descriptor;
  const char *source;
  int status;
  std::string out; // when standard output is open
  std::string err; // when standard error is open
  bool result_written;
};

void PrintTo(const ClosedStreamCase &c, std::ostream *os) { *os << c.name; }

class ClosedStream : public Environment,
                     public testing::WithParamInterface<ClosedStreamCase> {};

TEST_P(ClosedStream, TouchesNoDataFile) {
  const ClosedStreamCase &c = GetParam();
  write_file(work_ / "p.kld", c.source);
  Outcome run = run_program(work_, {c.descriptor, false});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(read_file(work_ / "p.kld"), c.source);
  if (c.result_written) {
    EXPECT_EQ(read_file(work_ / "Punktvaegten.dat"), result_of_valid_source);
  } else {
    EXPECT_FALSE(fs::exists(work_ / "Punktvaegten.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStream,
    testing::Values(ClosedStreamCase{"InputFailingSource", 0, failing_source,
                                     12, prompt_only, name_unreadable, false},
                    ClosedStreamCase{"InputValidSource", 0, valid_source, 12,
                                     prompt_only, name_unreadable, false},
                    ClosedStreamCase{"OutputFailingSource", 1, failing_source,
                                     4, "", count_unreadable, false},
                    ClosedStreamCase{"OutputValidSource", 1, valid_source, 12,
                                     "", output_unwritten, true},
                    ClosedStreamCase{"ErrorFailingSource", 2, failing_source, 4,
                                     prompt_only, "", false},
                    ClosedStreamCase{"ErrorValidSource", 2, valid_source, 0,
                                     full_output, "", true}),
    [](const auto &tested) { return std::string{tested.param.name}; });

// ---------------------------------------------------------------------------
// A named pipe as the point-source file is read to its end: the run ends
// exactly as with the same bytes in a regular file.

struct PipeCase {
  const char *name;
  const char *source;
  int status; // of the run, from a regular file or a pipe
};

void PrintTo(const PipeCase &c, std::ostream *os) { *os << c.name; }

class PipeSource : public Environment,
                   public testing::WithParamInterface<PipeCase> {};

// Writes the bytes into the named pipe from a process of its own, which
// waits at the open until the program opens the pipe for reading.
pid_t start_writer(const fs::path &pipe_name, const std::string &bytes) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(hang_bound_seconds);
    int fd = open(pipe_name.c_str(), O_WRONLY);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) !=
                      static_cast<ssize_t>(bytes.size())) {
      _exit(125);
    }
    _exit(close(fd) == 0 ? 0 : 125);
  }
  return pid;
}

TEST_P(PipeSource, IsReadToItsEnd) {
  const PipeCase &c = GetParam();
  const fs::path regular = work_ / "regular";
  const fs::path piped = work_ / "piped";
  fs::create_directories(regular);
  fs::create_directories(piped);
  write_file(regular / "p.kld", c.source);
  ASSERT_EQ(mkfifo((piped / "p.kld").c_str(), 0644), 0);

  Outcome expected = run_program(regular, {});
  pid_t writer = start_writer(piped / "p.kld", c.source);
  Outcome run = run_program(piped, {});
  EXPECT_EQ(exit_status(writer), 0);

  EXPECT_EQ(expected.status, c.status);
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.out, expected.out);
  EXPECT_EQ(run.err, expected.err);
  EXPECT_EQ(read_file(piped / "Punktvaegten.dat"),
            read_file(regular / "Punktvaegten.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PipeSource,
    testing::Values(PipeCase{"EndsInTheHeader", "1\r\nh\r\nh\r\n", 12},
                    PipeCase{"Valid", valid_source, 0}),
    [](const auto &tested) { return std::string{tested.param.name}; });

// ---------------------------------------------------------------------------
// A file-size limit of zero: writing the result file fails like a full disk,
// with the diagnostic, and a result file from before keeps its content.

// A result file from an earlier run, longer than a new one.
const std::string old_result = std::string(300, 'z') + "\r\n";

class FileSizeLimit : public Environment,
                      public testing::WithParamInterface<bool> {};

TEST_P(FileSizeLimit, FailsTheWriteWithItsDiagnostic) {
  const bool result_before = GetParam();
  write_file(work_ / "p.kld", valid_source);
  if (result_before) {
    write_file(work_ / "Punktvaegten.dat", old_result);
  }
  Outcome run = run_program(work_, {-1, true});
  EXPECT_EQ(run.status, 12);
  // Subtle: closing the result unit at the end fails once more, which ends
  // the process at once: the prompt's line end is never written.
  EXPECT_EQ(run.out, banner_and_prompt);
  EXPECT_EQ(run.err, "File too large (WriteFile, errno=27, unit=20).\r\n" +
                         location(52));
  // The connect creates a missing result file, empty.
  EXPECT_EQ(read_file(work_ / "Punktvaegten.dat"),
            result_before ? old_result : "");
  EXPECT_EQ(read_file(work_ / "p.kld"), valid_source);
}

INSTANTIATE_TEST_SUITE_P(ResultFileBefore, FileSizeLimit, testing::Bool());

// ---------------------------------------------------------------------------
// A named pipe as the result file gets the four records, as a regular file
// would, and is never cut; with no reader at the other end the run still
// ends instead of waiting.

class PipeResult : public Environment,
                   public testing::WithParamInterface<bool> {};

TEST_P(PipeResult, GetsTheRecords) {
  const bool reader_present = GetParam();
  write_file(work_ / "p.kld", valid_source);
  ASSERT_EQ(mkfifo((work_ / "Punktvaegten.dat").c_str(), 0644), 0);
  // The reader's end is open before the run starts and stays open after it,
  // so what the run wrote waits in the pipe whatever the scheduling; once
  // the run has ended, nothing writes, and the read ends at the pipe's end.
  const int reader = reader_present ? open((work_ / "Punktvaegten.dat").c_str(),
                                           O_RDONLY | O_NONBLOCK)
                                    : -1;
  if (reader_present) {
    ASSERT_GE(reader, 0);
  }
  Outcome run = run_program(work_, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, full_output);
  EXPECT_EQ(run.err, pause_text);
  if (reader_present) {
    EXPECT_EQ(read_to_end(reader), result_of_valid_source);
    close(reader);
  }
  EXPECT_TRUE(fs::is_fifo(work_ / "Punktvaegten.dat"));
}

INSTANTIATE_TEST_SUITE_P(Reader, PipeResult, testing::Bool(),
                         [](const auto &tested) {
                           return std::string{tested.param ? "Reading"
                                                           : "Absent"};
                         });

// ---------------------------------------------------------------------------
// Standard error that cannot be written: the pause text goes to the
// controlling terminal instead, and the run does not wait there.

TEST_F(Environment, PauseTextFallsBackToTheTerminal) {
  write_file(work_ / "p.kld", valid_source);
  write_file(work_ / "in", "p.kld\n");
  int terminal = -1;
  // The child's controlling terminal is the new pseudo-terminal, in its
  // default modes (output processing on, as a person's terminal has it).
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // Subtle: the terminal stays open on a descriptor of its own, as a
    // shell's does; with no descriptor of it left the terminal would hang up.
    int kept_terminal = dup(0);
    int in = open((work_ / "in").c_str(), O_RDONLY);
    int out = open((work_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("/dev/full", O_WRONLY);
    if (kept_terminal < 0 || in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 ||
        dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work_.c_str()) != 0) {
      _exit(125);
    }
    alarm(hang_bound_seconds);
    char *const argv[] = {const_cast<char *>(binary_path.c_str()), nullptr};
    execv(binary_path.c_str(), argv);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Subtle: reading the terminal fails with EIO once the child has gone and
  // the last descriptor of its side is closed.
  const std::string screen = read_to_end(terminal);
  close(terminal);
  EXPECT_EQ(exit_status(pid), 0);
  EXPECT_EQ(screen, pause_text);
  EXPECT_EQ(read_file(work_ / "out"), full_output);
  EXPECT_EQ(read_file(work_ / "Punktvaegten.dat"), result_of_valid_source);
}

} // namespace

// Usage: process_environment_test --binary PROGRAM
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  binary_path = test_files::binary_option(argc, argv);
  return RUN_ALL_TESTS();
}
