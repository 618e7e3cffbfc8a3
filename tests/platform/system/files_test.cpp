#include "platform/system/files.h"

#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

using testing_support::ReadHostFile;
using testing_support::SetEnv;
using testing_support::WriteHostFile;

namespace {

using FilesTest = testing_support::DriveTest;

HANDLE openFile(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return CreateFile(name, access, share, nullptr, disposition, flags, nullptr);
}

TEST_F(FilesTest, CreationDispositions)
{
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contentAfter; // null: no file
    } cases[] = {
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(host("f.dat"));
        if (c.exists)
            WriteHostFile(host("f.dat"), "old");
        SetLastError(12345);
        HANDLE file = openFile("D:\\f.dat", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
        EXPECT_EQ(error, c.error) << c.disposition << " " << c.exists;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        EXPECT_EQ(hostExists("f.dat"), c.contentAfter != nullptr);
        if (c.contentAfter) {
            EXPECT_EQ(ReadHostFile(host("f.dat")), c.contentAfter) << c.disposition << " " << c.exists;
        }
    }

    ASSERT_EQ(mkdir(host("Folder").c_str(), 0700), 0);
    EXPECT_EQ(openFile("D:\\folder", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(openFile("D:\\missing\\x.dat", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    HANDLE readOnly = openFile("D:\\ro.dat", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    CloseHandle(readOnly);
    EXPECT_EQ(GetFileAttributes("D:\\RO.DAT"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

TEST_F(FilesTest, ReadWriteSeekAndSize)
{
    HANDLE file = openFile("D:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 99;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);

    char buffer[16] = {};
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    ASSERT_TRUE(ReadFile(file, buffer, 10, &done, nullptr));
    EXPECT_EQ(done, 5u);
    EXPECT_STREQ(buffer, "world");
    ASSERT_TRUE(ReadFile(file, buffer, 10, &done, nullptr)); // at the end: success, nothing read
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 4u);
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 4u); // unmoved by the failure

    // The high word: a position past 4 GiB (the file stays small until written).
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    high = -1;
    EXPECT_EQ(SetFilePointer(file, -16, &high, FILE_CURRENT), 0u);
    EXPECT_EQ(high, 1);

    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    ASSERT_TRUE(SetEndOfFile(file));
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 5u);
    EXPECT_EQ(sizeHigh, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    EXPECT_EQ(ReadHostFile(host("data.bin")), "hello");

    HANDLE reader = openFile("D:\\DATA.BIN", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetEndOfFile(reader));
    CloseHandle(reader);
    HANDLE writer = openFile("D:\\DATA.BIN", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_FALSE(ReadFile(writer, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writer);

    EXPECT_FALSE(ReadFile(writer, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(platform::FileHandleDescriptor(writer), -1);
}

TEST_F(FilesTest, SharingBetweenHandlesOfThisProcess)
{
    WriteHostFile(host("shared.txt"), "content");
    HANDLE first = openFile("D:\\shared.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_GE(platform::FileHandleDescriptor(first), 0);

    struct Case {
        DWORD access, share, disposition;
        bool opens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, true},
        {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false}, // the first handle writes
        {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, false},
        {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS, false},
        {0, 0, OPEN_EXISTING, false},
        {0, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, true},
    };
    for (const Case& c : cases) {
        HANDLE second = openFile("D:\\SHARED.TXT", c.access, c.share, c.disposition);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens) << c.access << " " << c.share;
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
    }
    // The refused CREATE_ALWAYS truncated nothing.
    EXPECT_EQ(ReadHostFile(host("shared.txt")), "content");
    CloseHandle(first);
    HANDLE after = openFile("D:\\shared.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    CloseHandle(after);
}

TEST_F(FilesTest, DeleteOnCloseAndFileTimes)
{
    HANDLE file = openFile("D:\\gone.tmp", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(hostExists("gone.tmp"));

    FILETIME written = platform::FileTimeFromUnix(1000000000, 123456700); // 2001-09-09
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME creation, access, lastWrite;
    ASSERT_TRUE(GetFileTime(file, &creation, &access, &lastWrite));
    EXPECT_EQ(lastWrite.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(lastWrite.dwHighDateTime, written.dwHighDateTime);
    int64_t seconds;
    long nanoseconds;
    platform::FileTimeToUnix(lastWrite, &seconds, &nanoseconds);
    EXPECT_EQ(seconds, 1000000000);
    EXPECT_EQ(nanoseconds, 123456700);

    CloseHandle(file);
    EXPECT_FALSE(hostExists("gone.tmp"));
}

TEST_F(FilesTest, DeleteMoveAndCopy)
{
    WriteHostFile(host("a.txt"), "alpha");
    WriteHostFile(host("b.txt"), "beta");

    ASSERT_TRUE(SetFileAttributes("D:\\A.TXT", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(DeleteFile("D:\\a.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(MoveFileEx("D:\\b.txt", "D:\\a.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFile("D:\\b.txt", "D:\\a.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetFileAttributes("D:\\A.TXT", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("D:\\A.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

    EXPECT_FALSE(MoveFile("D:\\b.txt", "D:\\A.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadHostFile(host("a.txt")), "alpha");
    ASSERT_TRUE(MoveFileEx("D:\\B.TXT", "D:\\a.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadHostFile(host("a.txt")), "beta");
    EXPECT_FALSE(hostExists("b.txt"));

    // A rename can change only the case of a name.
    ASSERT_TRUE(MoveFile("D:\\a.txt", "D:\\A.Txt"));
    EXPECT_TRUE(hostExists("A.Txt"));
    EXPECT_FALSE(hostExists("a.txt"));
    EXPECT_FALSE(MoveFile("D:\\nothing", "D:\\x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ASSERT_TRUE(CopyFile("D:\\A.TXT", "D:\\copy.txt", TRUE));
    EXPECT_EQ(ReadHostFile(host("copy.txt")), "beta");
    WriteHostFile(host("other.txt"), "other");
    EXPECT_FALSE(CopyFile("D:\\other.txt", "D:\\COPY.TXT", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadHostFile(host("copy.txt")), "beta");
    ASSERT_TRUE(CopyFile("D:\\other.txt", "D:\\COPY.TXT", FALSE));
    EXPECT_EQ(ReadHostFile(host("copy.txt")), "other");
    EXPECT_FALSE(CopyFile("D:\\missing.txt", "D:\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(hostExists("x.txt"));

    // The copy keeps the write time and leaves no temporary file behind.
    struct stat source, copy;
    ASSERT_EQ(stat(host("other.txt").c_str(), &source), 0);
    ASSERT_EQ(stat(host("copy.txt").c_str(), &copy), 0);
    EXPECT_EQ(source.st_mtim.tv_sec, copy.st_mtim.tv_sec);
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        EXPECT_EQ(entry.path().filename().string().find(".~new"), std::string::npos);

    EXPECT_TRUE(DeleteFile("D:\\COPY.txt"));
    EXPECT_FALSE(DeleteFile("D:\\COPY.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFile("D:\\nofolder\\COPY.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, FoldersAndAttributes)
{
    EXPECT_TRUE(CreateDirectory("D:\\Sub", nullptr));
    EXPECT_FALSE(CreateDirectory("D:\\SUB", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectory("D:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("D:\\sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    WriteHostFile(host("Sub/file"), "x");
    EXPECT_FALSE(RemoveDirectory("D:\\sub"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectory("D:\\sub\\file"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFile("D:\\sub"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFile("D:\\sub\\FILE"));
    EXPECT_TRUE(RemoveDirectory("D:\\sub"));

    EXPECT_EQ(GetFileAttributes("D:\\sub"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("D:\\sub\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("Q:\\x"), INVALID_FILE_ATTRIBUTES);
}

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(Wildcards, PlatformRules)
{
    const MatchCase cases[] = {
        {"*.*", "readme", true},     {"*.*", "a.b.c", true},      {"*", ".hidden", true},
        {"????", "abcd", true},      {"????", "ab", true},        {"????", "abcde", false},
        {"????", "a.b", true},       {"*.txt", "A.TXT", true},    {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},        {"a?c", "ac", false},        {"~TS6????.TMP", "~ts60001.tmp", true},
        {"~TS6????.TMP", "~TS6001.TMP", true}, {"~TS6????.TMP", "~TS600011.TMP", false},
        {"*.", "readme", true},      {"*.", "read.me", false},    {"readme.*", "readme", true},
        {"readme.*", "readme.txt", true}, {"read*me", "readme", true}, {"read*me", "read-a-me", true},
        {"\xC9T\xC9.*", "\xE9t\xE9", true}, {"abc", "ABC", true}, {"abc", "abcd", false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

std::vector<std::string> listing(const char* pattern, DWORD* error)
{
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern, &data);
    *error = find == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(data.cFileName);
    } while (FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST_F(FilesTest, FindFilePatterns)
{
    ASSERT_EQ(mkdir(host("List").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(host("List/Sub").c_str(), 0700), 0);
    for (const char* name : {"a.txt", "B.TXT", "abcd", "abcde", "readme", "x.tar.gz", "~TS60001.TMP",
                             "~TS61001.TMP", "~TS6abcd.tmp"})
        WriteHostFile(host(std::string("List/") + name), "12345");

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
        DWORD error;
    } cases[] = {
        {"D:\\list\\*.*", {".", "..", "B.TXT", "Sub", "a.txt", "abcd", "abcde", "readme", "x.tar.gz",
                            "~TS60001.TMP", "~TS61001.TMP", "~TS6abcd.tmp"}, ERROR_SUCCESS},
        {"D:\\list\\????", {".", "..", "Sub", "abcd"}, ERROR_SUCCESS},
        {"D:\\list\\*.TXT", {"B.TXT", "a.txt"}, ERROR_SUCCESS},
        {"D:\\list\\~TS6????.TMP", {"~TS60001.TMP", "~TS61001.TMP", "~TS6abcd.tmp"}, ERROR_SUCCESS},
        {"D:\\list\\a*", {"a.txt", "abcd", "abcde"}, ERROR_SUCCESS},
        {"D:\\list\\*.gz", {"x.tar.gz"}, ERROR_SUCCESS},
        {"D:\\list\\ABCD", {"abcd"}, ERROR_SUCCESS},
        {"D:\\list\\nothing*", {}, ERROR_FILE_NOT_FOUND},
        {"D:\\list\\missing", {}, ERROR_FILE_NOT_FOUND},
        {"D:\\nofolder\\*.*", {}, ERROR_PATH_NOT_FOUND},
        {"D:\\*", {"List"}, ERROR_SUCCESS}, // no "." or ".." at a drive's root
    };
    for (const Case& c : cases) {
        DWORD error;
        EXPECT_EQ(listing(c.pattern, &error), c.names) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }

    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile("D:\\LIST\\README", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(1)));
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));

    ASSERT_EQ(chdir(host("List").c_str()), 0);
    DWORD error;
    EXPECT_EQ(listing("*.txt", &error), (std::vector<std::string>{"B.TXT", "a.txt"}));
}

TEST_F(FilesTest, TemporaryFolderAndNames)
{
    SetEnv("VISTELLE_TEMP", host("Temp").c_str());
    char path[MAX_PATH];
    DWORD length = GetTempPath(MAX_PATH, path);
    EXPECT_STREQ(path, "D:\\Temp\\");
    EXPECT_EQ(length, 8u);
    EXPECT_TRUE(std::filesystem::is_directory(host("Temp")));
    EXPECT_EQ(GetTempPath(4, path), 9u); // too small: the size needed

    char first[MAX_PATH];
    char second[MAX_PATH];
    UINT n1 = GetTempFileName(path, "TTFont", 0, first);
    ASSERT_NE(n1, 0u);
    char expected[MAX_PATH];
    std::snprintf(expected, sizeof expected, "D:\\Temp\\TTF%04X.TMP", n1);
    EXPECT_STREQ(first, expected);
    std::string firstHost = platform::PathToHost(first);
    EXPECT_EQ(ReadHostFile(firstHost), "");
    struct stat info;
    ASSERT_EQ(stat(firstHost.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next two numbers are taken by a file and a link: both are passed over untouched.
    auto hostName = [&](UINT n) {
        char name[32];
        std::snprintf(name, sizeof name, "Temp/TTF%04X.TMP", n & 0xFFFF);
        return host(name);
    };
    WriteHostFile(hostName(n1 + 1), "keep");
    ASSERT_EQ(symlink(host("target").c_str(), hostName(n1 + 2).c_str()), 0);
    UINT n2 = GetTempFileName("D:\\Temp", "TTF", 0, second);
    EXPECT_EQ(n2, (n1 + 3) & 0xFFFF);
    EXPECT_EQ(ReadHostFile(hostName(n1 + 1)), "keep");
    EXPECT_FALSE(hostExists("target"));

    // A number given by the caller only builds the name.
    EXPECT_EQ(GetTempFileName("D:\\Temp\\", "Tmp", 0x1A2B, second), 0x1A2Bu);
    EXPECT_STREQ(second, "D:\\Temp\\Tmp1A2B.TMP");
    EXPECT_FALSE(hostExists("Temp/Tmp1A2B.TMP"));
    EXPECT_EQ(GetTempFileName("D:\\NoSuchFolder", "Tmp", 0, second), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, ScratchFileLeavesNoName)
{
    SetEnv("VISTELLE_TEMP", host("Scratch").c_str());
    const int file = platform::ScratchFileOpen("SCR");
    ASSERT_GE(file, 0);
    EXPECT_TRUE(std::filesystem::is_empty(host("Scratch"))) << "unlinked as soon as it is made";
    // Writes past the end leave a hole; reads past the end fail.
    ASSERT_TRUE(platform::ScratchFileWriteAt(file, "page", 4, 4096));
    ASSERT_TRUE(platform::ScratchFileWriteAt(file, "PA", 2, 4096));
    char back[4] = {};
    ASSERT_TRUE(platform::ScratchFileReadAt(file, back, 4, 4096));
    EXPECT_EQ(std::string(back, 4), "PAge");
    EXPECT_TRUE(platform::ScratchFileReadAt(file, back, 4, 0));
    EXPECT_EQ(std::string(back, 4), std::string(4, '\0'));
    EXPECT_FALSE(platform::ScratchFileReadAt(file, back, 4, 4098));
    platform::ScratchFileClose(file);
    platform::ScratchFileClose(-1);
    SetEnv("VISTELLE_TEMP", host("Scratch/file").c_str());
    WriteHostFile(host("Scratch/file"), "not a folder");
    EXPECT_EQ(platform::ScratchFileOpen("SCR"), -1);
}

TEST_F(FilesTest, DefaultTemporaryFolderIsPrivate)
{
    SetEnv("VISTELLE_TEMP", nullptr);
    ASSERT_EQ(mkdir(host("run").c_str(), 0700), 0);
    SetEnv("XDG_RUNTIME_DIR", host("run").c_str());
    char path[MAX_PATH];
    ASSERT_GT(GetTempPath(MAX_PATH, path), 0u);
    EXPECT_STREQ(path, "D:\\run\\vistelle\\");
    struct stat info;
    ASSERT_EQ(lstat(host("run/vistelle").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Opened up by someone: made private again. Replaced by a link: refused.
    ASSERT_EQ(chmod(host("run/vistelle").c_str(), 0777), 0);
    ASSERT_GT(GetTempPath(MAX_PATH, path), 0u);
    ASSERT_EQ(lstat(host("run/vistelle").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(rmdir(host("run/vistelle").c_str()), 0);
    ASSERT_EQ(mkdir(host("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink(host("elsewhere").c_str(), host("run/vistelle").c_str()), 0);
    EXPECT_EQ(GetTempPath(MAX_PATH, path), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FilesTest, FullPathsAndTheCurrentFolder)
{
    ASSERT_EQ(mkdir(host("App").c_str(), 0700), 0);
    ASSERT_TRUE(SetCurrentDirectory("D:\\APP"));
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectory(MAX_PATH, buffer), 6u);
    EXPECT_STREQ(buffer, "D:\\App");
    EXPECT_EQ(GetCurrentDirectory(3, buffer), 7u);

    struct Case {
        const char* name;
        const char* full;
        const char* filePart;
    } cases[] = {
        {"x.txt", "D:\\App\\x.txt", "x.txt"},
        {"..\\x", "D:\\x", "x"},
        {"..\\..\\..\\x", "D:\\x", "x"},
        {"\\y\\z", "D:\\y\\z", "z"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c", "c"},
        {"c:/a//b", "C:\\a\\b", "b"},
        {"D:x", "D:\\App\\x", "x"},
        {"E:x", "E:\\x", "x"},
        {"dir\\", "D:\\App\\dir\\", nullptr},
        {".", "D:\\App", "App"},
        {"C:\\", "C:\\", nullptr},
    };
    for (const Case& c : cases) {
        LPSTR part = reinterpret_cast<LPSTR>(1);
        EXPECT_EQ(GetFullPathName(c.name, MAX_PATH, buffer, &part), std::strlen(c.full)) << c.name;
        EXPECT_STREQ(buffer, c.full) << c.name;
        if (c.filePart) {
            EXPECT_STREQ(part, c.filePart) << c.name;
        } else {
            EXPECT_EQ(part, nullptr) << c.name;
        }
    }
    EXPECT_EQ(GetFullPathName("x.txt", 5, buffer, nullptr), 13u);
    EXPECT_EQ(GetFullPathName("", MAX_PATH, buffer, nullptr), 0u);

    EXPECT_FALSE(SetCurrentDirectory("D:\\missing"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, WindowsAndSystemFoldersLiveInTheConfigurationFolder)
{
    SetEnv("VISTELLE_CONFIG_HOME", host("config").c_str());
    char buffer[MAX_PATH];
    EXPECT_EQ(GetWindowsDirectory(buffer, MAX_PATH), 17u);
    EXPECT_STREQ(buffer, "D:\\config\\windows");
    EXPECT_EQ(GetSystemDirectory(buffer, MAX_PATH), 24u);
    EXPECT_STREQ(buffer, "D:\\config\\windows\\system");
    EXPECT_TRUE(std::filesystem::is_directory(host("config/windows/system")));
    EXPECT_EQ(GetWindowsDirectory(buffer, 5), 18u);
    EXPECT_EQ(platform::ConfigHomeHost(), host("config"));
}

TEST_F(FilesTest, DiskSpaceAndDriveKinds)
{
    ULARGE_INTEGER freeToCaller, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceEx("D:\\", &freeToCaller, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(freeToCaller.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);

    // The 32-bit figures never multiply out past 2 GiB - 1.
    DWORD sectors, bytes, freeClusters, clusters;
    ASSERT_TRUE(GetDiskFreeSpace("D:/", &sectors, &bytes, &freeClusters, &clusters));
    EXPECT_EQ(bytes, 512u);
    uint64_t freeBytes = uint64_t(sectors) * bytes * freeClusters;
    EXPECT_LE(uint64_t(sectors) * bytes * clusters, 0x7FFFFFFFu);
    EXPECT_LE(freeBytes, freeToCaller.QuadPart);
    uint64_t cluster = uint64_t(sectors) * bytes;
    if (freeToCaller.QuadPart > 0x100000000ULL) {
        EXPECT_EQ(freeBytes, 0x7FFFFFFF / cluster * cluster);
    }
    EXPECT_TRUE(GetDiskFreeSpace(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetDiskFreeSpaceEx("D:\\missing\\", nullptr, nullptr, nullptr));

    EXPECT_EQ(GetDriveType("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    UINT kind = GetDriveType("D:/");
    EXPECT_TRUE(kind == DRIVE_FIXED || kind == DRIVE_RAMDISK || kind == DRIVE_REMOTE) << kind;
}

TEST_F(FilesTest, SixteenBitStyleFunctions)
{
    OFSTRUCT info;
    HFILE file = OpenFile("D:\\old.dat", &info, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, "D:\\old.dat");
    EXPECT_EQ(_lwrite(file, "abcdef", 6), 6u);
    EXPECT_EQ(_llseek(file, 2, FILE_BEGIN), 2);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, 3), 3u);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);

    file = _lopen("D:\\OLD.DAT", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(OpenFile("D:\\old.dat", &info, OF_WRITE), HFILE_ERROR); // denied by the sharing
    EXPECT_EQ(info.nErrCode, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(_lclose(file), 0);

    EXPECT_EQ(OpenFile("D:\\old.dat", &info, OF_EXIST), 1);
    EXPECT_EQ(OpenFile("D:\\new.dat", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile("D:\\old.dat", &info, OF_DELETE), 1);
    EXPECT_FALSE(hostExists("old.dat"));

    file = _lcreat("D:\\made.dat", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_TRUE(hostExists("made.dat"));
}

} // namespace
