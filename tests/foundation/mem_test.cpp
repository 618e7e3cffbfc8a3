#include "foundation/err.h"
#include "foundation/mem.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using MemTest = MemLevelTest;

TEST_F(MemTest, HandlesCountFromTableThreeSlotThreeAndReuseTheLastFreed)
{
    MemHandle first = MemAlloc(0, 0, 10);
    MemHandle second = MemAlloc(0, 0, 10);
    EXPECT_EQ(first, 0x30003u);
    EXPECT_EQ(second, 0x30004u);
    EXPECT_EQ(MemFree(first), 1);
    EXPECT_EQ(MemAlloc(0, 0, 4), 0x30003u);

    MemHandle third = MemAlloc(0, 0, 1);
    EXPECT_EQ(third, 0x30005u);
    EXPECT_EQ(MemFree(second), 1);
    EXPECT_EQ(MemFree(third), 1);
    EXPECT_EQ(MemAlloc(0, 0, 1), third);
    EXPECT_EQ(MemAlloc(0, 0, 1), second);
}

TEST_F(MemTest, AFullSlotTableOpensTheNextAt0x40003)
{
    std::vector<MemHandle> handles;
    for (int i = 0; i < 7997; ++i)
        handles.push_back(MemAlloc(0, 0, 1));
    EXPECT_EQ(handles.front(), 0x30003u);
    EXPECT_EQ(handles.back(), 0x30003u + 7996);
    EXPECT_EQ(MemAlloc(0, 0, 1), 0x40003u);
    // A slot freed in the first table is found again before the second table is used.
    EXPECT_EQ(MemFree(0x30100), 1);
    EXPECT_EQ(MemAlloc(0, 0, 1), 0x30100u);
    EXPECT_EQ(MemAlloc(0, 0, 1), 0x40004u);
}

TEST_F(MemTest, InvalidHandlesGiveTheFailureValues)
{
    MemHandle live = MemAlloc(0, 0, 8);
    MemHandle freed = MemAlloc(0, 0, 8);
    ASSERT_EQ(MemFree(freed), 1);
    const MemHandle invalid[] = {0, 0x30002, 0x20003, 0x2FFFF, 0x50003, 0x31F40 /* slot 8000 */, 0x30010, freed};
    for (MemHandle handle : invalid) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(MemLock(handle, 0), nullptr);
        EXPECT_EQ(MemSize(handle), 0u);
        EXPECT_EQ(MemFree(handle), 0);
        EXPECT_EQ(MemReAlloc(handle, 4, 0), 0u);
        EXPECT_EQ(MemDuplicate(0, handle), 0u);
    }
    // The failed frees left the tables alone: the freed slot is still the next one handed out.
    EXPECT_NE(MemLock(live, 0), nullptr);
    EXPECT_EQ(MemAlloc(0, 0, 1), freed);
}

TEST_F(MemTest, BlocksAreZeroFilledAndSizeZeroIsValid)
{
    MemHandle empty = MemAlloc(0, 0, 0);
    EXPECT_EQ(MemSize(empty), 0u);
    EXPECT_NE(MemLock(empty, 0), nullptr);

    MemHandle block = MemAlloc(0, 0, 100);
    auto* bytes = static_cast<unsigned char*>(MemLock(block, 2));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0);
    EXPECT_EQ(MemSize(block), 100u);
    EXPECT_EQ(MemUnlock(block), 1);
    EXPECT_EQ(MemLockCount(block), 0);
}

TEST_F(MemTest, ReAllocKeepsTheHandleAndTheLeadingBytes)
{
    MemHandle block = MemAlloc(0, 0, 16);
    std::memset(MemLock(block, 0), 0xAB, 16);

    EXPECT_EQ(MemReAlloc(block, 8, 0), block);
    EXPECT_EQ(MemSize(block), 8u);
    auto* bytes = static_cast<unsigned char*>(MemLock(block, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0xAB);

    // A large growth moves the block; the new tail is zero.
    EXPECT_EQ(MemReAlloc(block, 1 << 20, 0), block);
    bytes = static_cast<unsigned char*>(MemLock(block, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0xAB);
    for (int i = 8; i < (1 << 20); i += 4093)
        EXPECT_EQ(bytes[i], 0);
}

TEST_F(MemTest, DuplicateCopiesTheBytesIntoANewHandle)
{
    MemHandle block = MemAlloc(0, 0, 5);
    std::memcpy(MemLock(block, 0), "abcde", 5);
    MemHandle copy = MemDuplicate(0, block);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, block);
    EXPECT_EQ(MemSize(copy), 5u);
    EXPECT_EQ(std::memcmp(MemLock(copy, 0), "abcde", 5), 0);
}

TEST(MemLevels, TwoInitsAndOneTermFreeNothingTheSecondTermFreesAll)
{
    MemInit();
    MemInit();
    MemHandle first = MemAlloc(0, 0, 10);
    MemHandle second = MemAlloc(0, 0, 10);
    ASSERT_EQ(first, 0x30003u);
    MemTerm();
    EXPECT_NE(MemLock(first, 0), nullptr);
    EXPECT_NE(MemLock(second, 0), nullptr);
    MemTerm();
    EXPECT_EQ(MemLock(first, 0), nullptr);
    EXPECT_EQ(MemLock(second, 0), nullptr);
    // The tables start over.
    MemInit();
    EXPECT_EQ(MemAlloc(0, 0, 1), 0x30003u);
    MemTerm();

    // A close too many is harmless: the next pair still frees its blocks.
    MemTerm();
    MemInit();
    MemHandle later = MemAlloc(0, 0, 1);
    MemTerm();
    EXPECT_EQ(MemLock(later, 0), nullptr);
}

TEST_F(MemTest, LockedHelpersSetBothVariablesOrReportTheirError)
{
    FndTestHooks hooks;
    hooks.strings[20848] = "%s %d %s %d";
    ErrLoadTexts();

    MemHandle handle = 0x12345;
    void* pointer = nullptr;
    ASSERT_EQ(MemAllocLockedChecked(&handle, &pointer, 12, "caller.c", 7), 1);
    EXPECT_EQ(pointer, MemLock(handle, 0));
    EXPECT_TRUE(hooks.boxes.empty());

    // A size whose total does not fit the 32-bit size word cannot be had.
    MemHandle failed = 0x12345;
    void* untouched = nullptr;
    EXPECT_EQ(MemAllocLockedChecked(&failed, &untouched, 0xFFFFFFFF, "caller.c", 8), 0);
    EXPECT_EQ(failed, 0u);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].caption, " 1000 CALLER 8");

    EXPECT_EQ(MemReAllocLockedChecked(&handle, &pointer, 0xFFFFFFFF, "other.cpp", 9), 0);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].caption, " 1002 OTHER 9");
    EXPECT_EQ(MemSize(handle), 12u);

    ASSERT_EQ(MemReAllocLocked(&handle, &pointer, 4000), 1);
    EXPECT_EQ(pointer, MemLock(handle, 0));

    MemFreeHandle(&handle);
    EXPECT_EQ(handle, 0u);
    MemFreeHandle(&handle);
}

} // namespace
