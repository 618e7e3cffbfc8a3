// The palette-index mask builders: the pixels of the selected indexes get the flag's bit, the
// others keep the mask's value; four-bit rows are read high half first; progress can stop.
#include "controls/maskfromindex.h"

#include "imaging/imgtypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A mask row written as X (set) and . (clear), pixel by pixel.
std::string bits(const std::vector<BYTE>& row, int width)
{
    std::string out;
    for (int x = 0; x < width; ++x)
        out += (row[static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) ? 'X' : '.';
    return out;
}

TEST(MaskFromIndex, EightBitSelectsExactlyTheMarkedIndexes)
{
    const std::vector<BYTE> source = {5, 0, 5, 7, 255, 5, 1, 5, 5, 2};
    BYTE selection[256] = {};
    selection[5] = 1;
    struct Case {
        BOOL flag;
        BYTE fill;
        const char* expected;
    } const cases[] = {
        {TRUE, 0x00, "X.X..X.XX."},
        {FALSE, 0xFF, ".X.XX.X..X"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> mask(2, c.fill);
        EXPECT_EQ(MaskFromIndex8(nullptr, 10, 1, mask.data(), 2, source.data(), 10, selection, c.flag), 1);
        EXPECT_EQ(bits(mask, 10), c.expected) << c.flag;
    }
}

TEST(MaskFromIndex, FourBitRowsAreReadHighHalfFirstAndNotPastTheirLastByte)
{
    // Five pixels: indexes 3, 1, 3, 3, 0 in three bytes, the last one's low half unused.
    const std::vector<BYTE> source = {0x31, 0x33, 0x0F};
    BYTE selection[16] = {};
    selection[3] = 1;
    std::vector<BYTE> mask(1, 0);
    EXPECT_EQ(MaskFromIndex4(nullptr, 5, 1, mask.data(), 1, source.data(), 3, selection, TRUE), 1);
    EXPECT_EQ(bits(mask, 5), "X.XX.");
}

TEST(MaskFromIndex, RowsAdvanceByTheirSteps)
{
    // Two rows of three pixels in rows of four bytes; the mask rows are two bytes apart.
    const std::vector<BYTE> source = {1, 2, 1, 9, 2, 1, 2, 9};
    BYTE selection[256] = {};
    selection[1] = 1;
    std::vector<BYTE> mask(4, 0);
    EXPECT_EQ(MaskFromIndex8(nullptr, 3, 2, mask.data(), 2, source.data(), 4, selection, TRUE), 1);
    EXPECT_EQ(bits({mask[0]}, 3), "X.X");
    EXPECT_EQ(bits({mask[2]}, 3), ".X.");
}

TEST(MaskFromIndex, OneBitSourcesFillCopyOrInvert)
{
    // Source pixels (index = bit): 1 0 1 1 0 0 0 1.
    std::vector<BYTE> sourceBits = {0xB1};
    std::vector<BYTE> maskBits = {0x5A};
    ImgImage source{};
    source.width = 8;
    source.height = 1;
    source.rowBytes = 1;
    source.bitsPerPixel = 1;
    source.pixels = sourceBits.data();
    ImgImage mask = source;
    struct Case {
        const char* name;
        int entries;
        BYTE selection[2];
        BOOL flag;
        const char* expected;
    } const cases[] = {
        {"both selected, flag set", 2, {1, 1}, TRUE, "XXXXXXXX"},
        {"both selected, flag clear", 2, {1, 1}, FALSE, "........"},
        {"neither selected, flag clear", 2, {0, 0}, FALSE, "XXXXXXXX"},
        {"index 1 gets the set bit", 2, {0, 1}, TRUE, "X.XX...X"},
        {"index 0 gets the set bit", 2, {1, 0}, TRUE, ".X..XXX."},
        {"index 1 gets the clear bit", 2, {0, 1}, FALSE, ".X..XXX."},
        {"one entry, selected, flag set", 1, {1, 0}, TRUE, "XXXXXXXX"},
        {"one entry, not selected, flag set", 1, {0, 0}, TRUE, "........"},
        {"other counts change nothing", 3, {1, 1}, TRUE, ".X.XX.X."},
    };
    for (const Case& c : cases) {
        maskBits[0] = 0x5A;
        mask.pixels = maskBits.data();
        EXPECT_EQ(MaskFromIndex1(nullptr, &mask, &source, c.selection, c.flag, c.entries), 1) << c.name;
        EXPECT_EQ(bits(maskBits, 8), c.expected) << c.name;
    }
}

BOOL stopAtSecondBand(LONG done, LONG, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return done < 4;
}

TEST(MaskFromIndex, AProgressProcedureThatAnswersZeroStops)
{
    // 40 rows give bands of 2 rows; the procedure stops at its second call, 4 rows done.
    const LONG rows = 40;
    std::vector<BYTE> source(static_cast<size_t>(rows), 1);
    std::vector<BYTE> mask(static_cast<size_t>(rows), 0);
    BYTE selection[256] = {};
    selection[1] = 1;
    int calls = 0;
    ImgPaintContext context;
    context.progressProc = &stopAtSecondBand;
    context.progressData = reinterpret_cast<LPARAM>(&calls);
    EXPECT_EQ(MaskFromIndex8(&context, 1, rows, mask.data(), 1, source.data(), 1, selection, TRUE), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(mask[0], 0) << "rows before the stop are done";
    EXPECT_EQ(mask[rows - 1], 0) << "rows after it are not";
}

TEST(MaskFromIndex, MissingBuffersGiveZero)
{
    BYTE selection[256] = {};
    BYTE row[4] = {};
    EXPECT_EQ(MaskFromIndex8(nullptr, 4, 1, nullptr, 1, row, 4, selection, TRUE), 0);
    EXPECT_EQ(MaskFromIndex4(nullptr, 4, 1, row, 1, nullptr, 2, selection, TRUE), 0);
    EXPECT_EQ(MaskFromIndex1(nullptr, nullptr, nullptr, selection, TRUE, 2), 0);
}

} // namespace
