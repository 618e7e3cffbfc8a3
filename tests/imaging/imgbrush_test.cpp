#include "imaging/imgbrush.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BrushDeleter {
    void operator()(ImgBrush* brush) const { ImgDestroyBrush(brush); }
};
using BrushPtr = std::unique_ptr<ImgBrush, BrushDeleter>;

struct PlaneDeleter {
    void operator()(ImgMaskPlane* plane) const { ImgDestroyMaskPlane(plane); }
};
using PlanePtr = std::unique_ptr<ImgMaskPlane, PlaneDeleter>;

BrushPtr makeBrush(SHORT size, SHORT shape, SHORT aspect, SHORT angle, SHORT hardness, SHORT density, SHORT falloff)
{
    const ColorValue colour = greyColour(200);
    return BrushPtr(ImgCreateBrush(size, shape, aspect, angle, hardness, density, falloff, &colour, nullptr));
}

// The tip's rows top first, levels separated by blanks.
std::string levels(const ImgMaskPlane* tip)
{
    std::string text;
    for (LONG y = tip->height - 1; y >= 0; --y) {
        for (LONG x = 0; x < tip->width; ++x)
            text += std::to_string(tip->bytes[y * tip->stride + x]) + (x + 1 < tip->width ? " " : "");
        text += '\n';
    }
    return text;
}

struct RingCase {
    const char* name;
    LONG falloff, centre, edge, ring, rings;
    LONG expected;
};

TEST(ImgBrushTest, RingLevels)
{
    ImgResetBrushCurve();
    const RingCase cases[] = {
        {"linear halfway", 1, 255, 0, 5, 10, 127},
        {"linear from a raised edge", 1, 255, 55, 3, 4, 55 + 150},
        {"quadratic: 255 x 25 / 100 = 63.75", 3, 255, 0, 5, 10, 63},
        {"steep: 1.4 x 63.75", 2, 255, 0, 5, 10, 89},
        {"steep within the centre is remembered", 2, 255, 0, 8, 10, 228},
        // 1.4 x 81 = 113 passes the centre 100: the larger of the linear 90 and the last 228.
        {"steep beyond the centre falls back on the last level", 2, 100, 0, 9, 10, 228},
        {"an undefined falloff gives the edge", 7, 255, 40, 5, 10, 40},
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(c.expected, ImgBrushRingLevel(c.falloff, c.centre, c.edge, c.ring, c.rings)) << c.name;
    ImgResetBrushCurve();
    EXPECT_EQ(90, ImgBrushRingLevel(2, 100, 0, 9, 10)) << "after a reset the linear level holds";
}

TEST(ImgBrushTest, SquareTipRingsRiseToTheCentre)
{
    // Hardness 0, density 100: edge 0, centre 255, four rings. Ring i is drawn with the level
    // computed after ring i - 1, so the centre gets ring 2's linear level 127, not 255.
    BrushPtr brush = makeBrush(8, 1, 100, 0, 0, 100, 1);
    ASSERT_TRUE(brush && brush->tip);
    EXPECT_EQ("0 0 0 0 0 0 0 0\n"
              "0 0 0 0 0 0 0 0\n"
              "0 0 63 63 63 63 0 0\n"
              "0 0 63 127 127 63 0 0\n"
              "0 0 63 127 127 63 0 0\n"
              "0 0 63 63 63 63 0 0\n"
              "0 0 0 0 0 0 0 0\n"
              "0 0 0 0 0 0 0 0\n",
              levels(brush->tip));
}

TEST(ImgBrushTest, TipShapes)
{
    // Full hardness and density: every ring at 255, a flat square.
    BrushPtr flat = makeBrush(4, 1, 100, 0, 100, 100, 3);
    EXPECT_EQ("255 255 255 255\n255 255 255 255\n255 255 255 255\n255 255 255 255\n", levels(flat->tip));

    // A round tip leaves its corners out.
    BrushPtr round = makeBrush(5, 0, 100, 0, 100, 100, 1);
    EXPECT_EQ(0, round->tip->bytes[0]);
    EXPECT_EQ(255, round->tip->bytes[2 * round->tip->stride + 2]);

    // Size 1: one ring of 1 x 1 at the edge level.
    BrushPtr dot = makeBrush(1, 0, 100, 0, 100, 60, 1);
    ASSERT_EQ(1, dot->tip->width);
    EXPECT_EQ(static_cast<BYTE>(255 + 153 - 255), dot->tip->bytes[0]);

    // Aspect 50 at size 20: V = 10 rows, centred (rows 5 to 14).
    BrushPtr half = makeBrush(20, 1, 50, 0, 100, 100, 1);
    for (LONG y = 0; y < 20; ++y)
        EXPECT_EQ(y >= 5 && y <= 14 ? 255 : 0, half->tip->bytes[y * half->tip->stride + 10]) << y;

    // Angle 0 keeps S x S; 45 degrees grows the tip to the turned bounds.
    BrushPtr upright = makeBrush(10, 1, 100, 0, 100, 100, 1);
    BrushPtr turned = makeBrush(10, 1, 100, 45, 100, 100, 1);
    EXPECT_EQ(10, upright->tip->width);
    EXPECT_GT(turned->tip->width, 10);
    EXPECT_EQ(0, turned->tip->bytes[0]) << "corners the turned square does not cover";

    // Shape 2 copies the caller's tip.
    ImgMaskPlane* given = ImgCreateMaskPlane(3, 2);
    ImgFillMaskPlane(given, 77);
    const ColorValue colour = greyColour(1);
    BrushPtr ready(ImgCreateBrush(9, 2, 100, 0, 0, 0, 1, &colour, given));
    ImgDestroyMaskPlane(given);
    ASSERT_TRUE(ready && ready->tip);
    EXPECT_EQ(3, ready->tip->width);
    EXPECT_EQ(77, ready->tip->bytes[ready->tip->stride + 2]);
}

// A 3 x 1 tip of 0, 128, 255.
struct ImgStampTest : ::testing::Test {
    ContextPtr context{ImgCreatePaintContext()};
    PlanePtr tip{ImgCreateMaskPlane(3, 1)};
    void SetUp() override
    {
        tip->bytes[0] = 0;
        tip->bytes[1] = 128;
        tip->bytes[2] = 255;
    }
};

TEST_F(ImgStampTest, GreyStampBlendsByCoverage)
{
    ImgImagePtr image = blankGrey(5, 2);
    ImgFill(image.get(), 100);
    const ColorValue colour = greyColour(200);
    ASSERT_TRUE(ImgStampMask(context.get(), image.get(), 1, 1, 3, 1, tip.get(), 0, 0, &colour));
    EXPECT_EQ(100, greyAt(image.get(), 1, 1));
    EXPECT_EQ(150, greyAt(image.get(), 2, 1));
    EXPECT_EQ(200, greyAt(image.get(), 3, 1));
    EXPECT_EQ(100, greyAt(image.get(), 3, 0)) << "the row below is not stamped";

    // Clipped at the right edge: only the tip's first two bytes fall inside.
    ImgFill(image.get(), 100);
    ASSERT_TRUE(ImgStampMask(context.get(), image.get(), 3, 0, 3, 1, tip.get(), 0, 0, &colour));
    EXPECT_EQ(150, greyAt(image.get(), 4, 0));
    EXPECT_FALSE(ImgStampMask(context.get(), image.get(), 9, 0, 3, 1, tip.get(), 0, 0, &colour)) << "outside";
}

TEST_F(ImgStampTest, BitStampPaintsWhereverCovered)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    ImgFill(image.get(), 0);
    tip->bytes[1] = 1;
    ImgSetOpacity(context.get(), 254);
    const ColorValue white = greyColour(255);
    ASSERT_TRUE(ImgStampMask(context.get(), image.get(), 0, 0, 3, 1, tip.get(), 0, 0, &white));
    EXPECT_EQ(0x60, image->pixels[0]);
}

TEST_F(ImgStampTest, PalettedStampThroughTheTable)
{
    // The standard 236 colours: a fully covered pixel takes the colour's own index, a half
    // covered one the cube index of the blend of red and the entry (black).
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    ImgImagePtr image(ImgCreatePaletted(cube.get(), 3, 1, 8, 1, 0, 0));
    ImgFill(image.get(), 0);
    const ColorValue red = rgbColour(255, 0, 0);
    ASSERT_TRUE(ImgStampMask(context.get(), image.get(), 0, 0, 3, 1, tip.get(), 0, 0, &red));
    EXPECT_EQ(0, image->pixels[0]);
    EXPECT_EQ(3 * 36, image->pixels[1]); // red 128: (128 + 25) / 51 = 3
    EXPECT_EQ(5 * 36, image->pixels[2]);

    // A general table without its look-up is not painted.
    ImgTablePtr general(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgImagePtr plain(ImgCreatePaletted(general.get(), 3, 1, 8, 1, 0, 0));
    ImgFill(plain.get(), 2);
    ASSERT_TRUE(ImgStampMask(context.get(), plain.get(), 0, 0, 3, 1, tip.get(), 0, 0, &red));
    EXPECT_EQ(2, plain->pixels[1]);
    EXPECT_EQ(2, plain->pixels[2]);
}

TEST(ImgBrushStampTest, BrushCentredOnTheMappedPoint)
{
    ContextPtr context(ImgCreatePaintContext());
    EXPECT_FALSE(ImgStampBrush(context.get(), nullptr, 0, 0)) << "no brush";
    const ColorValue white = greyColour(255);
    ImgSetBrush(context.get(), ImgCreateBrush(5, 1, 100, 0, 100, 100, 1, &white, nullptr));
    ImgImagePtr image = blankGrey(9, 9);
    ASSERT_TRUE(ImgStampBrush(context.get(), image.get(), 4, 4));
    EXPECT_EQ(".........\n"
              ".........\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              ".........\n"
              ".........\n",
              picture(image.get()));
    // The context frees its brush.
}

} // namespace
