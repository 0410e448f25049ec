// Runs the built program with standard output on a full device and on a pipe
// whose reader has gone: the console output cannot be written out, and the
// run must say so with its diagnostic and status 12 rather than end as a
// success.
#include <gtest/gtest.h>

#include "program_texts.h"
#include "program_under_test.h"
#include "test_files.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace program_texts;
using test_files::read_file;
using test_files::write_file;

std::string binary_path;

enum class Output { full_device, closed_pipe };

// Runs the program in work with the name on standard input; returns its exit
// status (or -1 for a signal) and leaves standard error in work/err.
int run_with_output(const fs::path &work, Output output) {
  write_file(work / "punkt.kld", valid_source);
  write_file(work / "in", "punkt.kld\n");
  int pipe_ends[2] = {-1, -1};
  if (output == Output::closed_pipe) {
    if (pipe(pipe_ends) != 0) {
      return -3;
    }
    // Nobody reads: the read end is closed before the program exists, so
    // no write of it can ever be taken.
    close(pipe_ends[0]);
  }
  pid_t pid = fork();
  if (pid == 0) {
    int out = output == Output::full_device ? open("/dev/full", O_WRONLY)
                                            : pipe_ends[1];
    test_files::exec_program(binary_path, work, out);
  }
  if (output == Output::closed_pipe) {
    close(pipe_ends[1]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ConsoleFailure : public testing::TestWithParam<Output> {};

TEST_P(ConsoleFailure, IsReportedAtTheStop) {
  fs::path work = fs::temp_directory_path() /
                  ("pv-console-" + std::to_string(getpid()) + "-" +
                   std::to_string(static_cast<int>(GetParam())));
  fs::remove_all(work);
  fs::create_directories(work);
  EXPECT_EQ(run_with_output(work, GetParam()), 12);
  EXPECT_EQ(read_file(work / "err"), output_unwritten);
  // The result file was written before the console output failed.
  EXPECT_EQ(read_file(work / "Punktvaegten.dat").size(), 173U);
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConsoleFailure,
                         testing::Values(Output::full_device,
                                         Output::closed_pipe));

} // namespace

// Usage: console_failure_test --binary PROGRAM
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  binary_path = test_files::binary_option(argc, argv);
  return RUN_ALL_TESTS();
}
