#include "imaging/imgmemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ImgMemory, ReallocKeepsContentsAndFreeAcceptsNull)
{
    auto* block = static_cast<BYTE*>(ImgMemAlloc(16));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 16);
    auto* grown = static_cast<BYTE*>(ImgMemRealloc(block, 100000));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(ImgMemSize(grown), 100000u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(grown[i], 0x5A);
    EXPECT_TRUE(ImgMemFree(grown));
    EXPECT_TRUE(ImgMemFree(nullptr));
}

TEST(ImgMemory, BitTablesHoldCountsReversalsPairsAndNibbles)
{
    ASSERT_TRUE(ImgStartup());
    ASSERT_TRUE(ImgGetBitTables());
    const BYTE* counts = ImgBitCountTable();
    const BYTE* reversed = ImgBitReverseTable();
    const BYTE* pairs = ImgBitPairCountTable();
    const BYTE* nibbles = ImgBitNibbleCountTable();
    ASSERT_NE(counts, nullptr);
    for (int i = 0; i < 256; ++i) {
        int bits = 0, mirror = 0;
        for (int b = 0; b < 8; ++b) {
            bits += (i >> b) & 1;
            mirror |= ((i >> b) & 1) << (7 - b);
        }
        ASSERT_EQ(counts[i], bits) << i;
        ASSERT_EQ(reversed[i], mirror) << i;
        int pairSum = pairs[4 * i] + pairs[4 * i + 1] + pairs[4 * i + 2] + pairs[4 * i + 3];
        ASSERT_EQ(pairSum, bits) << i;
        ASSERT_EQ(nibbles[4 * i] + nibbles[4 * i + 1], bits) << i;
        ASSERT_EQ(nibbles[4 * i + 2] + nibbles[4 * i + 3], 0);
    }
    // 0xC3: bits 7-6 and 1-0 set.
    EXPECT_EQ(pairs[4 * 0xC3], 2);
    EXPECT_EQ(pairs[4 * 0xC3 + 1], 0);
    EXPECT_EQ(pairs[4 * 0xC3 + 3], 2);
    EXPECT_EQ(nibbles[4 * 0x71], 3);
    EXPECT_EQ(nibbles[4 * 0x71 + 1], 1);
    ASSERT_TRUE(ImgShutdown());
    EXPECT_EQ(ImgBitCountTable(), nullptr);
}

TEST(ImgMemory, TablesAreFreedOnlyByTheDecrementThatReachesZero)
{
    ASSERT_EQ(ImgGetUseCount(), 0);
    ImgShutdown(); // unmatched: the count goes negative
    EXPECT_EQ(ImgGetUseCount(), -1);
    ASSERT_TRUE(ImgGetBitTables());
    ImgStartup(); // back to 0 by an increment: the tables stay
    EXPECT_EQ(ImgGetUseCount(), 0);
    EXPECT_NE(ImgBitCountTable(), nullptr);
    ImgStartup();
    ImgShutdown();
    EXPECT_EQ(ImgBitCountTable(), nullptr);
    // A later request builds them again.
    ASSERT_TRUE(ImgGetBitTables());
    EXPECT_EQ(ImgBitReverseTable()[1], 128);
    ImgStartup();
    ImgShutdown();
}
