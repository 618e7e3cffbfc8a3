#include "imaging/imgpixelpaint.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

TEST(ImgPixelPaintTest, SetPixelBoundsAndSelection)
{
    ImgImagePtr image = blankGrey(4, 2);
    ColorValue white = greyColour(255);
    EXPECT_FALSE(ImgSetPixel(image.get(), 4, 0, &white, 255, 1, 0));
    EXPECT_FALSE(ImgSetPixel(image.get(), -1, 0, &white, 255, 1, 0));
    EXPECT_EQ(countSet(image.get()), 0);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 4, 2, 0, 0));
    ImgFill(bits.get(), 0x40); // column 1 selected
    ImgSetSpanMask(image.get(), ImgSpanMaskFromImage(bits.get()));
    EXPECT_TRUE(ImgSetPixel(image.get(), 0, 0, &white, 255, 1, 0)); // outside: skipped
    EXPECT_TRUE(ImgSetPixel(image.get(), 1, 0, &white, 255, 1, 0));
    EXPECT_EQ(picture(image.get()), "....\n.#..\n");
}

TEST(ImgPixelPaintTest, PaintModes)
{
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
    BYTE original[3] = {10, 200, 77};
    std::memcpy(rgb->pixels, original, 3);
    ColorValue white = rgbColour(255, 255, 255);
    ASSERT_TRUE(ImgSetPixel(rgb.get(), 0, 0, &white, 255, 4, 0));
    EXPECT_EQ(rgb->pixels[0], 245);
    ASSERT_TRUE(ImgSetPixel(rgb.get(), 0, 0, &white, 255, 4, 0));
    EXPECT_EQ(0, std::memcmp(rgb->pixels, original, 3));

    struct Case {
        BYTE before;
        DWORD mode;
        DWORD value;
        BYTE after;
    } cases[] = {{0x80, 2, 1, 0x80}, {0x80, 2, 0, 0x00}, {0x00, 3, 0, 0x00},
                 {0x00, 3, 5, 0x80}, {0x80, 4, 1, 0x00}, {0x80, 4, 0, 0x80}};
    for (const Case& c : cases) {
        ImgImagePtr bit(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
        bit->pixels[0] = c.before;
        ColorValue value{};
        value.model = ClrModelBW;
        std::memcpy(value.comp, &c.value, 4);
        ASSERT_TRUE(ImgSetPixel(bit.get(), 0, 0, &value, 255, c.mode, 0));
        EXPECT_EQ(bit->pixels[0], c.after) << c.mode << " " << c.value;
    }
}

TEST(ImgPixelPaintTest, MaskPlaneWeightsThePaint)
{
    ImgImagePtr image = blankGrey(2, 1);
    ImgMaskPlane* plane = ImgCreateMaskPlane(2, 1);
    plane->bytes[0] = 255;
    plane->bytes[1] = 51;
    ImgSetMask(image.get(), plane);
    ColorValue white = greyColour(255);
    ImgFillRun(nullptr, image.get(), 0, 0, 2, &white);
    EXPECT_EQ(greyAt(image.get(), 0, 0), 255);
    EXPECT_EQ(greyAt(image.get(), 1, 0), 51);
}

TEST(ImgPixelPaintTest, LinesLeaveOutEndsAndClip)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue white = greyColour(255);
    ImgImagePtr image = blankGrey(6, 3);
    ImgPoint a{0, 0}, b{5, 2};
    ASSERT_TRUE(ImgDrawLine(context.get(), image.get(), &a, &b, 1, 1, &white));
    EXPECT_EQ(picture(image.get()), "....#.\n..##..\n.#....\n");
    EXPECT_EQ(context->currentPoint.x, 5); // a slanted line moves the pen to its end

    // Ends far outside the image: only the part inside is walked.
    image = blankGrey(6, 3);
    ImgPoint far1{-2000000000, 1}, far2{2000000000, 1};
    ASSERT_TRUE(ImgDrawLine(context.get(), image.get(), &far1, &far2, 0, 0, &white));
    EXPECT_EQ(picture(image.get()), "......\n######\n......\n");
}

TEST(ImgPixelPaintTest, SmoothLineSharesPixelsAcrossTheIdealLine)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue white = greyColour(255);
    ImgImagePtr image = blankGrey(5, 3);
    ImgPoint a{0, 0}, b{4, 2};
    ASSERT_TRUE(ImgDrawSmoothLine(context.get(), image.get(), &a, &b, 0, 0, &white));
    EXPECT_EQ(greyAt(image.get(), 0, 0), 255);
    EXPECT_EQ(greyAt(image.get(), 1, 0), 127); // the ideal line passes at y = 0.5
    EXPECT_EQ(greyAt(image.get(), 1, 1), 128);
    EXPECT_EQ(greyAt(image.get(), 2, 1), 255);
    EXPECT_EQ(greyAt(image.get(), 2, 2), 0);
    EXPECT_EQ(greyAt(image.get(), 4, 2), 255);
    EXPECT_EQ(greyAt(image.get(), 0, 1), 0);
}
