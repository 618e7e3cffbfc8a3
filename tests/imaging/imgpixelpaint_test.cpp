#include "imaging/imgpixelpaint.h"
#include "imaging/imgcombine.h"
#include "imaging/imgmask.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST(ImgPixelPaintTest, AntialiasedLines)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue white = greyColour(255);

    // (0, 0) to (4, 2): the pixels on the line at full paint, and at x = 1, where the line
    // passes between rows 0 and 1, both rows alike.
    ImgImagePtr image = blankGrey(5, 4);
    ImgPoint a{0, 0}, b{4, 2};
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), image.get(), &a, &b, 0, 0, &white));
    EXPECT_EQ(255, greyAt(image.get(), 0, 0));
    EXPECT_EQ(255, greyAt(image.get(), 2, 1));
    EXPECT_EQ(255, greyAt(image.get(), 4, 2));
    EXPECT_EQ(greyAt(image.get(), 1, 0), greyAt(image.get(), 1, 1));
    EXPECT_GT(greyAt(image.get(), 1, 0), 0);
    EXPECT_LT(greyAt(image.get(), 1, 0), 255);
    EXPECT_EQ(0, greyAt(image.get(), 4, 0));

    // Drawn from the other end with the trims exchanged: the same pixels.
    ImgImagePtr forward = blankGrey(7, 5), backward = blankGrey(7, 5);
    ImgPoint p{0, 0}, q{6, 4};
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), forward.get(), &p, &q, 1, 2, &white));
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), backward.get(), &q, &p, 2, 1, &white));
    EXPECT_EQ(0, std::memcmp(forward->pixels, backward->pixels, forward->pixelBytes));
    EXPECT_EQ(0, greyAt(forward.get(), 0, 0)) << "the first trim leaves the start out";

    // A diagonal: centre pixels at the paint's full opacity (entry 0 is 255), neighbours less.
    image = blankGrey(4, 4);
    ImgPoint d1{0, 0}, d2{3, 3};
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), image.get(), &d1, &d2, 0, 0, &white));
    for (LONG i = 0; i < 4; ++i)
        EXPECT_EQ(255, greyAt(image.get(), i, i));
    EXPECT_GT(greyAt(image.get(), 1, 0), 0);
    EXPECT_EQ(greyAt(image.get(), 1, 0), greyAt(image.get(), 0, 1));
    EXPECT_EQ(0, greyAt(image.get(), 3, 0));

    // Rows and columns are plain spans; a line beyond the image's one-pixel margin draws nothing.
    image = blankGrey(4, 2);
    ImgPoint h1{0, 1}, h2{3, 1}, o1{-5, 9}, o2{-2, 30};
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), image.get(), &h1, &h2, 0, 0, &white));
    ASSERT_TRUE(ImgDrawAntialiasedLine(context.get(), image.get(), &o1, &o2, 0, 0, &white));
    EXPECT_EQ("####\n....\n", picture(image.get()));
}

TEST(ImgPixelPaintTest, BlendCodesCombineThePixel)
{
    struct Case {
        const char* name;
        BYTE opacity;
        int maskByte; // -1: no mask plane
        BYTE expected;
    } cases[] = {
        {"add at full opacity", 255, -1, 150},
        {"add at half opacity: 100 + 50 x 128 / 255", 128, -1, 125},
        {"a mask byte of 0 leaves the pixel", 255, 0, 100},
        {"a full mask byte adds fully", 255, 255, 150},
    };
    for (const Case& c : cases) {
        ImgImagePtr image = blankGrey(2, 1);
        ImgFill(image.get(), 100);
        if (c.maskByte >= 0) {
            ImgMaskPlane* plane = ImgCreateMaskPlane(2, 1);
            ImgFillMaskPlane(plane, static_cast<UINT>(c.maskByte));
            ImgSetMask(image.get(), plane);
        }
        const ColorValue colour = greyColour(50);
        ASSERT_TRUE(ImgSetPixel(image.get(), 1, 0, &colour, c.opacity, 1, IMG_COMBINE_ADD)) << c.name;
        EXPECT_EQ(c.expected, greyAt(image.get(), 1, 0)) << c.name;
        EXPECT_EQ(100, greyAt(image.get(), 0, 0)) << c.name;
    }
}
