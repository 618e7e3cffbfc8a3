#include "imaging/imgstencil.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

namespace {

// A 1-bit stencil of one row per string, top row first, '#' for a set bit.
ImgImagePtr stencilOf(std::initializer_list<const char*> rows)
{
    LONG height = LONG(rows.size()), width = LONG(std::strlen(*rows.begin()));
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, width, height, 0, 0));
    ImgFill(image.get(), 0);
    LONG y = height - 1;
    for (const char* row : rows) {
        for (LONG x = 0; x < width; ++x)
            if (row[x] == '#')
                ImgPixelAddress(image.get(), x, y)[0] |= BYTE(0x80 >> (x & 7));
        --y;
    }
    return image;
}

} // namespace

TEST(ImgStencilTest, NextBitChange)
{
    const BYTE row[] = {0x0F, 0x00, 0x00, 0x81};
    struct Case {
        LONG position, end;
        int value;
        LONG expected;
        LONG cursorByte;
    } cases[] = {
        {0, 32, 1, 4, 0},   // first set bit in the first byte
        {4, 32, 0, 8, 1},   // the run of set bits ends with the byte
        {8, 32, 1, 24, 3},  // whole clear bytes are skipped
        {25, 32, 1, 31, 3}, // within the last byte
        {8, 20, 1, 20, 2},  // nothing before end
        {0, 3, 1, 3, 0},    // the set bit lies beyond end
        {32, 32, 1, 32, 4}, // position at end: unchanged
        {-1, 32, 1, -1, 0}, // negative: unchanged
    };
    for (const Case& c : cases) {
        const BYTE* cursor = row + (c.position > 0 ? c.position / 8 : 0);
        EXPECT_EQ(ImgNextBitChange(&cursor, c.position, c.end, c.value), c.expected) << c.position;
        if (c.position >= 0 && c.position < c.end) {
            EXPECT_EQ(cursor - row, c.cursorByte) << c.position;
        }
    }
    EXPECT_EQ(ImgNextBitChange(nullptr, 3, 10, 1), 3);
}

TEST(ImgStencilTest, TransparencyScalesTheOpacityAndIsPutBack)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr stencil = stencilOf({"##.."});
    ImgImagePtr image = blankGrey(4, 1);
    ColorValue white = greyColour(255);
    ASSERT_TRUE(ImgFillStencil(context.get(), image.get(), 0, 0, 4, 1, stencil.get(), 0, 0, &white, 50));
    EXPECT_EQ(greyAt(image.get(), 0, 0), 127); // (50 x 255) / 100
    EXPECT_EQ(greyAt(image.get(), 1, 0), 127);
    EXPECT_EQ(greyAt(image.get(), 2, 0), 0);
    EXPECT_EQ(ImgGetOpacity(context.get()), 255);

    EXPECT_FALSE(ImgFillStencil(context.get(), image.get(), 0, 0, 4, 1, stencil.get(), 0, 0, &white, 100));
    ImgSetOpacity(context.get(), 0);
    EXPECT_FALSE(ImgFillStencil(context.get(), image.get(), 0, 0, 4, 1, stencil.get(), 0, 0, &white, 0));
    ImgSetOpacity(context.get(), 255);
    ImgImagePtr grey = blankGrey(4, 1);
    EXPECT_FALSE(ImgFillStencil(context.get(), image.get(), 0, 0, 4, 1, grey.get(), 0, 0, &white, 0));
    EXPECT_FALSE(ImgFillStencil(nullptr, image.get(), 0, 0, 4, 1, stencil.get(), 0, 0, &white, 0));
}

TEST(ImgStencilTest, ClippingCarriesOverToTheOtherArea)
{
    ImgImagePtr stencil = stencilOf({"#.##.#"});
    ColorValue white = greyColour(255);
    struct Case {
        LONG dx, sx, width;
        const char* expected;
    } cases[] = {
        {0, 0, 6, "#.##.#..\n"},
        {0, -3, 6, "...#.#..\n"},   // stencil column 0 lands at dx + 3, 3 narrower
        {-2, 0, 6, "##.#....\n"},   // destination cut on the left skips stencil columns
        {4, 0, 6, "....#.##\n"},    // cut to the destination's width
        {0, 2, 10, "##.#....\n"},   // cut to the stencil's width
        {0, 7, 3, "........\n"},    // nothing left
    };
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgImagePtr image = blankGrey(8, 1);
        ASSERT_TRUE(
            ImgFillStencil(context.get(), image.get(), c.dx, 0, c.width, 1, stencil.get(), c.sx, 0, &white, 0));
        EXPECT_EQ(picture(image.get()), c.expected) << c.dx << " " << c.sx;
    }
}

TEST(ImgStencilTest, SelectionLimitsEachRun)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr stencil = stencilOf({"####....", "....####"});
    ImgImagePtr image = blankGrey(8, 2);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 2, 0, 0));
    ImgFill(bits.get(), 0x3C); // columns 2-5 of both rows
    ImgSetSpanMask(image.get(), ImgSpanMaskFromImage(bits.get()));
    ColorValue white = greyColour(255);
    ASSERT_TRUE(ImgFillStencil(context.get(), image.get(), 0, 0, 8, 2, stencil.get(), 0, 0, &white, 0));
    EXPECT_EQ(picture(image.get()), "..##....\n....##..\n");
}

TEST(ImgStencilTest, OneBitAndPalettedDestinations)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr stencil = stencilOf({"..###..."});
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 16, 1, 0, 0));
    ImgFill(bits.get(), 0);
    ColorValue white = rgbColour(255, 255, 255);
    ASSERT_TRUE(ImgFillStencil(context.get(), bits.get(), 5, 0, 8, 1, stencil.get(), 0, 0, &white, 0));
    // Stencil columns 2-4 at destination columns 7-9: across a byte boundary.
    EXPECT_EQ(bits->pixels[0], 0x01);
    EXPECT_EQ(bits->pixels[1], 0xC0);

    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    ImgImagePtr pal(ImgCreatePaletted(table.get(), 8, 1, 8, 1, 0, 0));
    ImgFill(pal.get(), 0);
    ColorValue red = rgbColour(255, 0, 0);
    ASSERT_TRUE(ImgFillStencil(context.get(), pal.get(), 0, 0, 8, 1, stencil.get(), 0, 0, &red, 0));
    EXPECT_EQ(pal->pixels[2], 9); // the standard red entry
    EXPECT_EQ(pal->pixels[1], 0);
}
