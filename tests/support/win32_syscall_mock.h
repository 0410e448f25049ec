// The test side of the Windows system-call seam: every call of the Windows
// platform layer comes here when it is built with PV_SYSCALL_SEAM. Each call
// goes on to the real one unless a test has armed a fault for it; the
// standard handles are the ones a test gives, and the process exit comes
// back to the test as an exception. A test may stage the console the
// process sits at.
#pragma once

#include <string>
#include <string_view>

#include "sys/win32/syscall_seam_calls.h"

namespace pv_mock {

// Matches a fault against any file: every handle, and every name of a call
// that takes a name.
inline constexpr std::string_view any_file = "";

// Times a fault stays armed: once, or until reset().
inline constexpr int forever = -1;

// Thrown by ExitProcess: the program has ended with this status.
struct ProcessExit {
  UINT status;
};

// The next `times` calls of `call` on the file fail with error, without
// calling the real function. A file is matched by the name it was opened
// under (CreateFileA's own name argument; a standard handle by the name it
// was given under). Calls of the C runtime (_open, _close) fail with error
// as their errno, every other call with error as its last error.
void fail_call(std::string_view call, DWORD error,
               std::string_view file = any_file, int times = 1);

// The next `times` calls of `call` (ReadFile or WriteFile) on the file move
// short_by bytes fewer than asked, but at least one (the real call is made
// with the smaller count).
void shorten_call(std::string_view call, DWORD short_by,
                  std::string_view file = any_file, int times = 1);

// GetStdHandle(which) gives handle (NULL and INVALID_HANDLE_VALUE included),
// which faults match under name.
void give_standard_handle(DWORD which, HANDLE handle,
                          std::string_view name = any_file);

// CreateFileA of `name` opens `instead` (with the same access, sharing and
// disposition); faults still match the handle under `name`.
void redirect_name(std::string_view name, std::string_view instead);

// FormatMessageA (FormatMessageW) of the system's message for code in
// language gives text (instead of what the system has, if anything).
void serve_message(DWORD code, WORD language, std::string_view text);
void serve_wide_message(DWORD code, WORD language, std::wstring_view text);

// FormatMessageA and FormatMessageW in language fail with
// ERROR_RESOURCE_LANG_NOT_FOUND, as on a system that has no messages in
// that language.
void lack_language(WORD language);

// The languages FormatMessageA and FormatMessageW were asked for since the
// last reset, in order, as their decimal numbers separated by blanks
// ("1033 0").
std::string asked_languages();

// GetConsoleProcessList counts this many processes at the console: 1 for a
// console of the program's own, 2 for one it shares with a command prompt.
void attach_console_processes(DWORD count);

// Standard input is a console at which `typed` is typed: GetConsoleMode
// takes its handle for a console, and each ReadConsoleW gives what is left
// up to and including the next line feed, as a console gives a typed line
// (nothing once all is read). Faults match it under the name "CONIN$".
void give_console_input(std::wstring_view typed);

// What is typed at the console input and not read yet.
std::wstring unread_console_input();

// Calls the console handler the platform layer set (SetConsoleCtrlHandler)
// with the event (CTRL_C_EVENT, CTRL_CLOSE_EVENT, ...), as the system does on
// a thread of its own; what it returns (FALSE when none is set).
BOOL send_console_event(DWORD event);

// Disarms every fault, forgets given handles, names, messages and the
// console, and closes every handle the platform layer opened and did not
// close.
void reset();

// How often `call` was made since the last reset, faulted calls included.
int call_count(std::string_view call);

// Subtle: faults armed in order are used in that order, so "short once, then
// fail forever" is two calls to arm.

} // namespace pv_mock
