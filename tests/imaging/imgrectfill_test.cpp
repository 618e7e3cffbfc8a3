#include "imaging/imgrectfill.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ImgRectFillTest, AreaLargerThanTheImageFillsExactlyTheImage)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 5, 3, 0, 0));
    ImgFill(image.get(), 0x11);
    ColorValue colour = rgbColour(30, 20, 10);
    ASSERT_TRUE(ImgFillArea(context.get(), image.get(), -10, -10, 100, 100, &colour));
    for (LONG y = 0; y < 3; ++y) {
        const BYTE* row = ImgPixelAddress(image.get(), 0, y);
        for (LONG x = 0; x < 5; ++x) {
            EXPECT_EQ(row[3 * x], 10);
            EXPECT_EQ(row[3 * x + 2], 30);
        }
        EXPECT_EQ(row[15], 0x11); // row padding untouched
    }
}

TEST(ImgRectFillTest, SelectionLimitsTheFillAndFullSelectionMatchesTheDirectPath)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue colour = greyColour(90);
    ImgImagePtr direct = blankGrey(6, 4), selected = blankGrey(6, 4), partial = blankGrey(6, 4);
    ImgImagePtr all(ImgCreate(IMG_TYPE_BIT, 6, 4, 0, 0)), some(ImgCreate(IMG_TYPE_BIT, 6, 4, 0, 0));
    ImgFill(all.get(), 0xFF);
    ImgFill(some.get(), 0);
    *ImgPixelAddress(some.get(), 0, 1) = 0x30; // columns 2 and 3 of row 1
    ImgSetSpanMask(selected.get(), ImgSpanMaskFromImage(all.get()));
    ImgSetSpanMask(partial.get(), ImgSpanMaskFromImage(some.get()));
    EXPECT_TRUE(ImgCanFillDirect(context.get(), direct.get()));
    EXPECT_FALSE(ImgCanFillDirect(context.get(), selected.get()));
    for (ImgImage* image : {direct.get(), selected.get(), partial.get()})
        ASSERT_TRUE(ImgFillArea(context.get(), image, 1, 0, 4, 3, &colour));
    EXPECT_EQ(picture(direct.get()), picture(selected.get()));
    EXPECT_EQ(0, std::memcmp(direct->pixels, selected->pixels, direct->pixelBytes));
    EXPECT_EQ(picture(partial.get()), "......\n......\n..##..\n......\n");
}

TEST(ImgRectFillTest, RunPathForBitAndPalettedImages)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 10, 2, 0, 0));
    ImgFill(bits.get(), 0);
    EXPECT_FALSE(ImgCanFillDirect(context.get(), bits.get()));
    ColorValue white = rgbColour(255, 255, 255);
    ASSERT_TRUE(ImgFillArea(context.get(), bits.get(), 3, 1, 6, 1, &white));
    EXPECT_EQ(ImgPixelAddress(bits.get(), 0, 1)[0], 0x1F);
    EXPECT_EQ(ImgPixelAddress(bits.get(), 0, 1)[1], 0x80);
    EXPECT_EQ(ImgPixelAddress(bits.get(), 0, 0)[0], 0);

    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    ImgImagePtr pal(ImgCreatePaletted(table.get(), 4, 1, 4, 1, 0, 0));
    ImgFill(pal.get(), 0);
    ColorValue blue = rgbColour(0, 0, 255);
    ASSERT_TRUE(ImgFillArea(context.get(), pal.get(), 1, 0, 2, 1, &blue));
    EXPECT_EQ(pal->pixels[0], 0x0C); // pixel 1 is entry 12 (blue)
    EXPECT_EQ(pal->pixels[1], 0xC0);
}

TEST(ImgRectFillTest, OpacityBlendsRunByRun)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetOpacity(context.get(), 128);
    ImgImagePtr image = blankGrey(3, 1);
    ColorValue white = greyColour(254);
    ASSERT_TRUE(ImgFillArea(context.get(), image.get(), 0, 0, 2, 1, &white));
    EXPECT_EQ(greyAt(image.get(), 0, 0), 127);
    EXPECT_EQ(greyAt(image.get(), 2, 0), 0);
}

TEST(ImgRectFillTest, OutlineRectangles)
{
    struct Case {
        LONG x, y, w, h;
        const char* expected;
    } cases[] = {
        {1, 1, 1, 1, ".....\n.....\n.....\n.#...\n.....\n"},
        {1, 1, 4, 1, ".....\n.....\n.....\n.####\n.....\n"},
        {1, 1, 3, 3, ".....\n.###.\n.#.#.\n.###.\n.....\n"},
        {2, 0, 1, 5, "..#..\n..#..\n..#..\n..#..\n..#..\n"},
        {1, 1, 0, 3, ".....\n.....\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ColorValue outline = greyColour(255);
        ImgExchangeSecondaryColor(nullptr, context.get(), &outline);
        ImgImagePtr image = blankGrey(5, 5);
        ImgPoint corner{c.x, c.y};
        ASSERT_TRUE(ImgDrawRect(context.get(), image.get(), &corner, c.w, c.h));
        EXPECT_EQ(picture(image.get()), c.expected) << c.w << "x" << c.h;
    }
}

TEST(ImgRectFillTest, XorFrameOneWidePaintsEachPixelOnce)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue outline = greyColour(255);
    ImgExchangeSecondaryColor(nullptr, context.get(), &outline);
    ImgSetPaintMode(context.get(), 4);
    ImgImagePtr image = blankGrey(3, 4);
    ImgPoint corner{1, 0};
    ASSERT_TRUE(ImgDrawRect(context.get(), image.get(), &corner, 1, 4));
    EXPECT_EQ(picture(image.get()), ".#.\n.#.\n.#.\n.#.\n");
}

TEST(ImgRectFillTest, UniformAndUnbuiltKinds)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(4, 4);
    ImgPoint corner{1, 1};
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(77));
    ASSERT_TRUE(ImgDrawRect(context.get(), image.get(), &corner, 2, 2));
    EXPECT_EQ(picture(image.get()), "....\n.##.\n.##.\n....\n");
    EXPECT_EQ(greyAt(image.get(), 1, 1), 77);
    setStyle(context.get(), 99, greyColour(77));
    EXPECT_FALSE(ImgDrawRect(context.get(), image.get(), &corner, 2, 2));
    EXPECT_FALSE(ImgDrawRect(nullptr, image.get(), &corner, 2, 2));
}

TEST(ImgRectFillTest, MappedRectangles)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgRect rect;
    ImgMapRectToImage(&rect, context.get(), 2, 3, 4, 5);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.bottom, 3);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.top, 7);
    ImgSetScale(context.get(), 1, 1, -1, -1); // mirrored: the corners swap
    ImgMapRectToImage(&rect, context.get(), 2, 3, 4, 5);
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.right, -2);
    EXPECT_EQ(rect.top, -3);
    EXPECT_EQ(rect.bottom, -7);
    ImgMapRectToImage(&rect, context.get(), 2, 3, 0, 5);
    EXPECT_TRUE(ImgIsRectEmpty(&rect));
    // Extreme sizes do not wrap around.
    ImgSetScale(context.get(), 1, 1, 1, 1);
    ImgMapRectToImage(&rect, context.get(), 2147483000, 0, 2147483000, 1);
    EXPECT_EQ(rect.right, 2147483647);
}
