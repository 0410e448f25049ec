// Runs end-to-end cases kept as data against the built program: each case
// directory holds the standard input, the files to stage, and the expected
// standard output, standard error, exit status and files after the run.
// With PV_UPDATE_CASES=1 in the environment the expected streams and status
// are rewritten from the actual run instead, for review with git diff.
// With --launcher the program is started through another program (wine for
// the Windows executable), against the same expectations; only a case on a
// pseudo-terminal is skipped, unless --terminal-through-launcher says that the
// launcher hands the terminal to the program untouched (an emulator does).
#include <gtest/gtest.h>

#include "case_directory.h"
#include "test_files.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string binary_path;
std::string launcher; // empty: the program is started directly
// The command-line arguments of the case in progress (its args file).
std::vector<std::string> arguments;
bool terminal_through_launcher = false;
// --crlf-streams: the program ends the lines of its standard streams with
// CR LF where the cases keep LF (kildekort, whose line end is the system's,
// run as the Windows program).
bool crlf_streams = false;

// The expected stream as the program under test writes it.
std::string as_written(std::string expected) {
  if (!crlf_streams) {
    return expected;
  }
  std::string crlf;
  for (const char c : expected) {
    if (c == '\n') {
      crlf += '\r';
    }
    crlf += c;
  }
  return crlf;
}

using pv_test::expect_bytes;
using pv_test::TtySetup;
using test_files::read_file;
using test_files::write_file;

struct RunResult {
  std::string out;
  std::string err;
  int status{-1};
};

// The locale of a run: the lines NAME=value of the case's env file, or
// LANG=C when it has none.
std::vector<std::string> read_locale(const fs::path &file) {
  if (!fs::exists(file)) {
    return {"LANG=C"};
  }
  std::vector<std::string> settings;
  std::istringstream lines(read_file(file));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty()) {
      settings.push_back(line);
    }
  }
  return settings;
}

[[noreturn]] void exec_program(const fs::path &work,
                               std::vector<std::string> &locale) {
  if (chdir(work.c_str()) != 0) {
    _exit(126);
  }
  std::vector<char *> argv;
  if (!launcher.empty()) {
    argv.push_back(launcher.data());
  }
  argv.push_back(binary_path.data());
  for (std::string &argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  char path[] = "PATH=/usr/bin:/bin";
  std::vector<char *> envp{path};
  for (std::string &setting : locale) {
    envp.push_back(setting.data());
  }
  // The launcher's own settings (WINEPREFIX, WINEDEBUG) pass through.
  for (char **variable = environ; !launcher.empty() && *variable != nullptr;
       ++variable) {
    if (std::strncmp(*variable, "WINE", 4) == 0) {
      envp.push_back(*variable);
    }
  }
  envp.push_back(nullptr);
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

int wait_with_deadline(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    usleep(2000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RunResult run_plain(const fs::path &scratch, const fs::path &work,
                    const std::string &input,
                    std::vector<std::string> &locale) {
  write_file(scratch / "in", input);
  pid_t pid = fork();
  if (pid == 0) {
    int in = open((scratch / "in").c_str(), O_RDONLY);
    int out =
        open((scratch / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err =
        open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0) {
      _exit(125);
    }
    exec_program(work, locale);
  }
  RunResult result;
  result.status = wait_with_deadline(pid);
  result.out = read_file(scratch / "out");
  result.err = read_file(scratch / "err");
  return result;
}

// Runs the program with the chosen streams on a pseudo-terminal whose output
// processing and echo are off, so that the terminal shows exactly the bytes
// the program wrote. Everything the terminal received is the output.
RunResult run_on_terminal(const fs::path &scratch, const fs::path &work,
                          const std::string &input, const TtySetup &tty,
                          std::vector<std::string> &locale) {
  write_file(scratch / "in", input);
  // Subtle: echo must be off before the typed-ahead input reaches the
  // terminal, so the settings go to forkpty itself: the defaults of a fresh
  // pseudo-terminal, less echo and output processing.
  termios mode{};
  {
    int probe_master = -1;
    int probe_slave = -1;
    openpty(&probe_master, &probe_slave, nullptr, nullptr, nullptr);
    tcgetattr(probe_slave, &mode);
    close(probe_slave);
    close(probe_master);
  }
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &mode, nullptr);
  if (pid == 0) {
    if (!tty.input) {
      int in = open((scratch / "in").c_str(), O_RDONLY);
      dup2(in, 0);
    }
    if (!tty.output) {
      int out =
          open((scratch / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
    }
    if (!tty.error) {
      int err =
          open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
    }
    exec_program(work, locale);
  }
  // Subtle: the input is typed ahead; the terminal's line discipline holds
  // it until the program reads, one line per read.
  if (tty.input && !input.empty()) {
    (void)!write(master, input.data(), input.size());
  }
  std::string screen;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  bool exited = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, 20);
    if (ready > 0) {
      char chunk[4096];
      ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) {
        screen.append(chunk, static_cast<std::size_t>(got));
        continue;
      }
      if (exited) {
        break;
      }
    } else if (exited) {
      break;
    }
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      exited = true;
      break;
    }
  }
  close(master);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = tty.output ? screen : read_file(scratch / "out");
  result.err =
      tty.error ? (tty.output ? "" : screen) : read_file(scratch / "err");
  return result;
}

// The arguments of a case: one a line of its args file (none without one).
std::vector<std::string> read_arguments(const fs::path &file) {
  std::vector<std::string> words;
  if (!fs::exists(file)) {
    return words;
  }
  std::istringstream lines(read_file(file));
  std::string line;
  while (std::getline(lines, line)) {
    words.push_back(line);
  }
  return words;
}

void apply_modes(const fs::path &modes, const fs::path &work) {
  std::istringstream lines(read_file(modes));
  std::string mode;
  std::string name;
  while (lines >> mode >> name) {
    fs::permissions(work / name,
                    static_cast<fs::perms>(std::stoi(mode, nullptr, 8)));
  }
}

void run_case(const fs::path &dir) {
  if (!launcher.empty() && !terminal_through_launcher &&
      fs::exists(dir / "tty")) {
    GTEST_SKIP() << "runs on a pseudo-terminal: there Wine shows a Windows "
                    "console, which redraws the program's text with escape "
                    "sequences; console_screen_runner compares its screen";
  }
  const fs::path scratch = pv_test::stage_case("pv-case-", dir);
  const fs::path work = scratch / "work";
  if (fs::exists(dir / "modes")) {
    apply_modes(dir / "modes", work);
  }
  const std::string input = pv_test::case_file(dir, "stdin");
  arguments = read_arguments(dir / "args");
  std::vector<std::string> locale = read_locale(dir / "env");
  RunResult result =
      fs::exists(dir / "tty")
          ? run_on_terminal(scratch, work, input,
                            pv_test::read_tty_setup(dir / "tty"), locale)
          : run_plain(scratch, work, input, locale);

  if (pv_test::updating_cases()) {
    auto rewrite = [&dir](const char *name, const std::string &bytes,
                          bool keep_empty) {
      if (bytes.empty() && !keep_empty) {
        fs::remove(dir / name);
      } else {
        write_file(dir / name, bytes);
      }
    };
    rewrite("expout", result.out, false);
    rewrite("experr", result.err, false);
    rewrite("status",
            result.status == 0 ? "" : std::to_string(result.status) + "\n",
            false);
  }

  EXPECT_EQ(std::stoi(pv_test::case_file(dir, "status", "0\n")), result.status)
      << "exit status";
  expect_bytes("standard output", as_written(pv_test::case_file(dir, "expout")),
               result.out);
  expect_bytes("standard error", as_written(pv_test::case_file(dir, "experr")),
               result.err);
  pv_test::expect_files(dir, work);
  pv_test::remove_scratch(scratch);
}

} // namespace

// Usage: case_runner [--launcher PROGRAM [--terminal-through-launcher]]
//        [--crlf-streams] --binary PROGRAM --case DIR [--case DIR ...]
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  std::vector<fs::path> cases;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--terminal-through-launcher") {
      terminal_through_launcher = true;
    } else if (option == "--crlf-streams") {
      crlf_streams = true;
    } else if (i + 1 == argc) {
      break;
    } else if (option == "--launcher") {
      launcher = argv[++i];
    } else if (option == "--binary") {
      binary_path = fs::absolute(argv[++i]).string();
    } else if (option == "--case") {
      cases.emplace_back(fs::absolute(argv[++i]));
    }
  }
  pv_test::register_cases(cases, run_case);
  return RUN_ALL_TESTS();
}
