// The Windows calls of the platform layer that go through the PV_SYSCALL
// seam, declared once for every build that serves them itself: such a build
// links in their definitions and may add what it offers beside the calls.
// This header also brings in the Windows API for the back end.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

namespace pv_seam {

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
BOOL GetFileInformationByHandle(HANDLE handle,
                                LPBY_HANDLE_FILE_INFORMATION information);
BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data);
DWORD GetLastError();
int _open(const char *name, int flags, int mode);
int _close(int fd);

// Error texts.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                     LPSTR text, DWORD size, va_list *arguments);
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                     LPWSTR text, DWORD size, va_list *arguments);

// Wide-character names, the command line and the console's processes.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD attributes, HANDLE template_file);
BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level,
                          LPVOID data);
int _wopen(const wchar_t *name, int flags, int mode);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH bytes, int count,
                        LPWSTR wide, int size);
DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR full,
                       LPWSTR *last_part);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL FlushFileBuffers(HANDLE handle);
BOOL DeleteFileW(LPCWSTR name);
int CompareStringOrdinal(LPCWCH first, int first_count, LPCWCH second,
                         int second_count, BOOL ignore_case);
LPWSTR GetCommandLineW();
LPWSTR *CommandLineToArgvW(LPCWSTR line, int *count);
HLOCAL LocalFree(HLOCAL memory);
DWORD GetConsoleProcessList(LPDWORD processes, DWORD count);

// The process.
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE state);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);
DWORD GetCurrentProcessId();
[[noreturn]] void ExitProcess(UINT status);

} // namespace pv_seam
