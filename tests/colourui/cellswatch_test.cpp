#include "colourui/cellswatch.h"
#include "imaging/imgimage.h"
#include "tests/colourui/colourui_fixture.h"

namespace colouruitest {
namespace {

struct ChoiceCase {
    const char* name;
    ColorValue colour;
    BOOL shown;
    BOOL cmyk;
};

TEST(CellSwatchChoice, CmykColoursUseTheCmykImage)
{
    const ChoiceCase cases[] = {
        {"RGB", rgb(1, 2, 3), TRUE, FALSE},
        {"CMYK percent", ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {10, 20, 30, 40}}, TRUE, TRUE},
        {"CMYK 255", cmyk255(10, 20, 30, 40), TRUE, TRUE},
        {"grey", ColorValue{ClrModelGrey, ClrPaletteUser, 0, {128, 0, 0, 0}}, TRUE, FALSE},
        {"HSB", ColorValue{ClrModelHSB, ClrPaletteUser, 0, {10, 0, 50, 50}}, TRUE, FALSE},
        {"no colour", ColorValue{}, FALSE, FALSE},
        {"absent ink", ColorValue{ClrModelSpot, ClrPaletteSpot, 0, {0x39, 0x30, 100, 0}}, FALSE, FALSE},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColorValue shown{};
        BOOL cmyk = 2;
        EXPECT_EQ(ClrChooseCellImage(&c.colour, &shown, &cmyk), c.shown);
        if (c.shown) {
            EXPECT_EQ(cmyk, c.cmyk);
            EXPECT_EQ(shown.model, c.colour.model);
        }
    }
}

TEST_F(ColourUiTest, SwatchNeedsAnImageAsLargeAsTheRectangle)
{
    makeCanvas(24, 24, RGB(255, 255, 255));
    ImgImage* rgbImage = ImgCreate(IMG_TYPE_RGB, 8, 8, 0, 0);
    ImgImage* cmykImage = ImgCreate(IMG_TYPE_QUAD, 8, 8, 0, 0);
    ASSERT_NE(rgbImage, nullptr);
    ASSERT_NE(cmykImage, nullptr);
    const ColorValue red = rgb(255, 0, 0);
    const RECT tooLarge{0, 0, 9, 8};
    const RECT empty{4, 4, 4, 10};
    const RECT fits{2, 2, 10, 10};
    EXPECT_FALSE(ClrFillCellSwatch(&m_context, rgbImage, cmykImage, m_canvas, &tooLarge, &red));
    EXPECT_FALSE(ClrFillCellSwatch(&m_context, rgbImage, cmykImage, m_canvas, &empty, &red));
    EXPECT_FALSE(ClrFillCellSwatch(&m_context, nullptr, cmykImage, m_canvas, &fits, &red));
    EXPECT_EQ(canvasPixel(4, 4), RGB(255, 255, 255));
    EXPECT_TRUE(ClrFillCellSwatch(&m_context, rgbImage, cmykImage, m_canvas, &fits, &red));
    EXPECT_EQ(canvasPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvasPixel(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(canvasPixel(10, 10), RGB(255, 255, 255));
    // The RGB image holds the colour's pixels: blue, green, red.
    EXPECT_EQ(rgbImage->pixels[0], 0);
    EXPECT_EQ(rgbImage->pixels[2], 255);
    // A CMYK colour fills the CMYK image in its 0-255 form.
    const ColorValue yellow = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 100, 0}};
    EXPECT_TRUE(ClrFillCellSwatch(&m_context, rgbImage, cmykImage, m_canvas, &fits, &yellow));
    EXPECT_EQ(cmykImage->pixels[2], 255);
    EXPECT_EQ(cmykImage->pixels[3], 0);
    EXPECT_EQ(canvasPixel(5, 5), ClrToColorRef(&m_context, &yellow, FALSE));
    ImgDestroy(rgbImage);
    ImgDestroy(cmykImage);
}

} // namespace
} // namespace colouruitest
