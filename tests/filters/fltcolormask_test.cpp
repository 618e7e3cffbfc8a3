// Colour-range masks: which pixels of an image fall into the ranges, for each image type.
#include "filters/fltcolormask.h"

#include "colour/colour.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ColorValue rgb(BYTE red, BYTE green, BYTE blue)
{
    ColorValue c{};
    c.model = ClrModelRGB;
    c.comp[0] = blue;
    c.comp[1] = green;
    c.comp[2] = red;
    return c;
}

ColorValue grey(BYTE level)
{
    ColorValue c{};
    c.model = ClrModelGrey;
    c.comp[0] = level;
    return c;
}

// The first mask byte of the single row.
BYTE maskByte(ImgImage* image, std::vector<ColorValue> lows, std::vector<ColorValue> highs, LONG set)
{
    ImgImage* mask = FltMakeColorRangeMask(nullptr, image, lows.data(), highs.data(),
                                           static_cast<LONG>(lows.size()), set);
    EXPECT_NE(mask, nullptr);
    if (!mask) return 0;
    EXPECT_EQ(mask->type, static_cast<DWORD>(IMG_TYPE_BIT));
    EXPECT_EQ(mask->width, image->width);
    BYTE first = mask->pixels[0];
    ImgDestroy(mask);
    return first;
}

// Three pixels: black, (10, 20, 30), white.
ImgImage* rgbRow()
{
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 3, 1, 0, 0);
    const BYTE pixels[9] = {0, 0, 0, 30, 20, 10, 255, 255, 255};
    memcpy(image->pixels, pixels, sizeof pixels);
    return image;
}

TEST(FilterColorRangeMask, ColourPixelsInARangeGetTheChosenBit)
{
    const struct {
        const char* name;
        std::vector<ColorValue> lows, highs;
        LONG set;
        BYTE expected; // bits past the third pixel keep the fill
    } cases[] = {
        {"one colour, set", {rgb(10, 20, 30)}, {rgb(10, 20, 30)}, 1, 0x40},
        {"one colour, cleared", {rgb(10, 20, 30)}, {rgb(10, 20, 30)}, 0, 0xBF},
        {"nothing in range, set", {rgb(1, 1, 1)}, {rgb(2, 2, 2)}, 1, 0x00},
        {"nothing in range, cleared", {rgb(1, 1, 1)}, {rgb(2, 2, 2)}, 0, 0xFF},
        {"overlapping ranges", {rgb(0, 0, 0), rgb(5, 5, 5)}, {rgb(10, 20, 30), rgb(20, 30, 40)}, 1, 0xC0},
        {"one channel outside", {rgb(10, 20, 31)}, {rgb(10, 20, 40)}, 1, 0x00},
    };
    for (const auto& c : cases) {
        ImgImage* image = rgbRow();
        EXPECT_EQ(maskByte(image, c.lows, c.highs, c.set), c.expected) << c.name;
        ImgDestroy(image);
    }
}

TEST(FilterColorRangeMask, AGreyRangeOfBlackMarksTheBlackPixels)
{
    ImgImage* image = ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0);
    const BYTE pixels[4] = {0, 7, 0, 255};
    memcpy(image->pixels, pixels, sizeof pixels);
    EXPECT_EQ(maskByte(image, {grey(0)}, {grey(0)}, 1), 0xA0);
    ImgDestroy(image);
}

// Entry 0 in the range and entry 1 not: with set the mask is the inverse of the pixel bits.
TEST(FilterColorRangeMask, APalettedOneBitImageMasksByItsEntries)
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 2);
    ImgSetColorTableEntry(table, 0, 200, 0, 0);
    ImgSetColorTableEntry(table, 1, 0, 0, 200);
    ImgImage* image = ImgCreatePaletted(table, 8, 1, 1, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    image->pixels[0] = 0xA5;
    EXPECT_EQ(maskByte(image, {rgb(100, 0, 0)}, {rgb(255, 0, 0)}, 1), 0x5A);
    ImgDestroy(image);
}

TEST(FilterColorRangeMask, ImagesWithoutColoursToCompareGetNoMask)
{
    ImgImage* image = ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0);
    ColorValue low = rgb(0, 0, 0), high = rgb(255, 255, 255);
    EXPECT_EQ(FltMakeColorRangeMask(nullptr, image, &low, &high, 1, 1), nullptr);
    ImgDestroy(image);
}

} // namespace
