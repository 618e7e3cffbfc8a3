#include "imaging/imgrowconvert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

BYTE bitOf(const std::vector<BYTE>& row, LONG bit)
{
    return BYTE((row[size_t(bit >> 3)] >> (7 - (bit & 7))) & 1);
}

} // namespace

TEST(ImgRowConvert, AlignBitsReadsNothingPastTheRun)
{
    // 0xB3 0x5C from bit 3: 5 bits stay within the first byte, 6 reach into the second.
    const BYTE src[2] = {0xB3, 0x5C};
    struct Case {
        LONG n;
        BYTE expected;
    };
    for (const Case& c : {Case{5, 0x98}, Case{6, 0x9A}, Case{8, 0x9A}}) {
        BYTE dst = 0;
        ImgAlignBits(&dst, src, 3, c.n);
        EXPECT_EQ(dst, c.expected) << c.n << " bits";
    }
}

TEST(ImgRowConvert, CopyBitsKeepsTheBitsAroundTheRun)
{
    struct Case {
        const char* name;
        LONG dstBit, srcBit, n;
    };
    const Case cases[] = {
        {"three bits into bit 6 reach the next byte", 6, 0, 3},
        {"aligned source into an unaligned run", 5, 0, 13},
        {"unaligned source, same bit numbers", 3, 3, 20},
        {"unaligned source, different bit numbers", 1, 6, 17},
        {"whole bytes", 0, 0, 16},
        {"one bit", 7, 2, 1},
    };
    const std::vector<BYTE> source = {0xB3, 0x5C, 0xE1, 0x96}, before = {0x6D, 0xA5, 0x3C, 0xD2};
    for (const Case& c : cases) {
        std::vector<BYTE> destination = before;
        ASSERT_TRUE(ImgCopyBits(destination.data(), c.dstBit, source.data(), c.srcBit, c.n)) << c.name;
        for (LONG x = 0; x < 32; ++x) {
            const bool inside = x >= c.dstBit && x < c.dstBit + c.n;
            EXPECT_EQ(bitOf(destination, x), inside ? bitOf(source, c.srcBit + x - c.dstBit) : bitOf(before, x))
                << c.name << ", bit " << x;
        }
    }
    // The first case by its bytes: bits 6 and 7 of the first byte and the top bit of the next.
    std::vector<BYTE> zeros(2, 0);
    const BYTE ones[1] = {0xFF};
    ASSERT_TRUE(ImgCopyBits(zeros.data(), 6, ones, 0, 3));
    EXPECT_EQ(zeros[0], 0x03);
    EXPECT_EQ(zeros[1], 0x80);
}
