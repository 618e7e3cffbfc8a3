// Programs started with posix_spawn from an argument vector, and process/thread ids.
#include "platform/system/process.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

#define ERROR_DIRECTORY 267L

namespace platform {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool endsWithNoCase(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return text.size() > n && AnsiCompareNoCase(std::string_view(text).substr(text.size() - n), suffix) == 0;
}

bool hasFolderPart(const std::string& name)
{
    return name.find_first_of("\\/") != std::string::npos || (name.size() >= 2 && name[1] == ':');
}

// Why a candidate file cannot be run, or ERROR_SUCCESS when it can.
DWORD programError(const std::string& host)
{
    struct stat info;
    if (host.empty() || stat(host.c_str(), &info) != 0)
        return ERROR_FILE_NOT_FOUND;
    if (!S_ISREG(info.st_mode) || access(host.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

std::string hostFolder(const std::string& host)
{
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string(".") : host.substr(0, std::max<size_t>(slash, 1));
}

// Folders searched for a bare program name: the program's own, the current one, then PATH.
std::vector<std::string> programSearchFolders()
{
    std::vector<std::string> folders;
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0)
        folders.push_back(hostFolder(std::string(buffer, static_cast<size_t>(length))));
    if (getcwd(buffer, sizeof buffer))
        folders.push_back(buffer);
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start && list[start] == '/')
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return folders;
}

// The host path of a program named by a Windows-style name; empty with *error set when none.
std::string findProgram(const std::string& name, DWORD* error)
{
    *error = ERROR_FILE_NOT_FOUND;
    if (name.empty())
        return std::string();
    std::vector<std::string> names = {name};
    if (endsWithNoCase(name, ".exe") || endsWithNoCase(name, ".com"))
        names.push_back(name.substr(0, name.size() - 4));

    std::vector<std::string> candidates;
    if (hasFolderPart(name)) {
        for (const std::string& n : names)
            candidates.push_back(PathToHost(n.c_str()));
    } else {
        for (const std::string& folder : programSearchFolders()) {
            std::string windowsFolder = PathFromHost(folder);
            for (const std::string& n : names) {
                candidates.push_back(windowsFolder.empty() ? folder + "/" + AnsiToUtf8(n)
                                                           : PathToHost((windowsFolder + "\\" + n).c_str()));
            }
        }
    }
    for (const std::string& candidate : candidates) {
        DWORD why = programError(candidate);
        if (why == ERROR_SUCCESS) {
            *error = ERROR_SUCCESS;
            return candidate;
        }
        if (why == ERROR_ACCESS_DENIED)
            *error = ERROR_ACCESS_DENIED;
    }
    if (*error == ERROR_FILE_NOT_FOUND && hasFolderPart(name)) {
        struct stat info;
        std::string folder = hostFolder(PathToHost(name.c_str()));
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            *error = ERROR_PATH_NOT_FOUND;
    }
    return std::string();
}

// The program and its arguments from a command line with no application name. An unquoted
// program name may contain blanks: the texts up to each blank are tried, longest first.
std::string resolveCommandLine(const std::string& commandLine, std::vector<std::string>* arguments,
                               DWORD* error)
{
    *arguments = CommandLineToArguments(commandLine);
    *error = ERROR_FILE_NOT_FOUND;
    if (arguments->empty())
        return std::string();
    size_t start = commandLine.find_first_not_of(" \t");
    if (commandLine[start] == '"')
        return findProgram((*arguments)[0], error);

    std::vector<size_t> ends;
    size_t firstEnd = start + (*arguments)[0].size();
    for (size_t i = firstEnd; i < commandLine.size(); ++i) {
        if (isBlank(commandLine[i]) && !isBlank(commandLine[i - 1]))
            ends.push_back(i);
    }
    size_t lineEnd = commandLine.find_last_not_of(" \t") + 1;
    if (ends.empty() || ends.back() != lineEnd)
        ends.push_back(lineEnd);
    std::sort(ends.rbegin(), ends.rend());
    for (size_t end : ends) {
        std::string program = commandLine.substr(start, end - start);
        DWORD why;
        std::string host = findProgram(program, &why);
        // The error reported is the one for the plain first argument.
        if (end == firstEnd)
            *error = why;
        if (!host.empty()) {
            *arguments = CommandLineToArguments("x" + commandLine.substr(end));
            (*arguments)[0] = program;
            *error = ERROR_SUCCESS;
            return host;
        }
    }
    return std::string();
}

DWORD spawnError(int code)
{
    switch (code) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// "NAME=value\0...\0\0" in code page 1252 to host strings.
std::vector<std::string> environmentBlock(const char* block)
{
    std::vector<std::string> out;
    while (*block) {
        size_t length = std::strlen(block);
        out.push_back(AnsiToUtf8(std::string_view(block, length)));
        block += length + 1;
    }
    return out;
}

std::vector<char*> pointerList(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(&s[0]);
    out.push_back(nullptr);
    return out;
}

// Runs the program; returns the new process id or -1 with the last error set.
pid_t spawnProgram(const std::string& host, std::vector<std::string> arguments, LPVOID environment,
                   LPCSTR currentDirectory)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (currentDirectory) {
        std::string folder = PathToHost(currentDirectory);
        struct stat info;
        if (folder.empty() || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            posix_spawn_file_actions_destroy(&actions);
            SetLastError(ERROR_DIRECTORY);
            return -1;
        }
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    // The program starts with no blocked signals and default handling of the usual ones,
    // whatever this process has set up for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    arguments[0] = host;
    for (size_t i = 1; i < arguments.size(); ++i)
        arguments[i] = AnsiToUtf8(arguments[i]);
    std::vector<char*> argv = pointerList(arguments);
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    if (environment) {
        envStrings = environmentBlock(static_cast<const char*>(environment));
        envp = pointerList(envStrings);
    }
    pid_t pid = -1;
    int result = posix_spawn(&pid, host.c_str(), &actions, &attributes, argv.data(),
                             environment ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        SetLastError(spawnError(result));
        return -1;
    }
    return pid;
}

} // namespace

ProcessObject::~ProcessObject()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!reap()) {
        pid_t pid = m_pid;
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
}

bool ProcessObject::reap()
{
    if (m_ended)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    m_ended = true;
    if (result == m_pid && WIFEXITED(status))
        m_exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (result == m_pid && WIFSIGNALED(status))
        m_exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
    if (m_terminated)
        m_exitCode = m_terminateCode;
    return true;
}

bool ProcessObject::waitFor(DWORD ms)
{
    // Waits happen outside the lock, so that other threads can read the exit code or end the
    // program meanwhile.
    if (ms == INFINITE) {
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (reap())
                    return true;
            }
            // Wakes when the program has ended, leaving it for reap() to collect.
            siginfo_t info;
            if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) != 0 && errno != EINTR) {
                std::lock_guard<std::mutex> guard(m_lock);
                return reap();
            }
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (reap())
                return true;
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, deadline - now));
        step = std::min(step * 2, std::chrono::milliseconds(20));
    }
}

DWORD ProcessObject::exitCode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return reap() ? m_exitCode : STILL_ACTIVE;
}

bool ProcessObject::terminate(UINT code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (reap())
        return false;
    kill(m_pid, SIGKILL);
    m_terminated = true;
    m_terminateCode = code;
    return true;
}

std::vector<std::string> CommandLineToArguments(const std::string& commandLine)
{
    std::vector<std::string> out;
    size_t i = commandLine.find_first_not_of(" \t");
    size_t n = commandLine.size();
    if (i == std::string::npos)
        return out;

    std::string name;
    if (commandLine[i] == '"') {
        size_t close = commandLine.find('"', i + 1);
        size_t end = close == std::string::npos ? n : close;
        name = commandLine.substr(i + 1, end - i - 1);
        i = close == std::string::npos ? n : close + 1;
    } else {
        while (i < n && !isBlank(commandLine[i]))
            name += commandLine[i++];
    }
    out.push_back(name);

    for (;;) {
        while (i < n && isBlank(commandLine[i]))
            ++i;
        if (i >= n)
            break;
        std::string argument;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(commandLine[i]))) {
            char c = commandLine[i];
            if (c == '\\') {
                size_t count = 0;
                while (i < n && commandLine[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && commandLine[i] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < n && commandLine[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        out.push_back(argument);
    }
    return out;
}

} // namespace platform

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL, DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO,
                   LPPROCESS_INFORMATION processInformation)
{
    if (processInformation)
        *processInformation = PROCESS_INFORMATION{};
    if ((!applicationName && !commandLine) || !processInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> arguments;
    std::string host;
    DWORD error = ERROR_SUCCESS;
    if (applicationName) {
        host = platform::findProgram(applicationName, &error);
        if (commandLine)
            arguments = platform::CommandLineToArguments(commandLine);
        if (arguments.empty())
            arguments.push_back(applicationName);
    } else {
        host = platform::resolveCommandLine(commandLine, &arguments, &error);
    }
    if (host.empty()) {
        SetLastError(error);
        return FALSE;
    }
    pid_t pid = platform::spawnProgram(host, arguments, environment, currentDirectory);
    if (pid < 0)
        return FALSE;
    auto process = std::make_shared<platform::ProcessObject>(pid);
    processInformation->hProcess = platform::KernelHandleAdd(process);
    processInformation->hThread = platform::KernelHandleAdd(process);
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT)
{
    if (!commandLine)
        return ERROR_FILE_NOT_FOUND;
    std::string line = commandLine;
    PROCESS_INFORMATION info;
    if (!CreateProcess(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
        switch (GetLastError()) {
        case ERROR_PATH_NOT_FOUND:
            return ERROR_PATH_NOT_FOUND;
        case ERROR_BAD_EXE_FORMAT:
            return 11; // the "bad format" result of the original
        case ERROR_NOT_ENOUGH_MEMORY:
            return 0;
        default:
            return ERROR_FILE_NOT_FOUND;
        }
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 33;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    auto object = platform::KernelHandleGet<platform::ProcessObject>(process);
    if (!object || !exitCode)
        return FALSE;
    *exitCode = object->exitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    auto object = platform::KernelHandleGet<platform::ProcessObject>(process);
    if (!object)
        return FALSE;
    if (!object->terminate(exitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}
