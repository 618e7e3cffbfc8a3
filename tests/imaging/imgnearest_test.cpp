#include "imaging/imgnearest.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgmemory.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct DithererDeleter {
    void operator()(ImgDitherer* d) const { ImgDestroyDitherer(d); }
};
using DithererPtr = std::unique_ptr<ImgDitherer, DithererDeleter>;

TEST(ImgNearestTest, RgbToCubeByLevelsOf43)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    DithererPtr ditherer(ImgCreateDitherer(IMG_DITHER_NEAREST, table.get(), IMG_DITHER_TO_TABLE));
    ASSERT_TRUE(ditherer);
    // Pixels blue, green, red: (42, 43, 255) is red level 5, green level 1, blue level 0.
    const BYTE source[] = {42, 43, 255, 0, 0, 0, 255, 255, 255, 86, 129, 172};
    BYTE out[4] = {9, 9, 9, 9};
    ASSERT_TRUE(ImgNearestRgbToCube(nullptr, ditherer.get(), nullptr, 4, 1, out, 4, table.get(), 0, source, 12,
                                    nullptr, 0, 0));
    EXPECT_EQ(186, out[0]);
    EXPECT_EQ(0, out[1]);
    EXPECT_EQ(215, out[2]);
    EXPECT_EQ(4 * 36 + 3 * 6 + 2, out[3]);
}

TEST(ImgNearestTest, IndexedToCubeMapsEachEntryOnce)
{
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    DithererPtr ditherer(ImgCreateDitherer(IMG_DITHER_NEAREST, cube.get(), IMG_DITHER_TO_TABLE));
    ImgTablePtr source(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(source.get(), 0, 230, 0, 0);
    ImgSetColorTableEntry(source.get(), 1, 128, 128, 128);
    ImgSetColorTableEntry(source.get(), 2, 249, 249, 249);
    const BYTE indices[] = {0, 1, 2, 1};
    BYTE out[4] = {};
    ASSERT_TRUE(ImgNearestIndexedToCube(nullptr, ditherer.get(), nullptr, 4, 1, out, 4, cube.get(), 0, indices, 4,
                                        source.get(), 0, 0));
    const BYTE expected[] = {180, 226, 215, 226};
    EXPECT_EQ(0, std::memcmp(expected, out, 4));
}

TEST(ImgNearestTest, VgaRowsKeepTheOtherHalfOfAnOddLastByte)
{
    // Three pixels: white (15), black (0), bright red (9 = 8 + red bit).
    const BYTE rgb[] = {255, 255, 255, 0, 0, 0, 0, 0, 255};
    BYTE out[2] = {0xAA, 0xAA};
    ASSERT_TRUE(ImgNearestRgbToVga4(nullptr, nullptr, nullptr, 3, 1, out, 2, nullptr, 0, rgb, 9, nullptr, 0, 0));
    EXPECT_EQ(0xF0, out[0]);
    EXPECT_EQ(0x9A, out[1]);

    const BYTE grey[] = {255, 0, 128};
    BYTE greyOut[2] = {0x55, 0x55};
    ASSERT_TRUE(ImgNearestGreyToVga4(nullptr, nullptr, nullptr, 3, 1, greyOut, 2, nullptr, 0, grey, 3, nullptr, 0, 0));
    EXPECT_EQ(0xF0, greyOut[0]);
    EXPECT_EQ(7, greyOut[1] >> 4); // no channel above 170, each above 85: the dark grey 7
}

TEST(ImgNearestTest, ProgressStopsBeforeARow)
{
    ContextPtr context(ImgCreatePaintContext());
    context->progressProc = [](LONG, LONG, LPARAM) -> BOOL { return FALSE; };
    const BYTE grey[] = {255};
    BYTE out[1] = {0x0A};
    EXPECT_FALSE(ImgNearestGreyToVga4(context.get(), nullptr, nullptr, 1, 1, out, 4, nullptr, 0, grey, 4, nullptr, 0, 0));
    EXPECT_EQ(0x0A, out[0]);
}

struct DitherCubeCase {
    const char* name;
    BYTE red, green, blue;
    LONG column, row;
    BYTE expected;
};

TEST(ImgNearestTest, DitheredCubeIndex)
{
    // Bayer threshold 0 at (column 0, row 0), 63 at (column 0, row 7), 32 at (column 1, row 0).
    const DitherCubeCase cases[] = {
        {"grey 1 at threshold 0 rises a level", 1, 1, 1, 0, 0, 217},
        {"grey 1 at threshold 63 stays", 1, 1, 1, 0, 7, 216},
        {"black", 0, 0, 0, 3, 3, 0},
        {"white", 255, 255, 255, 3, 3, 215},
        {"grey 254 tops out at the ramp's last level", 254, 254, 254, 0, 0, 235},
        {"colour at threshold 0: every remainder raises", 52, 0, 255, 0, 0, 2 * 36 + 0 + 5},
        {"colour at threshold 32: remainder 1 does not", 52, 0, 255, 1, 0, 1 * 36 + 0 + 5},
        {"positions wrap every 8", 1, 1, 1, 8, 15, 216},
        {"negative positions wrap too", 1, 1, 1, -8, -1, 216},
    };
    for (const DitherCubeCase& c : cases)
        EXPECT_EQ(c.expected, ImgDitherCubeIndex(c.red, c.green, c.blue, c.column, c.row)) << c.name;
}

} // namespace

TEST(ImgNearestTest, VgaColourByThreeCandidates)
{
    struct Case {
        const char* name;
        int red, green, blue;
        LONG index;
    };
    const Case cases[] = {
        {"a dark and bright tie goes to the dark colour", 64, 64, 64, 7},
        {"a tie with silver goes to the candidate", 160, 160, 160, 7},
        {"silver strictly nearer", 170, 170, 170, 8},
        {"white", 255, 255, 255, 15},
        {"bright red", 200, 0, 0, 9},
        {"black", 0, 0, 0, 0},
        {"beyond the table's range", 300, -40, 0, 9},
    };
    LONG table[511];
    const LONG* squares = ImgInitSquareTable(table + 255);
    EXPECT_EQ(squares[-255], 65025);
    EXPECT_EQ(squares[3], 9);
    for (const Case& c : cases) {
        EXPECT_EQ(ImgNearestVgaColor(squares, c.red, c.green, c.blue), c.index) << c.name;
        EXPECT_EQ(ImgNearestVgaColorDirect(c.red, c.green, c.blue), c.index) << c.name;
    }
}

TEST(ImgNearestTest, UnditheredRgbIntoSixteenColoursTakesTheVgaRule)
{
    // (64, 64, 64) lies as near black as grey 128; the VGA rule takes the grey, index 7.
    ImgImagePtr source(ImgCreate(IMG_TYPE_RGB, 3, 1, 0, 0));
    const BYTE pixels[9] = {64, 64, 64, 170, 170, 170, 0, 0, 200}; // blue, green, red
    std::memcpy(source->pixels, pixels, 9);
    ImgImagePtr destination(ImgCreate(IMG_TYPE_PAL16, 3, 1, 0, 0));
    ImgFill(destination.get(), 0xFF);
    ASSERT_TRUE(ImgCopyConvert(nullptr, destination.get(), 0, 0, source.get(), 0, 0, 3, 1));
    EXPECT_EQ(destination->pixels[0], 0x78);
    EXPECT_EQ(destination->pixels[1], 0x9F); // the low half beyond the rectangle keeps its value
}
