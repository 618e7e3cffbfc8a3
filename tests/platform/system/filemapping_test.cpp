#include "platform/system/filemapping.h"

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

} // namespace
