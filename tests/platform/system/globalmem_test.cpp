#include "platform/system/globalmem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool allZero(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i])
            return false;
    }
    return true;
}

TEST(GlobalMem, CustomaryFlagValues)
{
    EXPECT_EQ(GMEM_MOVEABLE, 0x2);
    EXPECT_EQ(GMEM_ZEROINIT, 0x40);
    EXPECT_EQ(GMEM_DDESHARE, 0x2000);
    EXPECT_EQ(GHND, 0x42);
    EXPECT_EQ(GPTR, 0x40);
}

TEST(GlobalMem, FixedBlockIsItsOwnAddress)
{
    HGLOBAL block = GlobalAlloc(GPTR, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_TRUE(allZero(block, 100));
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_EQ(GlobalFlags(block), 0u);
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(GlobalHandle(block), block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMem, MoveableBlockCountsLocksAndKeepsItsHandle)
{
    HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) & 7, 4u) << "a moveable handle is not an address";

    char* first = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(allZero(first, 16));
    EXPECT_EQ(GlobalLock(block), first);
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_DDESHARE | 2));
    EXPECT_EQ(GlobalHandle(first), block);
    strcpy(first, "slide");

    EXPECT_TRUE(GlobalUnlock(block));
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    // Unlocked, it may move when it grows; the handle and the leading bytes stay.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), static_cast<size_t>(1 << 20));
    char* moved = static_cast<char*>(GlobalLock(block));
    EXPECT_STREQ(moved, "slide");
    EXPECT_TRUE(allZero(moved + 16, (1 << 20) - 16));
    EXPECT_EQ(GlobalHandle(moved), block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMem, StaleAndForeignHandlesFailCleanly)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(block), nullptr);
    int local = 0;
    HGLOBAL bad[] = {block, &local, reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(0x7FFC))};
    for (HGLOBAL handle : bad) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE));
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GlobalReAlloc(handle, 16, 0), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle);
    }
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMem, LockedOrFixedBlockGrowsOnlyWhereAllowedToMove)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    void* address = GlobalLock(block);
    SetLastError(0);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalSize(block), 64u);
    // Shrinking and growing back within the first size stay in place.
    EXPECT_EQ(GlobalReAlloc(block, 10, 0), block);
    EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalLock(block), address);
    EXPECT_TRUE(allZero(static_cast<char*>(address) + 10, 54));
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE), block);
    GlobalFree(block);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 32);
    EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);
    HGLOBAL grown = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), static_cast<size_t>(1 << 20));
    EXPECT_EQ(GlobalLock(grown), grown);
    if (grown != fixed) {
        EXPECT_EQ(GlobalSize(fixed), 0u);
    }
    GlobalFree(grown);
}

TEST(GlobalMem, ModifyTurnsAFixedBlockMoveable)
{
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
    HGLOBAL moveable = GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE);
    ASSERT_NE(moveable, nullptr);
    EXPECT_NE(moveable, fixed);
    EXPECT_EQ(GlobalLock(moveable), fixed);
    EXPECT_EQ(GlobalFlags(moveable), static_cast<UINT>(GMEM_DISCARDABLE | 1));
    EXPECT_EQ(GlobalHandle(fixed), moveable);
    EXPECT_EQ(GlobalSize(fixed), 0u);
    EXPECT_EQ(GlobalFree(moveable), nullptr);
}

TEST(GlobalMem, ZeroSizedBlockHasAnAddress)
{
    HGLOBAL block = GlobalAlloc(GHND, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    GlobalFree(block);
    EXPECT_GT(GlobalCompact(0), 0u);
}

} // namespace
