#include "imaging/imgrowconvert.h"

#include "imaging/imgcolortable.h"
#include "tests/imaging/imgtest_util.h"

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

// Fills and masked copies of bit runs, with the bits around the run kept.
TEST(ImgRowConvert, BitRunsFilledAndCopiedThroughMasks)
{
    const BYTE src[1] = {0xF0};
    const BYTE maskA[4] = {1, 0, 1, 1}, maskB[4] = {0, 1, 0, 1}, all[4] = {1, 1, 1, 1};
    struct Case {
        const char* name;
        std::vector<BYTE> before;
        void (*write)(BYTE* row, const BYTE* src, const BYTE* a, const BYTE* b, const BYTE* all);
        std::vector<BYTE> after;
    } cases[] = {
        {"twelve bits set from bit 5", {0x00, 0x00, 0x00},
         [](BYTE* r, const BYTE*, const BYTE*, const BYTE*, const BYTE*) { ImgFillBits(r, 5, 12, 1); },
         {0x07, 0xFF, 0x80}},
        {"twelve bits cleared from bit 5", {0xFF, 0xFF, 0xFF},
         [](BYTE* r, const BYTE*, const BYTE*, const BYTE*, const BYTE*) { ImgFillBits(r, 5, 12, 0); },
         {0xF8, 0x00, 0x7F}},
        {"set where the mask is", {0x00},
         [](BYTE* r, const BYTE*, const BYTE* a, const BYTE*, const BYTE*) { ImgFillBitsMasked(r, 2, a, 4, 1); }, {0x2C}},
        {"set where both masks are", {0x00},
         [](BYTE* r, const BYTE*, const BYTE* a, const BYTE* b, const BYTE*) { ImgFillBitsMasked2(r, 0, a, b, 4, 1); },
         {0x10}},
        {"no fill at an opacity whose low byte is 0", {0x00},
         [](BYTE* r, const BYTE*, const BYTE*, const BYTE*, const BYTE*) { ImgFillBitsIfOpaque(r, 0, 0x100, 8, 1); },
         {0x00}},
        {"any other opacity fills fully", {0x00},
         [](BYTE* r, const BYTE*, const BYTE*, const BYTE*, const BYTE*) { ImgFillBitsIfOpaque(r, 0, 1, 8, 1); }, {0xFF}},
        {"masked fill if opaque", {0xFF},
         [](BYTE* r, const BYTE*, const BYTE* a, const BYTE*, const BYTE*) { ImgFillBitsMaskedIfOpaque(r, 4, a, 9, 4, 0); },
         {0xF4}},
        {"doubly masked fill not at opacity 0", {0xFF},
         [](BYTE* r, const BYTE*, const BYTE* a, const BYTE*, const BYTE* all) {
             ImgFillBitsMasked2IfOpaque(r, 0, a, all, 0, 4, 0);
         },
         {0xFF}},
        {"copy where the mask is", {0x00},
         [](BYTE* r, const BYTE* s, const BYTE* a, const BYTE*, const BYTE*) { ImgCopyBitsMasked(r, 2, s, 0, a, 4); },
         {0x2C}},
        {"copy where both masks are", {0x00},
         [](BYTE* r, const BYTE* s, const BYTE*, const BYTE* b, const BYTE* all) {
             ImgCopyBitsMasked2(r, 2, s, 0, all, b, 4);
         },
         {0x14}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> row = c.before;
        c.write(row.data(), src, maskA, maskB, all);
        EXPECT_EQ(row, c.after) << c.name;
    }
}

// The thresholds of the 1-bit writers: (127, 128, 127) weighs 1276 and sets its bit from RGB,
// but an entry of that colour has the grey 127 and clears it; (128, 128, 128) sets both and
// (127, 127, 127) neither.
TEST(ImgRowConvert, OneBitWritersThresholds)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(table.get(), 0, 127, 128, 127);
    ImgSetColorTableEntry(table.get(), 1, 128, 128, 128);
    ImgSetColorTableEntry(table.get(), 2, 127, 127, 127);
    const BYTE rgb[9] = {127, 128, 127, 128, 128, 128, 127, 127, 127}; // blue, green, red
    const BYTE indices[3] = {0, 1, 2};
    const BYTE bytes[3] = {127, 128, 255};
    BYTE fromRgb[1] = {0x01}, fromIndex[1] = {0x01}, fromBytes[1] = {0x01};
    ImgRgbToBits(fromRgb, 0, rgb, 3);
    ImgIndexToBits(fromIndex, 0, indices, table.get(), 3);
    ImgBytesToBits(fromBytes, 2, bytes, 3);
    EXPECT_EQ(fromRgb[0], 0xC1);
    EXPECT_EQ(fromIndex[0], 0x41);
    EXPECT_EQ(fromBytes[0], 0x19) << "bits 3 and 4 set, bit 2 cleared, bit 7 kept";
}

// Rows into RGB, grey and the indices of a table of black, white and red.
TEST(ImgRowConvert, RowsBetweenGreyRgbAndIndices)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(table.get(), 0, 0, 0, 0);
    ImgSetColorTableEntry(table.get(), 1, 255, 255, 255);
    ImgSetColorTableEntry(table.get(), 2, 255, 0, 0);

    BYTE rgb[6] = {};
    const BYTE greys[2] = {9, 250};
    ImgGreyToRgb(rgb, greys, 2);
    EXPECT_EQ(std::vector<BYTE>(rgb, rgb + 6), (std::vector<BYTE>{9, 9, 9, 250, 250, 250}));
    const BYTE nibbles[1] = {0x12};
    ImgNibblesToRgb(rgb, nibbles, 1, table.get(), 1);
    EXPECT_EQ(std::vector<BYTE>(rgb, rgb + 3), (std::vector<BYTE>{0, 0, 255})) << "index 2 from the low nibble";
    BYTE grey[1] = {};
    const BYTE colour[3] = {10, 20, 30};
    ImgRgbToGrey(grey, colour, 1);
    EXPECT_EQ(grey[0], (10 + 6 * 20 + 3 * 30) / 10);

    BYTE out[3] = {};
    const BYTE pixels[9] = {0, 0, 250, 250, 250, 250, 5, 5, 5};
    ImgRgbToIndex(out, table.get(), pixels, 3);
    EXPECT_EQ(std::vector<BYTE>(out, out + 3), (std::vector<BYTE>{2, 1, 0}));
    ImgGreyToIndex(out, table.get(), greys, 2);
    EXPECT_EQ(std::vector<BYTE>(out, out + 2), (std::vector<BYTE>{0, 1}));
    const BYTE bits[1] = {0x40};
    ImgBitsToIndex(out, table.get(), bits, 0, 2);
    EXPECT_EQ(std::vector<BYTE>(out, out + 2), (std::vector<BYTE>{0, 1}));

    // Red, black and white of another table become 2, 0 and 1; the same table copies.
    ImgTablePtr other(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(other.get(), 0, 255, 0, 0);
    ImgSetColorTableEntry(other.get(), 1, 0, 0, 0);
    ImgSetColorTableEntry(other.get(), 2, 255, 255, 255);
    const BYTE source[3] = {0, 1, 2};
    ImgIndexToIndex(out, table.get(), source, other.get(), 3);
    EXPECT_EQ(std::vector<BYTE>(out, out + 3), (std::vector<BYTE>{2, 0, 1}));
    ImgIndexToIndex(out, table.get(), source, table.get(), 3);
    EXPECT_EQ(std::vector<BYTE>(out, out + 3), (std::vector<BYTE>{0, 1, 2}));
}
