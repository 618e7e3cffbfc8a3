// Colour values: the stored record, initial values, clamping and equality.
#include "tests/colour/colour_fixture.h"

#include <cstring>

using namespace colourtest;

namespace {

class ColorValueTest : public ColourTest {};

TEST_F(ColorValueTest, StoredRecordIsTwelveLittleEndianBytes)
{
    ColorValue colour = spot(0x1234, 100);
    colour.entry = 0xA1B2C3D4;
    BYTE bytes[12];
    ClrWriteColorValue(&colour, bytes);
    const BYTE expected[12] = {1, 0, 3, 0, 0xD4, 0xC3, 0xB2, 0xA1, 0x34, 0x12, 100, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 12));

    ColorValue back;
    ASSERT_TRUE(ClrReadColorValue(bytes, sizeof bytes, &back));
    EXPECT_EQ(back, colour);
}

TEST_F(ColorValueTest, ShortStoredRecordIsRefusedAndClearsTheOutput)
{
    BYTE bytes[12] = {5, 0, 5, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    ColorValue out = rgb(9, 9, 9);
    EXPECT_FALSE(ClrReadColorValue(bytes, 11, &out));
    EXPECT_EQ(out, ColorValue{});
    EXPECT_FALSE(ClrReadColorValue(nullptr, 12, &out));
}

TEST_F(ColorValueTest, InitialValues)
{
    struct Case {
        ColorValue* (*init)(ColorValue*);
        WORD model;
        BYTE comp[4];
    } cases[] = {
        {ClrInitCmykCyan, 2, {100, 0, 0, 0}},    {ClrInitCmykMagenta, 2, {0, 100, 0, 0}},
        {ClrInitCmykYellow, 2, {0, 0, 100, 0}},  {ClrInitCmykBlack, 2, {0, 0, 0, 100}},
        {ClrInitCmykWhite, 2, {0, 0, 0, 0}},     {ClrInitRgbBlack, 5, {0, 0, 0, 77}},
        {ClrInitRgbWhite, 5, {255, 255, 255, 77}},
    };
    for (const Case& c : cases) {
        ColorValue colour;
        std::memset(&colour, 77, sizeof colour);
        EXPECT_EQ(c.init(&colour), &colour);
        EXPECT_EQ(colour.model, c.model);
        EXPECT_EQ(colour.paletteType, 5);
        EXPECT_EQ(colour.entry, 0u);
        EXPECT_EQ(0, std::memcmp(colour.comp, c.comp, 4)) << colour; // RGB leaves byte 11 alone
    }
}

TEST_F(ColorValueTest, ValidateClampsToTheModelRanges)
{
    struct Case {
        ColorValue in;
        BOOL result;
        ColorValue out;
    } cases[] = {
        {cmyk(120, 50, 255, 100), TRUE, cmyk(100, 50, 100, 100)},
        {hsb(400, 10, 20), TRUE, hsb(360, 10, 20)},
        {hsb(-5, 10, 20), TRUE, hsb(-5, 10, 20)}, // compared signed
        {hls(360, 1, 2), TRUE, hls(360, 1, 2)},
        {bw(7), TRUE, bw(1)},
        {bw(0xFFFFFFFF), TRUE, bw(0xFFFFFFFF)}, // -1 is below 1
        {rgb(255, 255, 255), TRUE, rgb(255, 255, 255)},
        {cmyk255(255, 255, 255, 255), TRUE, cmyk255(255, 255, 255, 255)},
        {spot(185, 150), TRUE, spot(185, 100)},
        {spot(0, 100), TRUE, spot(0, 100)}, // ink 0 is "no ink" and exists
        {spot(999, 20), FALSE, spot(999, 20)},
    };
    for (const Case& c : cases) {
        ColorValue colour = c.in;
        EXPECT_EQ(ClrValidateColor(&colour), c.result) << c.in;
        EXPECT_EQ(colour, c.out) << c.in;
    }
}

TEST_F(ColorValueTest, ValidateSetsPaletteTypeZeroToUserButSpotToThree)
{
    ColorValue colour = rgb(1, 2, 3);
    colour.paletteType = 0;
    EXPECT_TRUE(ClrValidateColor(&colour));
    EXPECT_EQ(colour.paletteType, 5);

    ColorValue missing = spot(998, 150);
    missing.paletteType = 0;
    EXPECT_FALSE(ClrValidateColor(&missing));
    EXPECT_EQ(missing.paletteType, 3);
    EXPECT_EQ(missing.comp[2], 100); // the tint was clamped before the ink was looked up

    ColorValue unknown = model3(10, 1, 2, 3);
    unknown.paletteType = 0;
    EXPECT_TRUE(ClrValidateColor(&unknown));
    EXPECT_EQ(unknown.paletteType, 5);
}

TEST_F(ColorValueTest, EqualComparesTheBytesTheModelUses)
{
    auto with11 = [](ColorValue c, BYTE b) { c.comp[3] = b; return c; };
    auto withPalette = [](ColorValue c, WORD p) { c.paletteType = p; c.entry = 9; return c; };
    ColorValue reg1 = model3(20, 100, 100, 100), reg2 = model3(20, 1, 2, 3);
    struct Case {
        ColorValue a, b;
        BOOL equal;
    } cases[] = {
        {with11(rgb(1, 2, 3), 0), with11(rgb(1, 2, 3), 9), TRUE},
        {cmyk(1, 2, 3, 4), cmyk(1, 2, 3, 5), FALSE},
        {rgb(0, 0, 0), grey(0), FALSE},
        {reg1, reg2, TRUE},
        {withPalette(rgb(4, 5, 6), 7), rgb(4, 5, 6), TRUE},
        {with11(grey(7), 1), with11(grey(7), 2), TRUE},
        {model3(9, 7, 1, 1), model3(9, 7, 2, 2), TRUE},
        {spot(185, 100), spot(185, 99), FALSE},
        {hsb(300, 1, 2), hsb(44, 1, 2), FALSE},
        {bw(1), bw(0x0101), FALSE},
        {model3(12, 1, 2, 3), model3(12, 1, 2, 4), FALSE},
        {model3(0, 1, 2, 3), model3(0, 4, 5, 6), TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClrEqual(&c.a, &c.b), c.equal) << c.a << " " << c.b;
}

} // namespace
