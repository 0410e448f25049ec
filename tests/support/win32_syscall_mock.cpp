// The test side of the Windows system-call seam: armed faults, given
// standard handles, served messages, a staged console, call counts, and the
// forwarding of every other call to the real one.
#include "win32_syscall_mock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <io.h>
#include <optional>
#include <vector>

namespace pv_mock {
namespace {

enum class FaultKind { fail, shorten };

struct Fault {
  std::string call;
  FaultKind kind;
  DWORD error{0};    // the last error (or errno) of a failing call
  DWORD short_by{0}; // bytes fewer than asked
  std::string file;  // any_file, or the name the file is known by
  int times{1};      // calls left, or forever
};

struct NamedHandle {
  HANDLE handle;
  std::string name;
  bool opened; // by the platform layer, and not yet closed
};

// A message served for FormatMessageA (char) or FormatMessageW (wchar_t).
template <typename Char> struct Message {
  DWORD code;
  WORD language;
  std::basic_string<Char> text;
};

struct State {
  std::vector<Fault> faults;
  std::vector<std::pair<std::string, int>> counts;
  std::vector<NamedHandle> handles;
  std::vector<std::pair<std::string, std::string>> redirections;
  std::vector<Message<char>> messages;
  std::vector<Message<wchar_t>> wide_messages;
  std::vector<WORD> lacking_languages;
  std::string languages_asked;
  bool given[3]{};
  HANDLE standard[3]{};
  std::optional<DWORD> console_processes; // else the real count
  HANDLE console_input{nullptr};          // the staged console's input
  std::wstring typed;                     // typed at it and not read yet
};

State &state() {
  static State s;
  return s;
}

int standard_index(DWORD which) {
  return which == STD_INPUT_HANDLE ? 0 : which == STD_OUTPUT_HANDLE ? 1 : 2;
}

void count_call(std::string_view call) {
  for (auto &[name, calls] : state().counts) {
    if (name == call) {
      ++calls;
      return;
    }
  }
  state().counts.emplace_back(std::string{call}, 1);
}

void arm(Fault fault) {
  if (fault.times == 0 || fault.times < forever) {
    std::abort(); // a test that arms nothing is a broken test
  }
  state().faults.push_back(std::move(fault));
}

// The name a handle is known by; empty when it has none.
std::string_view name_of(HANDLE handle) {
  for (const NamedHandle &known : state().handles) {
    if (known.handle == handle) {
      return known.name;
    }
  }
  return {};
}

// The first armed fault for the call on the file, used up by one; a null
// pointer when the call is to go through.
const Fault *take_fault(std::string_view call, std::string_view file) {
  for (Fault &fault : state().faults) {
    if (fault.call != call || fault.times == 0) {
      continue;
    }
    if (!fault.file.empty() && fault.file != file) {
      continue;
    }
    if (fault.times != forever) {
      --fault.times;
    }
    return &fault;
  }
  return nullptr;
}

// Applies a failing fault: true when the call is to fail, with its last
// error set. False for a shortening one, which the caller applies.
bool refuse(const Fault *fault) {
  if (fault == nullptr || fault->kind != FaultKind::fail) {
    return false;
  }
  ::SetLastError(fault->error);
  return true;
}

DWORD shortened(DWORD count, const Fault *fault) {
  if (fault == nullptr || fault->kind != FaultKind::shorten) {
    return count;
  }
  // Subtle: a call that comes up short still moves a byte; one that moves
  // nothing is another fault (the end of a file, a failing write).
  if (count == 0) {
    return 0;
  }
  return count > fault->short_by ? count - fault->short_by : 1;
}

// A faulted call on a handle, by the handle's name.
const Fault *handle_fault(std::string_view call, HANDLE handle) {
  count_call(call);
  return take_fault(call, name_of(handle));
}

void forget(HANDLE handle) {
  std::erase_if(state().handles, [handle](const NamedHandle &known) {
    return known.handle == handle;
  });
}

// Subtle: a handle value comes again once its handle is closed, so a new
// name replaces whatever the value was known by before.
void remember(HANDLE handle, std::string_view name, bool opened) {
  forget(handle);
  state().handles.push_back({handle, std::string{name}, opened});
}

// Whether a FormatMessage call in language is to fail, with its last error
// set; the language is noted as asked for.
bool refuse_message(std::string_view call, DWORD language) {
  count_call(call);
  State &s = state();
  if (!s.languages_asked.empty()) {
    s.languages_asked += ' ';
  }
  s.languages_asked += std::to_string(language);
  if (refuse(take_fault(call, any_file))) {
    return true;
  }
  for (WORD lacking : s.lacking_languages) {
    if (lacking == language) {
      ::SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
      return true;
    }
  }
  return false;
}

// Gives the message served for code in language, if any, with its end
// into the caller's room: its length, or 0 with ERROR_INSUFFICIENT_BUFFER
// when it does not fit. False when none is served.
template <typename Char>
bool give_served(const std::vector<Message<Char>> &messages, DWORD code,
                 DWORD language, Char *text, DWORD size, DWORD &length) {
  for (const Message<Char> &message : messages) {
    if (message.code != code || message.language != language) {
      continue;
    }
    length = 0;
    if (message.text.size() >= size) {
      ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    } else {
      std::copy_n(message.text.c_str(), message.text.size() + 1, text);
      length = static_cast<DWORD>(message.text.size());
    }
    return true;
  }
  return false;
}

// The console handler the platform layer set, if any.
PHANDLER_ROUTINE console_handler = nullptr;

} // namespace

void fail_call(std::string_view call, DWORD error, std::string_view file,
               int times) {
  arm({std::string{call}, FaultKind::fail, error, 0, std::string{file}, times});
}

void shorten_call(std::string_view call, DWORD short_by, std::string_view file,
                  int times) {
  arm({std::string{call}, FaultKind::shorten, 0, short_by, std::string{file},
       times});
}

void give_standard_handle(DWORD which, HANDLE handle, std::string_view name) {
  const int index = standard_index(which);
  state().given[index] = true;
  state().standard[index] = handle;
  if (!name.empty() && handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    remember(handle, name, false);
  }
}

void redirect_name(std::string_view name, std::string_view instead) {
  state().redirections.emplace_back(std::string{name}, std::string{instead});
}

void serve_message(DWORD code, WORD language, std::string_view text) {
  state().messages.push_back({code, language, std::string{text}});
}

void serve_wide_message(DWORD code, WORD language, std::wstring_view text) {
  state().wide_messages.push_back({code, language, std::wstring{text}});
}

void lack_language(WORD language) {
  state().lacking_languages.push_back(language);
}

std::string asked_languages() { return state().languages_asked; }

void attach_console_processes(DWORD count) {
  state().console_processes = count;
}

void give_console_input(std::wstring_view typed) {
  // Subtle: the handle is an event's, which no real call takes for a
  // console or reads from.
  HANDLE handle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  give_standard_handle(STD_INPUT_HANDLE, handle);
  remember(handle, "CONIN$", true);
  state().console_input = handle;
  state().typed = typed;
}

std::wstring unread_console_input() { return state().typed; }

void reset() {
  for (const NamedHandle &known : state().handles) {
    if (known.opened) {
      ::CloseHandle(known.handle);
    }
  }
  state() = State{};
}

int call_count(std::string_view call) {
  for (const auto &[name, calls] : state().counts) {
    if (name == call) {
      return calls;
    }
  }
  return 0;
}

BOOL send_console_event(DWORD event) {
  return console_handler != nullptr ? console_handler(event) : FALSE;
}

} // namespace pv_mock

// The calls of the seam, served here.
namespace pv_seam {

using namespace pv_mock;

HANDLE GetStdHandle(DWORD which) {
  count_call("GetStdHandle");
  const int index = standard_index(which);
  if (state().given[index]) {
    return state().standard[index];
  }
  return ::GetStdHandle(which);
}

BOOL GetConsoleMode(HANDLE handle, LPDWORD mode) {
  if (refuse(handle_fault("GetConsoleMode", handle))) {
    return FALSE;
  }
  if (handle != nullptr && handle == state().console_input) {
    *mode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
    return TRUE;
  }
  return ::GetConsoleMode(handle, mode);
}

BOOL WriteConsoleW(HANDLE handle, const VOID *text, DWORD count,
                   LPDWORD written, LPVOID reserved) {
  if (refuse(handle_fault("WriteConsoleW", handle))) {
    return FALSE;
  }
  return ::WriteConsoleW(handle, text, count, written, reserved);
}

BOOL ReadConsoleW(HANDLE handle, LPVOID text, DWORD count, LPDWORD got,
                  PCONSOLE_READCONSOLE_CONTROL control) {
  if (refuse(handle_fault("ReadConsoleW", handle))) {
    return FALSE;
  }
  if (handle != nullptr && handle == state().console_input) {
    std::wstring &typed = state().typed;
    const std::size_t line_end = typed.find(L'\n');
    const std::size_t line =
        line_end == std::wstring::npos ? typed.size() : line_end + 1;
    const std::size_t given = std::min<std::size_t>(line, count);
    std::copy_n(typed.data(), given, static_cast<wchar_t *>(text));
    typed.erase(0, given);
    *got = static_cast<DWORD>(given);
    return TRUE;
  }
  return ::ReadConsoleW(handle, text, count, got, control);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int count,
                        LPSTR bytes, int size, LPCCH default_char,
                        LPBOOL used_default) {
  count_call("WideCharToMultiByte");
  if (refuse(take_fault("WideCharToMultiByte", any_file))) {
    return 0;
  }
  return ::WideCharToMultiByte(code_page, flags, wide, count, bytes, size,
                               default_char, used_default);
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD attributes, HANDLE template_file) {
  count_call("CreateFileA");
  if (refuse(take_fault("CreateFileA", name))) {
    return INVALID_HANDLE_VALUE;
  }
  const char *opened_name = name;
  for (const auto &[from, to] : state().redirections) {
    if (from == name) {
      opened_name = to.c_str();
    }
  }
  HANDLE handle = ::CreateFileA(opened_name, access, share, security,
                                disposition, attributes, template_file);
  if (handle != INVALID_HANDLE_VALUE) {
    remember(handle, name, true);
  }
  return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID data, DWORD count, LPDWORD got,
              LPOVERLAPPED overlapped) {
  const Fault *fault = handle_fault("ReadFile", handle);
  if (refuse(fault)) {
    *got = 0;
    return FALSE;
  }
  return ::ReadFile(handle, data, shortened(count, fault), got, overlapped);
}

BOOL WriteFile(HANDLE handle, LPCVOID data, DWORD count, LPDWORD put,
               LPOVERLAPPED overlapped) {
  const Fault *fault = handle_fault("WriteFile", handle);
  if (refuse(fault)) {
    *put = 0;
    return FALSE;
  }
  return ::WriteFile(handle, data, shortened(count, fault), put, overlapped);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  if (refuse(handle_fault("GetFileSizeEx", handle))) {
    return FALSE;
  }
  return ::GetFileSizeEx(handle, size);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER offset,
                      PLARGE_INTEGER position, DWORD method) {
  if (refuse(handle_fault("SetFilePointerEx", handle))) {
    return FALSE;
  }
  return ::SetFilePointerEx(handle, offset, position, method);
}

BOOL SetEndOfFile(HANDLE handle) {
  if (refuse(handle_fault("SetEndOfFile", handle))) {
    return FALSE;
  }
  return ::SetEndOfFile(handle);
}

BOOL CloseHandle(HANDLE handle) {
  // Subtle: a failing close leaves the handle open; reset() closes it.
  if (refuse(handle_fault("CloseHandle", handle))) {
    return FALSE;
  }
  forget(handle);
  return ::CloseHandle(handle);
}

DWORD GetFileType(HANDLE handle) {
  if (refuse(handle_fault("GetFileType", handle))) {
    return FILE_TYPE_UNKNOWN;
  }
  return ::GetFileType(handle);
}

BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data) {
  count_call("GetFileAttributesExA");
  if (refuse(take_fault("GetFileAttributesExA", name))) {
    return FALSE;
  }
  return ::GetFileAttributesExA(name, level, data);
}

BOOL GetFileInformationByHandle(HANDLE handle,
                                LPBY_HANDLE_FILE_INFORMATION information) {
  if (refuse(handle_fault("GetFileInformationByHandle", handle))) {
    return FALSE;
  }
  return ::GetFileInformationByHandle(handle, information);
}

DWORD GetLastError() { return ::GetLastError(); }

int _open(const char *name, int flags, int mode) {
  count_call("_open");
  if (const Fault *fault = take_fault("_open", name);
      fault != nullptr && fault->kind == FaultKind::fail) {
    errno = static_cast<int>(fault->error);
    return -1;
  }
  return ::_open(name, flags, mode);
}

int _close(int fd) {
  count_call("_close");
  if (const Fault *fault = take_fault("_close", any_file);
      fault != nullptr && fault->kind == FaultKind::fail) {
    // Subtle: the descriptor is closed all the same, as after a close
    // whose final write failed.
    ::_close(fd);
    errno = static_cast<int>(fault->error);
    return -1;
  }
  return ::_close(fd);
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                     LPSTR text, DWORD size, va_list *arguments) {
  if (refuse_message("FormatMessageA", language)) {
    return 0;
  }
  if (DWORD length = 0;
      give_served(state().messages, code, language, text, size, length)) {
    return length;
  }
  return ::FormatMessageA(flags, source, code, language, text, size, arguments);
}

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                     LPWSTR text, DWORD size, va_list *arguments) {
  if (refuse_message("FormatMessageW", language)) {
    return 0;
  }
  if (DWORD length = 0;
      give_served(state().wide_messages, code, language, text, size, length)) {
    return length;
  }
  return ::FormatMessageW(flags, source, code, language, text, size, arguments);
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE requested) {
  return ::SetThreadExecutionState(requested);
}

void ExitProcess(UINT status) { throw ProcessExit{status}; }

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  count_call("SetConsoleCtrlHandler");
  pv_mock::console_handler = add ? handler : nullptr;
  return TRUE;
}

DWORD GetCurrentProcessId() { return ::GetCurrentProcessId(); }

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD attributes, HANDLE template_file) {
  count_call("CreateFileW");
  return ::CreateFileW(name, access, share, security, disposition, attributes,
                       template_file);
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data) {
  count_call("GetFileAttributesExW");
  return ::GetFileAttributesExW(name, level, data);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  count_call("MoveFileExW");
  if (refuse(take_fault("MoveFileExW", any_file))) {
    return FALSE;
  }
  return ::MoveFileExW(from, to, flags);
}

BOOL FlushFileBuffers(HANDLE handle) {
  if (refuse(handle_fault("FlushFileBuffers", handle))) {
    return FALSE;
  }
  return ::FlushFileBuffers(handle);
}

BOOL DeleteFileW(LPCWSTR name) {
  count_call("DeleteFileW");
  return ::DeleteFileW(name);
}

int _wopen(const wchar_t *name, int flags, int mode) {
  count_call("_wopen");
  return ::_wopen(name, flags, mode);
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH bytes, int count,
                        LPWSTR wide, int size) {
  count_call("MultiByteToWideChar");
  return ::MultiByteToWideChar(code_page, flags, bytes, count, wide, size);
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR full,
                       LPWSTR *last_part) {
  count_call("GetFullPathNameW");
  return ::GetFullPathNameW(name, size, full, last_part);
}

int CompareStringOrdinal(LPCWCH first, int first_count, LPCWCH second,
                         int second_count, BOOL ignore_case) {
  count_call("CompareStringOrdinal");
  return ::CompareStringOrdinal(first, first_count, second, second_count,
                                ignore_case);
}

LPWSTR GetCommandLineW() {
  count_call("GetCommandLineW");
  return ::GetCommandLineW();
}

LPWSTR *CommandLineToArgvW(LPCWSTR line, int *count) {
  count_call("CommandLineToArgvW");
  return ::CommandLineToArgvW(line, count);
}

HLOCAL LocalFree(HLOCAL memory) {
  count_call("LocalFree");
  return ::LocalFree(memory);
}

DWORD GetConsoleProcessList(LPDWORD processes, DWORD count) {
  count_call("GetConsoleProcessList");
  const std::optional<DWORD> attached = state().console_processes;
  if (!attached) {
    return ::GetConsoleProcessList(processes, count);
  }
  // As the system does: the identifiers only when all fit, this process's
  // first; the count either way.
  if (*attached <= count) {
    for (DWORD k = 0; k < *attached; ++k) {
      processes[k] = ::GetCurrentProcessId() + k;
    }
  }
  return *attached;
}

} // namespace pv_seam
