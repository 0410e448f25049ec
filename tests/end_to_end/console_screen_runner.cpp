// Runs the terminal cases against the Windows program at a Wine console and
// compares what a person sees: `wine cmd` runs in a tmux pane, the program
// is started at its prompt as a person would type it, with the streams the
// case redirects redirected there, and each line of the case's input is
// typed only once the screen shows what it must show while the program
// waits for it (the question before the read, the pause before Enter).
// After the run the screen (tmux capture-pane), the exit status (echoed by
// cmd), the redirected streams and the files are compared with the case.
//
// A case's expscreen holds the screens: one before each line typed, then
// the one at the end. With PV_UPDATE_CASES=1 it is written from the actual
// run instead (each line typed when the screen has been still for a while,
// none once the program has ended), for review with git diff. Files that a
// run at a Windows console leaves different from the Linux run (a name typed
// with Danish letters is echoed in the ANSI code page) are in expwinfiles/.
#include <gtest/gtest.h>

#include "case_directory.h"
#include "test_files.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string wine;        // the wine launcher
std::string binary_path; // the Windows program
std::string tmux_program{"tmux"};
std::string socket_name; // this runner's own tmux server

using test_files::read_file;
using test_files::write_file;

// How long the screen may take to show what is expected (Wine starts a
// console in a second or two here, more on a busy machine), and how long it
// must stay still before update mode takes it as waiting.
constexpr auto screen_deadline = 60s;
constexpr auto still_time = 1500ms;
constexpr auto poll_interval = 100ms;

// Runs a command to its end with its output captured; the exit status, or
// -1 when it did not exit.
int run(const std::vector<std::string> &args, std::string *output = nullptr) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    std::vector<char *> argv;
    for (const std::string &arg : args) {
      argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string got;
  char chunk[4096];
  for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) {
    got.append(chunk, static_cast<std::size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (output != nullptr) {
    *output = got;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {tmux_program, "-L", socket_name});
  return args;
}

// The pane's text: trailing blanks and blank lines dropped.
std::string capture_screen() {
  std::string text;
  run(tmux({"capture-pane", "-p", "-t", "pv"}), &text);
  std::istringstream lines(text);
  std::string line;
  std::string screen;
  std::string blank_lines;
  while (std::getline(lines, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) {
      blank_lines += '\n';
      continue;
    }
    screen += blank_lines + line + '\n';
    blank_lines.clear();
  }
  return screen;
}

// The pane's title, which the program must leave as it is: text it was
// given is shown, never obeyed.
std::string pane_title() {
  std::string title;
  run(tmux({"display-message", "-p", "-t", "pv", "#{pane_title}"}), &title);
  return title;
}

// Whether the screen ends with a prompt of cmd's, "Z:\some\directory>".
bool ends_with_a_prompt(const std::string &screen) {
  return screen.size() >= 2 && screen.compare(screen.size() - 2, 2, ">\n") == 0;
}

// Whether cmd's prompt (">", as the runner sets it) is the screen's last
// line.
bool at_prompt(const std::string &screen) {
  return screen == ">\n" ||
         (screen.size() >= 3 &&
          screen.compare(screen.size() - 3, 3, "\n>\n") == 0);
}

// Waits until the screen satisfies done; the last screen seen.
template <typename Done> std::string wait_for_screen(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + screen_deadline;
  std::string screen = capture_screen();
  while (!done(screen) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(poll_interval);
    screen = capture_screen();
  }
  return screen;
}

// Waits until the screen has not changed for still_time.
std::string wait_until_still() {
  const auto deadline = std::chrono::steady_clock::now() + screen_deadline;
  std::string screen = capture_screen();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(poll_interval);
    std::string now = capture_screen();
    if (now != screen) {
      screen = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= still_time) {
      break;
    }
  }
  return screen;
}

void type_text(const std::string &text) {
  if (!text.empty()) {
    run(tmux({"send-keys", "-t", "pv", "-l", text}));
  }
}

void press(const std::string &key) {
  run(tmux({"send-keys", "-t", "pv", key}));
}

// Types one line of a case's input.
void type_line(const std::string &line, bool ends_with_enter) {
  type_text(line);
  if (ends_with_enter) {
    press("Enter");
  }
}

// A Unix path as Wine names it on drive Z:.
std::string windows_path(const fs::path &path) {
  std::string name = "Z:" + path.string();
  for (char &c : name) {
    c = c == '/' ? '\\' : c;
  }
  return name;
}

// The screens of expscreen, each under its mark: one before each line
// typed, the last at the end.
constexpr const char *screen_mark = "--- screen ";
constexpr const char *end_mark = "--- screen at the end";

struct Screen {
  std::string mark;
  std::string text;
};

std::vector<Screen> read_screens(const fs::path &file) {
  std::vector<Screen> screens;
  std::istringstream lines(read_file(file));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(screen_mark, 0) == 0) {
      screens.push_back({line, {}});
    } else if (!screens.empty()) {
      screens.back().text += line + '\n';
    }
  }
  return screens;
}

// Subtle: Wine's console drops a typed Ctrl-Z, with which a person ends the
// input at a Windows console, so a case that types the end of input is
// compared up to the screen before it.
constexpr const char *no_end_of_input =
    "the case types the end of input, and Wine's console drops a typed "
    "Ctrl-Z: compared up to the screen before it";

// The case's input, cut into the lines a person types.
struct TypedLine {
  std::string text;
  bool ends_with_enter{true};
};

std::vector<TypedLine> input_lines(const std::string &input) {
  std::vector<TypedLine> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back({input.substr(start), false});
      break;
    }
    lines.push_back({input.substr(start, end - start), true});
    start = end + 1;
  }
  return lines;
}

// Shows a typed line readably in expscreen's marks.
std::string shown_typed(const TypedLine &line) {
  if (line.text == "\x04") {
    return "the end of input";
  }
  if (line.text.empty()) {
    return "Enter";
  }
  return "\"" + line.text + "\"" + (line.ends_with_enter ? " and Enter" : "");
}

struct TmuxSession {
  TmuxSession(const fs::path &work) {
    const fs::path program_directory = fs::path{binary_path}.parent_path();
    std::vector<std::string> start =
        tmux({"new-session", "-d", "-s", "pv", "-x", "100", "-y", "60", "-c",
              work.string(), "--", "env", "LANG=C.UTF-8",
              "WINEPATH=" + windows_path(program_directory)});
    for (const char *name : {"WINEPREFIX", "WINEDEBUG"}) {
      if (const char *value = std::getenv(name); value != nullptr) {
        start.push_back(std::string{name} + "=" + value);
      }
    }
    start.insert(start.end(), {wine, "cmd"});
    started = run(start) == 0;
  }
  ~TmuxSession() { run(tmux({"kill-session", "-t", "pv"})); }
  bool started{false};
};

void expect_text(const std::string &what, const std::string &expected,
                 const std::string &actual) {
  EXPECT_TRUE(expected == actual) << what << " differs.\n--- expected\n"
                                  << expected << "--- actual\n"
                                  << actual;
}

void run_case(const fs::path &dir) {
  const bool update = pv_test::updating_cases();
  const fs::path scratch = pv_test::stage_case("pv-screen-", dir);
  const fs::path work = scratch / "work";
  const std::string input = pv_test::case_file(dir, "stdin");
  const pv_test::TtySetup tty = pv_test::read_tty_setup(dir / "tty");

  // The command line a person types, with the case's redirections; the
  // redirected streams' files lie beside the working directory.
  std::string command = "punktvaegten";
  if (!tty.input) {
    write_file(scratch / "in", input);
    command += " <..\\in";
  }
  if (!tty.output) {
    command += " >..\\out";
  }
  if (!tty.error) {
    command += " 2>..\\err";
  }

  std::vector<Screen> screens;
  if (!update) {
    ASSERT_TRUE(fs::exists(dir / "expscreen")) << "no expscreen";
    screens = read_screens(dir / "expscreen");
    ASSERT_FALSE(screens.empty()) << "expscreen holds no screen";
  }
  std::string recorded;
  std::string final_screen;
  {
    TmuxSession session{work};
    ASSERT_TRUE(session.started) << "tmux did not start";
    std::string screen = wait_for_screen(ends_with_a_prompt);
    ASSERT_TRUE(ends_with_a_prompt(screen)) << "no prompt from wine cmd:\n"
                                            << screen;
    // A short prompt, the same in every directory, on a clear screen.
    type_text("prompt $G");
    press("Enter");
    type_text("cls");
    press("Enter");
    auto cleared = [](const std::string &s) {
      return s.find_first_not_of('\n') == s.size() - 2 && at_prompt(s);
    };
    screen = wait_for_screen(cleared);
    ASSERT_TRUE(cleared(screen)) << "cls did not clear the screen:\n" << screen;
    const std::string title_before = pane_title();
    type_text(command);
    press("Enter");
    if (update) {
      // Wine takes a while to start the program: nothing is typed before
      // it has written anything.
      const std::string command_line = ">" + command + "\n";
      screen = wait_for_screen([&command_line](const std::string &s) {
        return s.size() < command_line.size() ||
               s.compare(s.size() - command_line.size(), command_line.size(),
                         command_line) != 0;
      });
    }

    const std::vector<TypedLine> lines =
        tty.input ? input_lines(input) : std::vector<TypedLine>{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string mark =
          std::string{screen_mark} + "before typing " + shown_typed(lines[i]);
      if (update) {
        screen = wait_until_still();
        if (at_prompt(screen)) {
          break; // the program has ended; the rest is never read
        }
        recorded += mark + "\n" + screen;
      } else {
        if (i >= screens.size() || screens[i].mark == end_mark) {
          break; // the program reads no more
        }
        ASSERT_EQ(screens[i].mark, mark) << "expscreen does not fit stdin";
        const std::string &expected = screens[i].text;
        screen = wait_for_screen(
            [&expected](const std::string &s) { return s == expected; });
        ASSERT_EQ(screen, expected)
            << "the screen before typing line " << i + 1 << " differs";
      }
      if (lines[i].text == "\x04") {
        if (update) {
          write_file(dir / "expscreen", recorded);
        }
        pv_test::remove_scratch(scratch);
        GTEST_SKIP() << no_end_of_input;
      }
      type_line(lines[i].text, lines[i].ends_with_enter);
    }
    screen = wait_for_screen(at_prompt);
    ASSERT_TRUE(at_prompt(screen)) << "the program did not end:\n" << screen;
    type_text("echo exit status %ERRORLEVEL%");
    press("Enter");
    final_screen = wait_for_screen([](const std::string &s) {
      return at_prompt(s) && s.find("\nexit status ") != std::string::npos;
    });
    EXPECT_EQ(pane_title(), title_before) << "the program changed the title";
  }
  if (update) {
    write_file(dir / "expscreen", recorded + end_mark + "\n" + final_screen);
  } else {
    ASSERT_EQ(screens.back().mark, end_mark) << "expscreen has no end";
    expect_text("the screen at the end", screens.back().text, final_screen);
  }

  const std::string expected_status = pv_test::case_file(dir, "status", "0\n");
  EXPECT_NE(final_screen.find("\nexit status " + expected_status),
            std::string::npos)
      << "exit status: expected " << expected_status;
  if (!tty.output) {
    pv_test::expect_bytes("standard output", pv_test::case_file(dir, "expout"),
                          read_file(scratch / "out"));
  }
  if (!tty.error) {
    pv_test::expect_bytes("standard error", pv_test::case_file(dir, "experr"),
                          read_file(scratch / "err"));
  }
  pv_test::expect_files(dir, work, dir / "expwinfiles");
  pv_test::remove_scratch(scratch);
}

} // namespace

// Usage: console_screen_runner --launcher WINE [--tmux TMUX]
//        --binary PROGRAM.exe --case DIR [--case DIR ...]
int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  std::vector<fs::path> cases;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string option = argv[i];
    if (option == "--launcher") {
      wine = argv[++i];
    } else if (option == "--tmux") {
      tmux_program = argv[++i];
    } else if (option == "--binary") {
      binary_path = fs::absolute(argv[++i]).string();
    } else if (option == "--case") {
      cases.emplace_back(fs::absolute(argv[++i]));
    }
  }
  socket_name = "pv-screen-" + std::to_string(getpid());
  pv_test::register_cases(cases, run_case);
  const int result = RUN_ALL_TESTS();
  run(tmux({"kill-server"}));
  return result;
}
