#include "platform/system/filemapping.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FileMapping, AnonymousMemorySharedBetweenViews)
{
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 3 * 65536, nullptr);
    ASSERT_NE(mapping, nullptr);
    char* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole[3 * 65536 - 1], 0) << "fresh memory is zeroed";
    char* second = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 100));
    ASSERT_NE(second, nullptr);
    strcpy(whole + 65536, "shared");
    EXPECT_STREQ(second, "shared");

    // The views outlive the mapping's handle.
    EXPECT_TRUE(CloseHandle(mapping));
    strcpy(whole + 65536, "still");
    EXPECT_STREQ(second, "still");
    EXPECT_TRUE(FlushViewOfFile(whole + 70000, 10));
    EXPECT_TRUE(UnmapViewOfFile(second));
    EXPECT_FALSE(UnmapViewOfFile(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    EXPECT_FALSE(UnmapViewOfFile(whole + 1));
    EXPECT_TRUE(UnmapViewOfFile(whole));
    EXPECT_FALSE(FlushViewOfFile(whole, 0));
}

struct BadView {
    DWORD access;
    DWORD offset;
    size_t bytes;
    DWORD error;
};

TEST(FileMapping, RefusesBadRequests)
{
    SetLastError(0);
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_NOACCESS, 0, 4096, nullptr), nullptr);
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Named"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(CreateFileMapping(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7770)), nullptr, PAGE_READONLY, 0,
                                0, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE readOnly = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 2 * 65536, nullptr);
    ASSERT_NE(readOnly, nullptr);
    const BadView cases[] = {
        {FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
        {FILE_MAP_READ, 65536, 65537, ERROR_ACCESS_DENIED},
        {FILE_MAP_READ, 2 * 65536, 0, ERROR_ACCESS_DENIED},
        {FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {FILE_MAP_ALL_ACCESS, 0, 0, ERROR_ACCESS_DENIED},
    };
    for (const BadView& c : cases) {
        SetLastError(0);
        EXPECT_EQ(MapViewOfFile(readOnly, c.access, 0, c.offset, c.bytes), nullptr) << c.access << " " << c.offset;
        EXPECT_EQ(GetLastError(), c.error) << c.access << " " << c.offset;
    }
    // A private copy of a read-only mapping is writable and changes nothing else.
    char* copy = static_cast<char*>(MapViewOfFile(readOnly, FILE_MAP_COPY, 0, 0, 10));
    ASSERT_NE(copy, nullptr);
    copy[0] = 'x';
    char* plain = static_cast<char*>(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 10));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain[0], 0);
    UnmapViewOfFile(copy);
    UnmapViewOfFile(plain);
    CloseHandle(readOnly);
}

class FileMappingOverFile : public ::testing::Test {
protected:
    void SetUp() override { m_folder = testing_support::FreshTempDir("filemapping"); }

    HANDLE openFile(const char* name, DWORD access, DWORD disposition)
    {
        const std::string path = platform::PathFromHost(m_folder) + "\\" + name;
        return CreateFile(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    std::string m_folder;
};

TEST_F(FileMappingOverFile, ReadWriteMappingGrowsTheFileAndWritesThrough)
{
    HANDLE file = openFile("IMAGE.TMP", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "header", 6, &written, nullptr));
    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 3 * 65536, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetFileSize(file, nullptr), 3u * 65536);
    EXPECT_TRUE(CloseHandle(file)) << "the mapping keeps the file";

    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536, 0));
    ASSERT_NE(view, nullptr);
    memcpy(view, "pixels", 6);
    EXPECT_TRUE(FlushViewOfFile(view, 6));
    char* start = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 6));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(std::string(start, 6), "header");
    EXPECT_TRUE(UnmapViewOfFile(start));
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));

    const std::string bytes = testing_support::ReadHostFile(m_folder + "/IMAGE.TMP");
    ASSERT_EQ(bytes.size(), 3u * 65536);
    EXPECT_EQ(bytes.substr(65536, 6), "pixels");
}

TEST_F(FileMappingOverFile, ReadOnlyMappingsAndTheirLimits)
{
    HANDLE empty = openFile("EMPTY.DAT", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMapping(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    CloseHandle(empty);

    testing_support::WriteHostFile(m_folder + "/DATA.DAT", "0123456789");
    HANDLE file = openFile("data.dat", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 100, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 10), "0123456789");
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 11), nullptr);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/DATA.DAT"), "0123456789");
}

} // namespace
