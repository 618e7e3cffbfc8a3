// Starting other programs and the ids of this process and thread.
//
// Programs are started with posix_spawn and an argument vector, never through a shell: the
// command line is split by the platform's rules and each argument reaches the program as one
// UTF-8 string, so no text in it can change which program runs or what it does.
#pragma once

#include "platform/system/clock.h"
#include "platform/system/kernelobject.h"
#include "platform/system/security.h"
#include "platform/system/showcmd.h"

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A started program, behind the process (and thread) HANDLEs of CreateProcess. The wait
// functions call waitFor; the object reaps the program when it ends.
class ProcessObject : public KernelObject {
public:
    explicit ProcessObject(pid_t pid) : m_pid(pid) {}
    // A program still running when the last handle closes is left running and reaped later.
    ~ProcessObject() override;

    // Waits up to ms milliseconds (INFINITE: no limit) for the program to end. True when it
    // has ended, false on timeout.
    bool waitFor(DWORD ms);

    // The exit code, or STILL_ACTIVE while the program runs.
    DWORD exitCode();

    // Ends the program (SIGKILL); its exit code becomes `code`. False when it had already ended.
    bool terminate(UINT code);

    pid_t pid() const { return m_pid; }

private:
    // Collects the program's status if it has ended (true); does not wait. Under m_lock.
    bool reap();

    std::mutex m_lock;
    pid_t m_pid;
    bool m_ended = false;
    DWORD m_exitCode = 0;
    bool m_terminated = false;
    DWORD m_terminateCode = 0;
};

// Splits a command line's arguments by the run-time library's rules: blanks separate arguments
// outside double quotes; 2n backslashes before a quote give n backslashes and the quote opens
// or closes a quoted part; 2n+1 backslashes before a quote give n backslashes and a literal
// quote; a doubled quote inside a quoted part gives a literal quote; other backslashes are
// literal. The program name (the first argument) is split by its own rule: a quoted name ends
// at the next quote, an unquoted one at the first blank, and backslashes in it are literal.
std::vector<std::string> CommandLineToArguments(const std::string& commandLine);

} // namespace platform

#define STILL_ACTIVE 259
#define ERROR_BAD_EXE_FORMAT 193L

#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define NORMAL_PRIORITY_CLASS 0x00000020

#define STARTF_USESHOWWINDOW 0x00000001

typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFO, *LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Starts a program. The program is `applicationName` when given (a Windows-style path, used as
// it is), else the command line's first argument, looked up as described below. The arguments
// after the first go to the program as UTF-8 strings. `environment` is a block of
// "NAME=value\0" strings ending in an empty one (null: this process's environment);
// `currentDirectory` a Windows-style folder (null: this process's). The standard streams are
// inherited; the window-related startup fields are ignored.
// Lookup of a program name: a name with a folder part is translated by PathToHost; a bare name
// is looked for in the program's own folder, the current folder, then the folders of PATH. A
// name ending in ".exe" or ".com" that does not exist is also tried without the extension (host
// programs have none). When an unquoted first argument with blanks names no program, the longer
// texts up to each later blank are tried, longest first, so that a folder with blanks in its
// name works but a shorter name planted beside it is never preferred. The program must be an
// executable regular file.
// On success fills *processInformation: hProcess and hThread are two handles to the program
// (the thread handle waits like the process handle), the ids are its process id. On failure
// FALSE with ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT or
// ERROR_INVALID_PARAMETER.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// Starts the program of a command line as CreateProcess does. Returns a value above 31 on
// success, else 0 (out of resources), ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or
// ERROR_BAD_EXE_FORMAT.
UINT WinExec(LPCSTR commandLine, UINT showCommand);

// FALSE with ERROR_INVALID_HANDLE for a handle that is not a process.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
