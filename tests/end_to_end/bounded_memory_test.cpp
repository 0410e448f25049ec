// Runs the built program on inputs with one endless value: standard input of
// NUL bytes with no line end, a point-source file of NUL bytes, and a file
// whose source name opens a quote that never closes. However long the value,
// the program's peak memory stays that of a run on a small file.
#include <gtest/gtest.h>

#include "program_under_test.h"
#include "test_files.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test_files::write_file;

std::string binary_path;

// Far more than every buffer of the program together.
constexpr off_t long_size = 64 << 20;

// Growth of the peak resident set that a run may show over the run on a
// small file: before values were bounded, these inputs took far more than
// their own length.
constexpr long allowed_growth_kib = 2048;

constexpr char header[] = "1\r\nh\r\nh\r\nh\r\nh\r\nh\r\n";

struct RunResult {
  int status{-1}; // exit status, or -1 after a signal
  long peak_kib{0};
};

// Extends the file at path with NUL bytes to long_size (a sparse file).
void extend_with_nuls(const fs::path &path) {
  fs::resize_file(path, static_cast<std::uintmax_t>(long_size));
}

RunResult run_in(const fs::path &work) {
  pid_t pid = fork();
  if (pid == 0) {
    int out = open((work / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    test_files::exec_program(binary_path, work, out);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

enum class Input { small_file, console_nuls, file_of_nuls, open_quote };

struct Expected {
  Input input;
  int status;
  const char *label;
};

class BoundedMemory : public testing::Test {
protected:
  void SetUp() override {
    work_ =
        fs::temp_directory_path() / ("pv-memory-" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }

  RunResult run(Input input) {
    write_file(work_ / "in", "punkt.kld\n");
    switch (input) {
    case Input::small_file:
      write_file(work_ / "punkt.kld",
                 std::string{header} + "1 'A' 500.0 700.0\r\n2.0\r\n1\r\n");
      break;
    case Input::console_nuls:
      write_file(work_ / "in", "");
      extend_with_nuls(work_ / "in");
      break;
    case Input::file_of_nuls:
      write_file(work_ / "punkt.kld", "");
      extend_with_nuls(work_ / "punkt.kld");
      break;
    case Input::open_quote:
      write_file(work_ / "punkt.kld", std::string{header} + "1 'KILDE");
      extend_with_nuls(work_ / "punkt.kld");
      break;
    }
    return run_in(work_);
  }

  fs::path work_;
};

TEST_F(BoundedMemory, OneEndlessValueTakesNoMoreThanASmallFile) {
  const RunResult small = run(Input::small_file);
  ASSERT_EQ(small.status, 0);
  const Expected cases[] = {
      // The name is 100 NUL bytes, and no such file exists.
      {Input::console_nuls, 8, "standard input of NUL bytes"},
      // The count is a value of NUL bytes running to the end of the file.
      {Input::file_of_nuls, 4, "a point-source file of NUL bytes"},
      {Input::open_quote, 12, "a quote that never closes"},
  };
  for (const Expected &c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult long_run = run(c.input);
    EXPECT_EQ(long_run.status, c.status);
    EXPECT_LE(long_run.peak_kib - small.peak_kib, allowed_growth_kib)
        << "peak " << long_run.peak_kib << " KiB against " << small.peak_kib
        << " KiB on a small file";
  }
}

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  binary_path = test_files::binary_option(argc, argv);
  return RUN_ALL_TESTS();
}
