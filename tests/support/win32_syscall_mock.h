// The test side of the Windows system-call seam: every call of the Windows
// platform layer comes here when it is built with PV_SYSCALL_MOCK. Each call
// goes on to the real one unless a test has armed a fault for it; the
// standard handles are the ones a test gives, and the process exit comes
// back to the test as an exception.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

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

// FormatMessageA of the system's message for code in language gives text
// (instead of what the system has, if anything).
void serve_message(DWORD code, WORD language, std::string_view text);

// FormatMessageA in language fails with ERROR_RESOURCE_LANG_NOT_FOUND, as
// on a system that has no messages in that language.
void lack_language(WORD language);

// The languages FormatMessageA was asked for since the last reset, in
// order, as their decimal numbers separated by blanks ("1033 0").
std::string asked_languages();

// Disarms every fault, forgets given handles, names and messages, and
// closes every handle the platform layer opened and did not close.
void reset();

// How often `call` was made since the last reset, faulted calls included.
int call_count(std::string_view call);

// Subtle: faults armed in order are used in that order, so "short once, then
// fail forever" is two calls to arm.

// The console streams and the console device.
HANDLE GetStdHandle(DWORD which);
BOOL GetConsoleMode(HANDLE handle, LPDWORD mode);
BOOL WriteConsoleW(HANDLE handle, const VOID *text, DWORD count,
                   LPDWORD written, LPVOID reserved);
BOOL ReadConsoleW(HANDLE handle, LPVOID text, DWORD count, LPDWORD got,
                  PCONSOLE_READCONSOLE_CONTROL control);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int count,
                        LPSTR bytes, int size, LPCCH default_char,
                        LPBOOL used_default);

// Files.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD attributes, HANDLE template_file);
BOOL ReadFile(HANDLE handle, LPVOID data, DWORD count, LPDWORD got,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE handle, LPCVOID data, DWORD count, LPDWORD put,
               LPOVERLAPPED overlapped);
BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size);
BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER offset,
                      PLARGE_INTEGER position, DWORD method);
BOOL SetEndOfFile(HANDLE handle);
BOOL CloseHandle(HANDLE handle);
DWORD GetFileType(HANDLE handle);
BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data);
DWORD GetLastError();
int _open(const char *name, int flags, int mode);
int _close(int fd);

// Error texts.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                     LPSTR text, DWORD size, va_list *arguments);

// Wide-character names, the command line and the console's processes:
// straight through to the real calls.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD attributes, HANDLE template_file);
BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data);
int _wopen(const wchar_t *name, int flags, int mode);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH bytes, int count,
                        LPWSTR wide, int size);
LPWSTR GetCommandLineW();
LPWSTR *CommandLineToArgvW(LPCWSTR line, int *count);
HLOCAL LocalFree(HLOCAL memory);
DWORD GetConsoleProcessList(LPDWORD processes, DWORD count);

// The process.
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE state);
[[noreturn]] void ExitProcess(UINT status);

} // namespace pv_mock
