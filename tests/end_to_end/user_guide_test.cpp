// The user guide quotes what the program writes: the diagnostics a user
// meets most, with their exit statuses, and the result file of the bundled
// example. Each is run here, and the guide must hold the text byte for byte
// (with LF for CR LF, as the guide is kept). The names the guide shows as
// typed are run too, each with the outcome the guide gives it.
#include <gtest/gtest.h>

#include "program_under_test.h"
#include "test_files.h"

#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test_files::read_file;
using test_files::write_file;

std::string binary_path;
std::string guide_path;
std::string example_path;

std::string without_carriage_returns(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct Outcome {
  int status{-1};
  std::string err;
};

// Runs the program in work with the name typed on standard input.
Outcome run_program(const fs::path &work, const std::string &name) {
  write_file(work / "in", name + "\n");
  const pid_t pid = fork();
  if (pid == 0) {
    test_files::exec_program(binary_path, work,
                             open("/dev/null", O_WRONLY | O_CLOEXEC));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          read_file(work / "err")};
}

struct DiagnosticCase {
  const char *name;
  const char *typed;  // the line typed at the prompt
  const char *source; // staged as punkt.kld; null: no file
  const char *folder; // staged as FOLDER/punkt.kld instead; null: none
  int status;
};

void PrintTo(const DiagnosticCase &c, std::ostream *os) { *os << c.name; }

class GuideDiagnostic : public testing::TestWithParam<DiagnosticCase> {};

TEST_P(GuideDiagnostic, IsQuotedAsWritten) {
  const DiagnosticCase &c = GetParam();
  const fs::path work = fs::temp_directory_path() /
                        ("pv-guide-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(work);
  fs::create_directories(work);
  if (c.folder != nullptr) {
    fs::create_directories(work / c.folder);
    write_file(work / c.folder / "punkt.kld", c.source);
  } else if (c.source != nullptr) {
    write_file(work / "punkt.kld", c.source);
  }
  const Outcome run = run_program(work, c.typed);
  EXPECT_EQ(run.status, c.status);
  const std::string guide = read_file(guide_path);
  const std::string text = without_carriage_returns(run.err);
  EXPECT_NE(guide.find("\n" + text), std::string::npos)
      << "the guide does not quote:\n"
      << text;
  EXPECT_NE(guide.find("(status " + std::to_string(c.status) + ")"),
            std::string::npos);
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, GuideDiagnostic,
    testing::Values(DiagnosticCase{"FileNotFound", "punkt.kld", nullptr,
                                   nullptr, 8},
                    DiagnosticCase{"PathWithSlashUnquoted", "data/punkt.kld",
                                   "1\r\n", "data", 8},
                    DiagnosticCase{"MisplacedSlash", "'data//punkt.kld'",
                                   "1\r\n", "data", 8},
                    DiagnosticCase{"NotANumber", "punkt.kld",
                                   "1\r\nh\r\nh\r\nh\r\nh\r\nh\r\n"
                                   "1 'KILDE 1' 5OO.0 700.0 25.0 1.5\r\n"
                                   "2.0 0.15 0.02\r\n120.0 8.5\r\n",
                                   nullptr, 4},
                    DiagnosticCase{"FileEndsEarly", "punkt.kld",
                                   "2\r\nh\r\nh\r\nh\r\nh\r\nh\r\n"
                                   "1 'KILDE 1' 500.0 700.0 25.0 1.5\r\n"
                                   "2.0 0.15 0.02\r\n120.0 8.5\r\n",
                                   nullptr, 12}),
    [](const auto &tested) { return std::string{tested.param.name}; });

// The example result file: its records as the guide shows them, the
// padding of the name left out.
TEST(Guide, QuotesTheExampleResult) {
  const fs::path work =
      fs::temp_directory_path() / ("pv-guide-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(example_path, work / "punkter.kld");
  ASSERT_EQ(run_program(work, "punkter.kld").status, 0);
  std::string result =
      without_carriage_returns(read_file(work / "Punktvaegten.dat"));
  const std::string padded_name = "punkter.kld" + std::string(89, ' ');
  ASSERT_NE(result.find(padded_name), std::string::npos);
  result.replace(result.find(padded_name), padded_name.size(), "punkter.kld");
  EXPECT_NE(read_file(guide_path).find("\n" + result), std::string::npos)
      << "the guide does not show:\n"
      << result;
  fs::remove_all(work);
}

struct TypedName {
  const char *name;
  const char *typed; // as the guide shows it
  int status;
  const char *message; // how standard error begins; null: a success
};

void PrintTo(const TypedName &c, std::ostream *os) { *os << c.name; }

class GuideName : public testing::TestWithParam<TypedName> {};

constexpr const char *not_found = "The value of the STATUS specifier";
constexpr const char *directory = "An I/O statement cannot be executed for a "
                                  "directory";
constexpr const char *invalid_name = "The value of the FILE specifier";

// The example file is staged as data/punkter.kld and as
// "mine data/punkter.kld".
TEST_P(GuideName, HasTheOutcomeTheGuideGives) {
  const TypedName &c = GetParam();
  EXPECT_NE(read_file(guide_path).find(c.typed), std::string::npos)
      << "the guide does not show " << c.typed;
  const fs::path work = fs::temp_directory_path() /
                        ("pv-guide-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(work);
  for (const char *folder : {"data", "mine data"}) {
    fs::create_directories(work / folder);
    fs::copy_file(example_path, work / folder / "punkter.kld");
  }
  const Outcome run = run_program(work, c.typed);
  EXPECT_EQ(run.status, c.status);
  if (c.message != nullptr) {
    EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GuideName,
    testing::Values(
        TypedName{"BackslashPath", "data\\punkter.kld", 0, nullptr},
        TypedName{"DoubledBackslash", "data\\\\punkter.kld", 0, nullptr},
        TypedName{"SlashPathQuoted", "'data/punkter.kld'", 0, nullptr},
        TypedName{"BlankQuoted", "'mine data\\punkter.kld'", 0, nullptr},
        TypedName{"BlankUnquoted", "mine data\\punkter.kld", 8, not_found},
        TypedName{"SlashPathUnquoted", "data/punkter.kld", 8, directory},
        TypedName{"DoubledSlash", "'data//punkter.kld'", 8, invalid_name},
        TypedName{"BackslashThenSlash", "'data\\/punkter.kld'", 8,
                  invalid_name}),
    [](const auto &tested) { return std::string{tested.param.name}; });

} // namespace

// Usage: user_guide_test --binary PROGRAM --guide GUIDE --example KLD
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  binary_path = test_files::binary_option(argc, argv);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string{argv[i]} == "--guide") {
      guide_path = argv[i + 1];
    } else if (std::string{argv[i]} == "--example") {
      example_path = argv[i + 1];
    }
  }
  return RUN_ALL_TESTS();
}
