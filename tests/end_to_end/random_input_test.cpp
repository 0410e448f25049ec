// Runs the built program on many point-source files of damaged and random
// bytes: every run must end with a diagnostic status or success, never a
// crash, a hang or a sanitizer report, and the file must stay unchanged.
#include <gtest/gtest.h>

#include "program_under_test.h"
#include "test_files.h"

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test_files::read_file;
using test_files::write_file;

std::string binary_path;

// A well-formed file of a few sources, the starting point of the damage.
std::string valid_file(std::mt19937 &random) {
  int sources = static_cast<int>(random() % 6);
  std::string text = std::to_string(sources) + " kilder\r\n";
  for (int k = 0; k < 5; ++k) {
    text += "overskrift " + std::to_string(k) + "\r\n";
  }
  for (int k = 1; k <= sources; ++k) {
    text += std::to_string(k) + " 'KILDE " + std::to_string(k) + "' 575" +
            std::to_string(100 + random() % 900) + ".25 6223" +
            std::to_string(100 + random() % 900) + ".5 45.0 1.2\r\n";
    text += "1.5E-02 0.5 12 3.5e+01 1.5D-3\r\n1 1.0 0.95\r\n";
  }
  return text;
}

// Bytes that mean something to free-format input, and some that do not.
constexpr char interesting[] = {',',  '/',  '\'', '"',    '*', '(', ' ',
                                '\t', '\r', '\n', '\x1A', '.', 'E', '-',
                                '+',  '0',  '9',  'I',    'N', '\0'};

std::string damaged_file(std::mt19937 &random) {
  std::string text = valid_file(random);
  int edits = 1 + static_cast<int>(random() % 8);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    std::size_t at = random() % text.size();
    char c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                               : interesting[random() % sizeof interesting];
    switch (random() % 4) {
    case 0:
      text[at] = c;
      break;
    case 1:
      text.insert(at, 1, c);
      break;
    case 2:
      text.erase(at, 1);
      break;
    default:
      // A long run, so that values and quotes cross the end of the buffer.
      text.insert(at, 4000 + random() % 9000, c);
      break;
    }
  }
  return text;
}

std::string random_file(std::mt19937 &random) {
  std::string text(random() % 20000, '\0');
  for (char &c : text) {
    c = random() % 3 == 0 ? interesting[random() % sizeof interesting]
                          : static_cast<char>(random() % 256);
  }
  return text;
}

struct Outcome {
  int status{-1}; // exit status, or -1 for a signal, -2 for a hang
  std::string err;
};

Outcome run_program(const fs::path &work) {
  write_file(work / "in", "punkt.kld\n");
  pid_t pid = fork();
  if (pid == 0) {
    test_files::exec_program(binary_path, work, open("/dev/null", O_WRONLY));
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  Outcome outcome;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      outcome.status = -2;
      outcome.err = read_file(work / "err");
      return outcome;
    }
    usleep(1000);
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = read_file(work / "err");
  return outcome;
}

TEST(RandomInput, EndsWithSuccessOrADiagnostic) {
  fs::path work =
      fs::temp_directory_path() / ("pv-random-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::mt19937 random{20261213};
  int seen[13] = {};
  for (int round = 0; round < 300; ++round) {
    std::string bytes =
        round % 5 == 4 ? random_file(random) : damaged_file(random);
    fs::remove(work / "Punktvaegten.dat");
    write_file(work / "punkt.kld", bytes);
    Outcome outcome = run_program(work);
    SCOPED_TRACE("round " + std::to_string(round));
    if (outcome.status >= 0 && outcome.status <= 12) {
      ++seen[outcome.status];
    }
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 4 ||
                outcome.status == 8 || outcome.status == 12)
        << "status " << outcome.status << "\n"
        << outcome.err;
    EXPECT_EQ(outcome.err.find("Sanitizer"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("runtime error"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(read_file(work / "punkt.kld") == bytes)
        << "the point-source file was changed";
    if (HasFailure()) {
      write_file(work / "failing.kld", bytes);
      FAIL() << "input kept in " << (work / "failing.kld");
    }
  }
  // The damage reaches every kind of ending: success, and diagnostics of
  // each level.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[4], 0);
  EXPECT_GT(seen[8], 0);
  EXPECT_GT(seen[12], 0);
  fs::remove_all(work);
}

} // namespace

// Usage: random_input_test --binary PROGRAM
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  binary_path = test_files::binary_option(argc, argv);
  return RUN_ALL_TESTS();
}
