// Temporary storage: instance numbering, exclusive files in the private folder, blocks, views
// and the clean-up after a crash.
#include "foundation/tmp.h"

#include "foundation/cfg.h"
#include "foundation/mmioutil.h"
#include "foundation_test_util.h"
#include "platform/system/kernelobject.h"
#include "platform/system/profile.h"
#include "platform/system/sync.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char kSemaphoreName[] = "OLD ORVEX TEMP FILE, ZAVOTH QUENLIRA";

class TmpTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        std::filesystem::create_directories(host("private-tmp"));
        writeAppIni("[TempPaths]\r\nCleanup=1\r\n");
    }
    void TearDown() override
    {
        // A test that failed half-way may leave the module started.
        for (int i = 0; i < 4; ++i)
            TmpShutdown();
        ConfigTest::TearDown();
    }

    std::string privateFile(const std::string& name) const { return host("private-tmp/" + name); }

    std::string fileName(int id)
    {
        char name[MAX_PATH] = {};
        EXPECT_EQ(TmpGetFileName(id, name, MAX_PATH), 1);
        return name;
    }

    // A temporary block holding the bytes 0, 1, 2, ... (mod 256).
    int makeFile(LONG size)
    {
        int id = 0;
        HMMIO mmio = TmpCreateFile(&id, static_cast<DWORD>(size));
        EXPECT_NE(mmio, nullptr);
        std::vector<char> bytes(static_cast<size_t>(size));
        for (LONG i = 0; i < size; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<char>(i);
        EXPECT_EQ(TmpWrite(mmio, bytes.data(), size), size);
        EXPECT_EQ(TmpClose(mmio), 1);
        return id;
    }

    std::string appIni() { return testing_support::ReadHostFile(host("app/config/orvexapp.ini")); }
};

TEST_F(TmpTest, TheFirstInstanceNamesItsFirstFileTS60001)
{
    ASSERT_EQ(TmpStartup(), 1);
    int id = 0;
    HMMIO mmio = TmpCreateFile(&id, 10);
    ASSERT_NE(mmio, nullptr);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(TmpWrite(mmio, "hello", 5), 5);
    EXPECT_EQ(TmpClose(mmio), 1);
    std::string name = fileName(id);
    EXPECT_EQ(name.substr(name.size() - 13), "\\~TS60001.TMP");
    EXPECT_EQ(testing_support::ReadHostFile(privateFile("~TS60001.TMP")), "hello");
    EXPECT_EQ(TmpGetSize(id), 5);
    TmpRelease(id);
    EXPECT_FALSE(std::filesystem::exists(privateFile("~TS60001.TMP")));
    EXPECT_EQ(GetPrivateProfileInt("TempPaths", "Cleanup", 9, "C:\\APP\\CONFIG\\ORVEXAPP.INI"), 0u);
    TmpShutdown();
    EXPECT_EQ(GetPrivateProfileInt("TempPaths", "Cleanup", 9, "C:\\APP\\CONFIG\\ORVEXAPP.INI"), 1u);
}

TEST_F(TmpTest, ASecondRunningInstanceNamesItsFirstFileTS61001AndCleansNothing)
{
    writeAppIni("[TempPaths]\r\nCleanup=0\r\n");
    testing_support::WriteHostFile(privateFile("~TS60007.TMP"), "the first instance's");
    HANDLE first = CreateSemaphore(nullptr, 1, 100000, kSemaphoreName);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(TmpStartup(), 1);
    int id = 0;
    HMMIO mmio = TmpCreateFile(&id, 0);
    ASSERT_NE(mmio, nullptr);
    TmpClose(mmio);
    std::string name = fileName(id);
    EXPECT_EQ(name.substr(name.size() - 12), "~TS61001.TMP");
    EXPECT_TRUE(std::filesystem::exists(privateFile("~TS60007.TMP")));
    TmpShutdown();
    // The instance number is given back.
    LONG previous = 0;
    ASSERT_TRUE(ReleaseSemaphore(first, 1, &previous));
    EXPECT_EQ(previous, 1);
    CloseHandle(first);
}

TEST_F(TmpTest, AStartAfterACrashRemovesOnlyTheUsersLeftoverFiles)
{
    writeAppIni("[TempPaths]\r\nCleanup=0\r\n");
    for (const char* name : {"~TS60001.TMP", "~TS6abcd.TMP", "~ts61001.tmp"})
        testing_support::WriteHostFile(privateFile(name), "left over");
    testing_support::WriteHostFile(privateFile("other.txt"), "kept");
    testing_support::WriteHostFile(privateFile("~TS612345.TMP"), "kept");
    testing_support::WriteHostFile(host("outside.txt"), "kept");
    std::filesystem::create_symlink(host("outside.txt"), privateFile("~TS60002.TMP"));
    // Matching files elsewhere are not the private folder's and stay.
    std::filesystem::create_directories(host("home/windows"));
    testing_support::WriteHostFile(host("home/windows/~TS60003.TMP"), "kept");

    ASSERT_EQ(TmpStartup(), 1);
    for (const char* name : {"~TS60001.TMP", "~TS6abcd.TMP", "~ts61001.tmp"})
        EXPECT_FALSE(std::filesystem::exists(privateFile(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(privateFile("other.txt")));
    EXPECT_TRUE(std::filesystem::exists(privateFile("~TS612345.TMP")));
    EXPECT_TRUE(std::filesystem::is_symlink(privateFile("~TS60002.TMP")));
    EXPECT_EQ(testing_support::ReadHostFile(host("outside.txt")), "kept");
    EXPECT_TRUE(std::filesystem::exists(host("home/windows/~TS60003.TMP")));
    TmpShutdown();

    // After a clean end nothing is deleted; the flag goes back to 0 while running.
    testing_support::WriteHostFile(privateFile("~TS60009.TMP"), "someone's");
    ASSERT_EQ(TmpStartup(), 1);
    EXPECT_TRUE(std::filesystem::exists(privateFile("~TS60009.TMP")));
    EXPECT_EQ(CfgGetTempCleanup(), 0);
}

TEST_F(TmpTest, NewFilesNeverTruncateOrFollowAnExistingName)
{
    testing_support::WriteHostFile(privateFile("~TS60001.TMP"), "someone else's");
    testing_support::WriteHostFile(host("target.txt"), "target");
    std::filesystem::create_directories(host("home/windows"));
    std::filesystem::create_symlink(host("target.txt"), host("home/windows/~TS60001.TMP"));
    ASSERT_EQ(TmpStartup(), 1);
    int id = 0;
    // Both directories hold the name: the file cannot be created anywhere.
    EXPECT_EQ(TmpCreateFile(&id, 0), nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(testing_support::ReadHostFile(privateFile("~TS60001.TMP")), "someone else's");
    EXPECT_EQ(testing_support::ReadHostFile(host("target.txt")), "target");

    // Without the link, the Windows folder takes it.
    std::filesystem::remove(host("home/windows/~TS60001.TMP"));
    HMMIO mmio = TmpCreateFile(&id, 0);
    ASSERT_NE(mmio, nullptr);
    TmpWrite(mmio, "new", 3);
    TmpClose(mmio);
    EXPECT_EQ(testing_support::ReadHostFile(host("home/windows/~TS60001.TMP")), "new");
    EXPECT_EQ(testing_support::ReadHostFile(privateFile("~TS60001.TMP")), "someone else's");
}

TEST_F(TmpTest, IdsAreReusedSmallestFirst)
{
    ASSERT_EQ(TmpStartup(), 1);
    int object = 7;
    EXPECT_EQ(TmpRegisterObject(0, &object, 4), 1);
    EXPECT_EQ(TmpRegisterFileName("C:\\APP\\CONFIG\\ORVEXAPP.INI"), 2);
    EXPECT_EQ(TmpRegisterObject(0, &object, 4), 3);
    TmpRelease(1);
    EXPECT_EQ(TmpRegisterObject(0, &object, 4), 1);
    EXPECT_EQ(TmpRegisterObject(0, &object, 4), 4);
    EXPECT_EQ(TmpRegisterObject(0, nullptr, 4), 0);
    // A reference keeps the block.
    EXPECT_EQ(TmpAddRef(2), 2);
    TmpRelease(2);
    EXPECT_EQ(TmpGetSize(2), MmioFileSize("C:\\APP\\CONFIG\\ORVEXAPP.INI"));
    TmpRelease(2);
    EXPECT_EQ(TmpGetSize(2), 0);
    EXPECT_EQ(TmpAddRef(2), 0);
}

TEST_F(TmpTest, ReferencesStopAt65534)
{
    ASSERT_EQ(TmpStartup(), 1);
    int object = 0;
    int id = TmpRegisterObject(0, &object, 1);
    for (int i = 1; i < 65534; ++i)
        ASSERT_EQ(TmpAddRef(id), id);
    EXPECT_EQ(TmpAddRef(id), 0);
}

TEST_F(TmpTest, AViewReadsOnlyItsWindow)
{
    ASSERT_EQ(TmpStartup(), 1);
    int file = makeFile(300);
    int view = TmpCreateView(file, 50, 100);
    ASSERT_NE(view, 0);
    HMMIO mmio = TmpOpen(view, 0);
    ASSERT_NE(mmio, nullptr);
    char buffer[200];
    ASSERT_EQ(TmpRead(mmio, buffer, 200), 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(static_cast<BYTE>(buffer[i]), 50 + i) << i;
    EXPECT_EQ(TmpSeek(mmio, 0, SEEK_END), 100);
    EXPECT_EQ(TmpRead(mmio, buffer, 10), 0);
    EXPECT_EQ(TmpSeek(mmio, 10, SEEK_SET), 10);
    ASSERT_EQ(TmpRead(mmio, buffer, 5), 5);
    EXPECT_EQ(static_cast<BYTE>(buffer[0]), 60);
    EXPECT_EQ(TmpSeek(mmio, -20, SEEK_CUR), -1);
    EXPECT_EQ(TmpClose(mmio), 1);

    // A view of a view adds the offsets; views have the size of the whole file.
    int inner = TmpCreateView(view, 10, 5);
    mmio = TmpOpen(inner, 0);
    ASSERT_NE(mmio, nullptr);
    ASSERT_EQ(TmpRead(mmio, buffer, 50), 5);
    EXPECT_EQ(static_cast<BYTE>(buffer[0]), 60);
    TmpClose(mmio);
    EXPECT_EQ(TmpGetSize(view), 300);

    // Releasing a view keeps the file; releasing the file's own block deletes it.
    std::string name = fileName(file);
    TmpRelease(inner);
    TmpRelease(view);
    EXPECT_EQ(MmioFileSize(name.c_str()), 300);
    TmpRelease(file);
    EXPECT_EQ(MmioFileSize(name.c_str()), -1);
}

TEST_F(TmpTest, FilesOpenForWritingOnlyWhenTheyAreTemporary)
{
    ASSERT_EQ(TmpStartup(), 1);
    int file = makeFile(10);
    HMMIO mmio = TmpOpen(file, 1);
    ASSERT_NE(mmio, nullptr);
    EXPECT_EQ(TmpSeek(mmio, 0, SEEK_END), 10);
    EXPECT_EQ(TmpWrite(mmio, "xy", 2), 2);
    TmpClose(mmio);
    EXPECT_EQ(TmpGetSize(file), 12);

    int named = TmpRegisterFileName(fileName(file).c_str());
    EXPECT_EQ(TmpOpen(named, 1), nullptr);
    mmio = TmpOpen(named, 0);
    ASSERT_NE(mmio, nullptr);
    char buffer[16];
    EXPECT_EQ(TmpRead(mmio, buffer, 16), 12);
    TmpClose(mmio);
    // Releasing a named file keeps it.
    TmpRelease(named);
    EXPECT_EQ(TmpGetSize(file), 12);

    int missing = TmpRegisterFileName("C:\\NO\\SUCH.FILE");
    EXPECT_EQ(TmpGetSize(missing), -1);
    EXPECT_EQ(TmpOpen(missing, 0), nullptr);
}

TEST_F(TmpTest, RegisteredHandlesAndObjects)
{
    ASSERT_EQ(TmpStartup(), 1);
    char memory[64];
    for (int i = 0; i < 64; ++i)
        memory[i] = static_cast<char>(i);
    MMIOINFO info = {};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = memory;
    info.cchBuffer = sizeof memory;
    HMMIO source = mmioOpen(nullptr, &info, MMIO_READ);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(mmioSeek(source, 7, SEEK_SET), 7);

    int id = TmpRegisterMmio(source);
    ASSERT_NE(id, 0);
    EXPECT_EQ(TmpGetSize(id), 64);
    EXPECT_EQ(mmioSeek(source, 0, SEEK_CUR), 7);
    EXPECT_EQ(TmpOpen(id, 1), nullptr);
    HMMIO mmio = TmpOpen(id, 0);
    ASSERT_NE(mmio, nullptr);
    char buffer[8];
    ASSERT_EQ(TmpRead(mmio, buffer, 8), 8);
    EXPECT_EQ(buffer[0], 0);
    TmpClose(mmio);

    int view = TmpCreateView(id, 60, 10);
    EXPECT_EQ(TmpGetSize(view), 10);
    mmio = TmpOpen(view, 0);
    ASSERT_NE(mmio, nullptr);
    EXPECT_EQ(TmpRead(mmio, buffer, 8), 4);
    EXPECT_EQ(buffer[0], 60);
    TmpClose(mmio);
    // The registered handle stays the caller's.
    TmpRelease(view);
    TmpRelease(id);
    EXPECT_EQ(mmioSeek(source, 0, SEEK_SET), 0);
    mmioClose(source, 0);

    int object = 0;
    int objectId = TmpRegisterObject(16, &object, 32);
    LONG offset = 0;
    int stream = -1;
    EXPECT_EQ(TmpOpenEx(objectId, 0, &offset, &stream), &object);
    EXPECT_EQ(offset, 16);
    EXPECT_EQ(stream, 0);
    EXPECT_EQ(TmpGetSize(objectId), 32);
    EXPECT_EQ(TmpOpen(objectId, 0), nullptr);
    EXPECT_EQ(TmpCreateView(objectId, 0, 1), 0);
    char name[MAX_PATH];
    EXPECT_EQ(TmpGetFileName(objectId, name, MAX_PATH), 0);

    int value = 0;
    EXPECT_EQ(TmpSetUserValue(objectId, 42), 1);
    EXPECT_EQ(TmpGetUserValue(objectId, &value), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(TmpSetUserValue(999, 1), 0);
    EXPECT_EQ(TmpGetUserValue(999, &value), 0);

    int file = makeFile(4);
    TmpSetUserValue(file, 5);
    int fileView = TmpCreateView(file, 0, 4);
    EXPECT_EQ(TmpGetUserValue(fileView, &value), 1);
    EXPECT_EQ(value, 5);
    mmio = static_cast<HMMIO>(TmpOpenEx(fileView, 0, &offset, &stream));
    EXPECT_NE(mmio, nullptr);
    EXPECT_EQ(stream, 1);
    TmpClose(mmio);
}

TEST_F(TmpTest, TheLastShutdownDeletesTheFilesOfLiveBlocks)
{
    ASSERT_EQ(TmpStartup(), 1);
    ASSERT_EQ(TmpStartup(), 1);
    int id = makeFile(20);
    std::string name = fileName(id);
    TmpShutdown();
    EXPECT_EQ(MmioFileSize(name.c_str()), 20);
    EXPECT_EQ(TmpGetSize(id), 20);
    TmpShutdown();
    EXPECT_EQ(MmioFileSize(name.c_str()), -1);
    EXPECT_EQ(TmpGetSize(id), 0);
}

TEST_F(TmpTest, UnusableConfiguredDirectoriesLeaveTheListAndTheConfiguration)
{
    std::filesystem::create_directories(host("scratch"));
    writeAppIni("[TempPaths]\r\nCleanup=1\r\n0=C:\\NOWHERE\r\n1=C:\\SCRATCH\r\n2=c:\\scratch\\\r\n");
    ASSERT_EQ(TmpStartup(), 1);
    char path[MAX_PATH];
    EXPECT_EQ(CfgGetTempPath(0, path, MAX_PATH), 11);
    EXPECT_STREQ(path, "C:\\SCRATCH\\");
    EXPECT_EQ(CfgGetTempPath(1, path, MAX_PATH), 0);
    EXPECT_EQ(CfgGetTempPath(2, path, MAX_PATH), 0);
    EXPECT_TRUE(std::filesystem::is_empty(host("scratch")));
}

// Mounts a 16 KiB memory file system on folder in a mount namespace of this process; false
// when the system does not allow it.
bool mountSmallFolder(const std::string& folder)
{
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        auto writeFile = [](const char* name, const std::string& text) {
            int fd = open(name, O_WRONLY);
            bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0)
                close(fd);
            return ok;
        };
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
}

// A write that runs out of room moves the file to the next directory and goes on there. Run in
// a child process, which mounts a small file system as the private temporary folder.
TEST_F(TmpTest, AFullDiskMovesTheFileToTheNextDirectory)
{
    std::filesystem::create_directories(host("home/windows"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!mountSmallFolder(host("private-tmp")))
            _exit(77);
        if (TmpStartup() != 1)
            _exit(1);
        int id = 0;
        HMMIO mmio = TmpCreateFile(&id, 0);
        if (!mmio)
            _exit(2);
        std::vector<char> bytes(65536);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        if (TmpWrite(mmio, bytes.data(), 65536) != 65536 || TmpClose(mmio) != 1)
            _exit(3);
        char name[MAX_PATH];
        TmpGetFileName(id, name, MAX_PATH);
        std::string text = name;
        if (text.find("\\HOME\\WINDOWS\\~TS60001.TMP") == std::string::npos &&
            text.find("\\home\\windows\\~TS60001.TMP") == std::string::npos)
            _exit(4);
        if (std::filesystem::exists(host("private-tmp/~TS60001.TMP")))
            _exit(5);
        if (testing_support::ReadHostFile(host("home/windows/~TS60001.TMP")) != std::string(bytes.begin(), bytes.end()))
            _exit(6);
        // A file that needs more room than the small folder has starts in the next directory.
        mmio = TmpCreateFile(&id, 100000);
        if (!mmio || TmpClose(mmio) != 1 || !std::filesystem::exists(host("home/windows/~TS60002.TMP")) ||
            std::filesystem::exists(host("private-tmp/~TS60002.TMP")))
            _exit(7);
        TmpShutdown();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TmpTest, NoUsableDirectoryLeavesTheModuleStopped)
{
    // Folders below an ordinary file cannot be made: no temporary or Windows folder exists.
    testing_support::WriteHostFile(host("plain"), "");
    testing_support::SetEnv("VISTELLE_TEMP", host("plain/tmp").c_str());
    testing_support::SetEnv("VISTELLE_CONFIG_HOME", host("plain/home").c_str());
    EXPECT_EQ(TmpStartup(), 0);
    int id = 0;
    EXPECT_EQ(TmpCreateFile(&id, 0), nullptr);
    EXPECT_EQ(TmpRegisterFileName("C:\\X"), 0);
    // Nothing is held: a later start with usable folders is the first instance again.
    testing_support::SetEnv("VISTELLE_TEMP", host("private-tmp").c_str());
    testing_support::SetEnv("VISTELLE_CONFIG_HOME", host("home").c_str());
    ASSERT_EQ(TmpStartup(), 1);
    HMMIO mmio = TmpCreateFile(&id, 0);
    ASSERT_NE(mmio, nullptr);
    TmpClose(mmio);
    EXPECT_EQ(fileName(id).substr(fileName(id).size() - 12), "~TS60001.TMP");
}

} // namespace
