#include "platform/system/sync.h"

#include "platform/system/process.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kInstanceName[] = "OLD ORVEX TEMP FILE, ZAVOTH QUENLIRA";

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            EnterCriticalSection(&section);
            EnterCriticalSection(&section);
            long seen = counter;
            counter = seen + 1;
            LeaveCriticalSection(&section);
            LeaveCriticalSection(&section);
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&section);
}

// Named objects of these tests live in a folder of their own.
class NamedSemaphore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = testing_support::FreshTempDir("named-objects");
        testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", m_folder.c_str());
    }
    void TearDown() override { testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", nullptr); }

    size_t filesInFolder() const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            (void)entry;
            ++count;
        }
        return count;
    }

    // Runs body in a child process and returns the number it writes, or -1.
    template <class Body>
    static long inChild(Body body)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const long result = body();
            (void)!write(channel[1], &result, sizeof result);
            _exit(0);
        }
        close(channel[1]);
        long result = -1;
        if (read(channel[0], &result, sizeof result) != sizeof result)
            result = -1;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return result;
    }

    // One running instance's start-up: create or open, and number itself by releasing.
    static long startInstance(HANDLE* semaphore)
    {
        *semaphore = CreateSemaphore(nullptr, 1, 100000, kInstanceName);
        if (!*semaphore)
            return -1;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return 0;
        LONG previous = -1;
        return ReleaseSemaphore(*semaphore, 1, &previous) ? previous : -1;
    }

    std::string m_folder;
};

TEST_F(NamedSemaphore, NumbersRunningInstancesAcrossProcesses)
{
    HANDLE first = nullptr;
    ASSERT_EQ(startInstance(&first), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(filesInFolder(), 1u);

    // A second instance that shuts down cleanly gives its number back.
    for (int run = 0; run < 2; ++run) {
        const long number = inChild([] {
            HANDLE semaphore = nullptr;
            const long n = startInstance(&semaphore);
            if (WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0)
                return -2L;
            CloseHandle(semaphore);
            return n;
        });
        EXPECT_EQ(number, 1) << "run " << run;
    }

    // A third instance while a second one runs in this process.
    HANDLE second = nullptr;
    EXPECT_EQ(startInstance(&second), 1);
    EXPECT_EQ(inChild([] {
        HANDLE semaphore = nullptr;
        return startInstance(&semaphore);
    }), 2);

    // The child ended without taking its count back: the count stays raised while others hold
    // the object...
    LONG previous = -1;
    ASSERT_TRUE(ReleaseSemaphore(second, 1, &previous));
    EXPECT_EQ(previous, 3);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(first));

    // ...and is forgotten with the object once nobody holds it.
    EXPECT_EQ(filesInFolder(), 0u);
    EXPECT_EQ(inChild([] {
        HANDLE semaphore = nullptr;
        return startInstance(&semaphore);
    }), 0);
    SetLastError(0);
    EXPECT_EQ(OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, kInstanceName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(filesInFolder(), 0u);
}

TEST_F(NamedSemaphore, OpenFindsTheObjectAndSharesItsCount)
{
    HANDLE created = CreateSemaphore(nullptr, 0, 2, "Shared");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE opened = OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, "Shared");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, "shared"), nullptr) << "names are case-sensitive";

    EXPECT_EQ(WaitForSingleObject(opened, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(created, 2, &previous));
    EXPECT_EQ(previous, 0);
    SetLastError(0);
    previous = -1;
    EXPECT_FALSE(ReleaseSemaphore(opened, 1, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(WaitForSingleObject(opened, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(created, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(created, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(created);
    CloseHandle(opened);
}

TEST_F(NamedSemaphore, FileLeftByADeadProcessIsNotAnObject)
{
    // The record of a process that died while holding the object: count 57, nobody holds it.
    const std::string stale = m_folder + "/vistelle-" + std::to_string(geteuid()) + "-sem-Left%20over";
    testing_support::WriteHostFile(stale, std::string("VSEM\x39\0\0\0\x64\0\0\0", 12));
    EXPECT_EQ(OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, "Left over"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    testing_support::WriteHostFile(stale, std::string("VSEM\x39\0\0\0\x64\0\0\0", 12));
    HANDLE semaphore = CreateSemaphore(nullptr, 1, 100, "Left over");
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 1);
    CloseHandle(semaphore);
}

struct BadCreate {
    LONG initial;
    LONG maximum;
};

TEST(Semaphore, RefusesBadArgumentsAndHandles)
{
    const BadCreate cases[] = {{0, 0}, {-1, 5}, {6, 5}, {0, -3}};
    for (const BadCreate& c : cases) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphore(nullptr, c.initial, c.maximum, nullptr), nullptr) << c.initial << "/" << c.maximum;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(CreateSemaphore(nullptr, 0, 1, std::string(300, 'x').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));

    HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(semaphore);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Semaphore, WaitEndsByTimeoutOrByARelease)
{
    HANDLE semaphore = CreateSemaphore(nullptr, 0, 10, nullptr);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 20), static_cast<DWORD>(WAIT_TIMEOUT));

    std::thread releaser([semaphore] {
        timespec pause {0, 10 * 1000000L};
        nanosleep(&pause, nullptr);
        ReleaseSemaphore(semaphore, 1, nullptr);
    });
    EXPECT_EQ(WaitForSingleObject(semaphore, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    releaser.join();
    CloseHandle(semaphore);
}

TEST(WaitForSingleObject, WaitsForAStartedProgram)
{
    char sleeper[] = "sleep 10";
    PROCESS_INFORMATION info {};
    ASSERT_TRUE(CreateProcess(nullptr, sleeper, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(info.hThread, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(TerminateProcess(info.hProcess, 3));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);

    char quick[] = "true";
    ASSERT_TRUE(CreateProcess(nullptr, quick, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

} // namespace
