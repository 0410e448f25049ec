// POSIX bodies of the process services.
#include "sys/process.h"

#include <cfenv>
#include <csignal>
#include <iterator>
#include <unistd.h>

#include "sys/console.h"
#include "syscall.h"

namespace sys {

void set_signal_dispositions() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// The stop handler; the process holds one.
// Subtle: set once, before a signal can call it.
StopHandler stop_handler = nullptr;

constexpr int stop_signals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGABRT};

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : stop_signals) {
    sigaddset(&set, signal);
  }
  return set;
}

// Runs the handler, then ends the process by the signal itself.
extern "C" void on_stop(int signal) {
  if (stop_handler != nullptr) {
    stop_handler();
  }
  struct sigaction initial {};
  initial.sa_handler = SIG_DFL;
  sigemptyset(&initial.sa_mask);
  sigaction(signal, &initial, nullptr);
  sigset_t raised;
  sigemptyset(&raised);
  sigaddset(&raised, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &raised, nullptr);
}

} // namespace

void install_stop_handler(StopHandler handler) {
  stop_handler = handler;
  struct sigaction action {};
  action.sa_handler = on_stop;
  // A second request waits while the first is handled.
  action.sa_mask = stop_set();
  for (const int signal : stop_signals) {
    struct sigaction before {};
    // Subtle: a signal the process was started with ignored (a hang-up of a
    // run in the background, say) stays ignored.
    if (sigaction(signal, nullptr, &before) == 0 &&
        before.sa_handler == SIG_IGN && signal != SIGABRT) {
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
}

StopsHeld::StopsHeld() {
  const sigset_t set = stop_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
    if (sigismember(&before, stop_signals[i]) == 1) {
      held_before_ |= 1U << i;
    }
  }
}

// Subtle: a stop the process was started with blocked stays blocked.
StopsHeld::~StopsHeld() {
  sigset_t released;
  sigemptyset(&released);
  for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
    if ((held_before_ & (1U << i)) == 0) {
      sigaddset(&released, stop_signals[i]);
    }
  }
  sigprocmask(SIG_UNBLOCK, &released, nullptr);
}

std::uint64_t process_id() {
  return static_cast<std::uint64_t>(PV_SYSCALL(getpid)());
}

void set_floating_point_environment() {
  std::fesetround(FE_TONEAREST);
  // Exceptions are masked by default here and nothing unmasks them.
}

void request_keep_awake() {
  // Nothing to ask on this system: a console process does not keep a
  // machine from sleeping, and none of its work depends on it.
}

void exit_process(int status) {
  // Subtle: a failure to write out standard output at the very end is not
  // reported, like a library stream that is flushed at exit.
  flush_stream(StdStream::output);
  flush_stream(StdStream::error);
  PV_SYSCALL(_exit)(status);
}

} // namespace sys
