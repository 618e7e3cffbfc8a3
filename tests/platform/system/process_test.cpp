#include "platform/system/process.h"

#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

using testing_support::WriteHostFile;

namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> arguments;
};

TEST(CommandLine, SplitsByTheRunTimeRules)
{
    const SplitCase cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog\t a   b  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" /NoWelcomeScreen", {"C:\\Program Files\\x.exe", "/NoWelcomeScreen"}},
        {"C:\\dir\\prog \"a b\" c", {"C:\\dir\\prog", "a b", "c"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},      // 3 backslashes + quote: one backslash, a quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},    // 2 backslashes + quote: one backslash, closes
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},     // backslashes not before a quote stay
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"p \"\"", {"p", ""}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"\"un closed", {"un closed"}},
        {"", {}},
        {"   ", {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(platform::CommandLineToArguments(c.line), c.arguments) << c.line;
}

// Runs a command line to its end and returns its exit code (or the failure's last error).
struct RunResult {
    BOOL started;
    DWORD code;
};

RunResult run(const char* application, std::string commandLine, LPVOID environment = nullptr,
              LPCSTR folder = nullptr)
{
    PROCESS_INFORMATION info;
    if (!CreateProcess(application, commandLine.empty() ? nullptr : &commandLine[0], nullptr, nullptr,
                       FALSE, 0, environment, folder, nullptr, &info))
        return {FALSE, GetLastError()};
    auto process = platform::KernelHandleGet<platform::ProcessObject>(info.hProcess);
    EXPECT_TRUE(process && process->waitFor(INFINITE));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return {TRUE, code};
}

class ProcessTest : public testing_support::DriveTest {
protected:
    void copyProgram(const char* from, const std::string& to)
    {
        std::filesystem::copy_file(from, host(to));
        ASSERT_EQ(chmod(host(to).c_str(), 0700), 0);
    }
};

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchanged)
{
    struct Case {
        const char* line;
        DWORD code;
    } cases[] = {
        {"C:\\usr\\bin\\test \"a b\" = \"a b\"", 0},
        {"C:\\usr\\bin\\test \"a b\" = a", 1},
        {"C:\\USR\\BIN\\TEST \"a;b|c\" = a;b|c", 0},   // no shell: separators are plain text
        {"/usr/bin/test \"$HOME\" = \"$\"HOME", 0},          // no variables expanded
        {"true.exe", 0},
        {"FALSE", 1},
    };
    for (const Case& c : cases) {
        RunResult result = run(nullptr, c.line);
        EXPECT_TRUE(result.started) << c.line;
        EXPECT_EQ(result.code, c.code) << c.line;
    }
}

TEST_F(ProcessTest, ApplicationNameEnvironmentAndFolder)
{
    WriteHostFile(host("marker"), "");
    EXPECT_EQ(run("C:\\usr\\bin\\test", "test -f marker", nullptr, "D:\\").code, 0u);
    EXPECT_EQ(run("C:\\usr\\bin\\test", "test -f marker", nullptr, "C:\\").code, 1u);

    unsetenv("VISTELLE_PROBE");
    const char block[] = "VISTELLE_PROBE=1\0OTHER=2\0";
    EXPECT_EQ(run(nullptr, "printenv VISTELLE_PROBE", const_cast<char*>(block)).code, 0u);
    EXPECT_EQ(run(nullptr, "printenv VISTELLE_PROBE").code, 1u);
}

TEST_F(ProcessTest, FolderWithBlanksPrefersTheLongestName)
{
    // "D:\my prog" must run "my prog", never the "my" planted beside it.
    copyProgram("/bin/false", "my");
    copyProgram("/bin/true", "my prog");
    EXPECT_EQ(run(nullptr, "D:\\my prog").code, 0u);
    EXPECT_EQ(run(nullptr, "D:\\MY PROG --flag").code, 0u);
    EXPECT_EQ(run(nullptr, "D:\\my").code, 1u);
}

TEST_F(ProcessTest, FailuresSayWhy)
{
    WriteHostFile(host("plain.exe"), "not a program");
    struct Case {
        const char* line;
        DWORD error;
        UINT winExec;
    } cases[] = {
        {"D:\\nowhere\\x.exe", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {"D:\\missing.exe /x", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
        {"D:\\plain.exe", ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        RunResult result = run(nullptr, c.line[0] ? c.line : " ");
        EXPECT_FALSE(result.started) << c.line;
        EXPECT_EQ(result.code, c.error) << c.line;
        EXPECT_EQ(WinExec(c.line, SW_SHOW), c.winExec) << c.line;
    }
    EXPECT_GT(WinExec("C:\\bin\\true /NoWelcomeScreen", SW_SHOW), 31u);

    PROCESS_INFORMATION info;
    EXPECT_FALSE(CreateProcess(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcessTest, TerminateSetsTheExitCode)
{
    char line[] = "C:\\bin\\sleep 30";
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    auto process = platform::KernelHandleGet<platform::ProcessObject>(info.hThread);
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->waitFor(0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    EXPECT_TRUE(TerminateProcess(info.hProcess, 7));
    EXPECT_TRUE(process->waitFor(INFINITE));
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(TerminateProcess(info.hProcess, 8));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessTest, EndingTheProgramWakesAnEndlessWait)
{
    char line[] = "C:\\bin\\sleep 30";
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    auto process = platform::KernelHandleGet<platform::ProcessObject>(info.hProcess);
    ASSERT_TRUE(process);
    std::atomic<bool> ended{false};
    std::thread waiter([&] { ended = process->waitFor(INFINITE); });
    // The waiter holds no lock while it waits: the exit code can be read and the program ended.
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
    waiter.join();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 9u);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

TEST(ProcessIds, AreThisProcessAndThread)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(getpid())); // the test's main thread
}

} // namespace
