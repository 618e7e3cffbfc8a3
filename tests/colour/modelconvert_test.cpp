// Conversion between colour models, bit-exact with the integer formulas.
#include "tests/colour/colour_fixture.h"

#include <cstring>

using namespace colourtest;

namespace {

class ModelConvertTest : public ColourTest {};

ColorValue registration()
{
    return model3(ClrModelRegistration, 100, 100, 100);
}

ColorValue withPalette(ColorValue c, WORD palette)
{
    c.paletteType = palette;
    return c;
}

struct ConvertCase {
    const char* what;
    ColorValue source;
    int target;
    ColorValue expected; // compared by model and the bytes the model uses
};

TEST_F(ModelConvertTest, ConversionTable)
{
    const ConvertCase cases[] = {
        {"CMYK black", cmyk(0, 0, 0, 100), 5, rgb(0, 0, 0)},
        {"CMYK 50% cyan to 255", cmyk(50, 0, 0, 0), 3, cmyk255(128, 0, 0, 0)},
        {"CMYK 50% cyan to RGB", cmyk(50, 0, 0, 0), 5, rgb(127, 255, 255)},
        {"CMYK255 black", cmyk255(0, 0, 0, 255), 5, rgb(0, 0, 0)},
        {"CMYK255 sum over 255", cmyk255(200, 100, 0, 100), 5, rgb(0, 55, 155)},
        {"RGB white to CMYK255", rgb(255, 255, 255), 3, cmyk255(0, 0, 0, 0)},
        {"RGB to CMYK255", rgb(200, 100, 50), 3, cmyk255(0, 100, 150, 55)},
        {"RGB to CMYK", rgb(200, 100, 50), 2, cmyk(0, 39, 59, 22)},
        {"HSB to CMYK", hsb(20, 191, 200), 2, cmyk(0, 39, 59, 22)},
        {"red to HSB", rgb(255, 0, 0), 6, hsb(0, 255, 255)},
        {"green to HSB", rgb(0, 255, 0), 6, hsb(120, 255, 255)},
        {"blue to HSB", rgb(0, 0, 255), 6, hsb(240, 255, 255)},
        {"rose to HSB", rgb(255, 0, 128), 6, hsb(330, 255, 255)},
        {"orange to HSB", rgb(200, 100, 50), 6, hsb(20, 191, 200)},
        {"grey to HSB", rgb(90, 90, 90), 6, hsb(0, 0, 90)},
        {"black to HSB", rgb(0, 0, 0), 6, hsb(0, 0, 0)},
        {"HSB back", hsb(20, 191, 200), 5, rgb(200, 100, 50)},
        {"HSB hue 360", hsb(360, 255, 255), 5, rgb(255, 0, 0)},
        {"HSB sector 4", hsb(270, 255, 255), 5, rgb(128, 0, 255)},
        {"HSB no saturation", hsb(77, 0, 99), 5, rgb(99, 99, 99)},
        {"orange to HLS", rgb(200, 100, 50), 7, hls(20, 125, 153)},
        {"grey to HLS", rgb(90, 90, 90), 7, hls(0, 90, 0)},
        {"light to HLS", rgb(255, 200, 200), 7, hls(0, 227, 255)},
        {"blue max HLS", rgb(10, 20, 200), 7, hls(237, 105, 230)},
        {"HLS back", hls(20, 125, 153), 5, rgb(200, 100, 50)},
        {"HLS of red back", hls(0, 127, 255), 5, rgb(254, 0, 0)},
        {"red to grey", rgb(255, 0, 0), 9, grey(76)},
        {"RGB to grey", rgb(10, 20, 30), 9, grey(18)},
        {"grey 128 to BW", grey(128), 8, bw(1)},
        {"grey 127 to BW", grey(127), 8, bw(0)},
        {"RGB to BW", rgb(255, 255, 0), 8, bw(1)},
        {"HSB to grey", hsb(200, 100, 77), 9, grey(77)},
        {"HSB to BW", hsb(200, 100, 200), 8, bw(1)},
        {"BW to grey", bw(3), 9, grey(255)},
        {"BW 0 to grey", bw(0), 9, grey(0)},
        {"BW to RGB", bw(5), 5, rgb(255, 255, 255)},
        {"grey to RGB", grey(42), 5, rgb(42, 42, 42)},
        {"CMY to RGB", model3(ClrModelCMY, 10, 20, 30), 5, rgb(245, 235, 225)},
        {"RGB to CMY", rgb(245, 235, 225), 4, model3(ClrModelCMY, 10, 20, 30)},
        {"RGB to YIQ", rgb(200, 100, 50), 11, model3(ClrModelYIQ, 124, 138, 103)},
        {"white to YIQ", rgb(255, 255, 255), 11, model3(ClrModelYIQ, 255, 100, 100)},
        {"YIQ back", model3(ClrModelYIQ, 124, 138, 103), 5, rgb(201, 99, 50)},
        {"YIQ clamps", model3(ClrModelYIQ, 0, 100, 100), 5, rgb(1, 0, 0)},
        {"registration to CMYK", registration(), 2, cmyk(100, 100, 100, 100)},
        {"registration to CMYK255", registration(), 3, cmyk255(255, 255, 255, 255)},
        {"registration to RGB", registration(), 5, rgb(0, 0, 0)},
        {"RGB to registration", rgb(1, 2, 3), 20, registration()},
        {"grey to registration", grey(3), 20, registration()},
        {"black ink at tint 0", spot(1, 0), 5, rgb(255, 255, 255)},
        {"black ink at tint 50", spot(1, 50), 5, rgb(128, 128, 128)},
        {"red ink", spot(185, 100), 5, rgb(255, 0, 0)},
        {"process ink", spot(186, 100), 2, cmyk(0, 100, 80, 5)},
        {"process ink at tint 50", spot(186, 50), 2, cmyk(0, 50, 40, 2)},
        {"absent ink is black", spot(500, 100), 5, rgb(0, 0, 0)},
        {"nearest ink", rgb(250, 5, 5), 1, spot(185, 100)},
        {"nearest ink of CMYK", cmyk(0, 100, 85, 5), 1, spot(186, 100)},
    };
    for (const ConvertCase& c : cases) {
        ColorValue result = {};
        ClrConvertColor(&result, c.target, &c.source);
        EXPECT_EQ(result.model, c.expected.model) << c.what << ": " << result;
        EXPECT_TRUE(ClrEqual(&result, &c.expected)) << c.what << ": " << result;
    }
}

TEST_F(ModelConvertTest, ConvertersWriteTheirWholeHeader)
{
    ColorValue result;
    std::memset(&result, 0x55, sizeof result);
    ColorValue source = withPalette(rgb(255, 0, 0), 9);
    ClrConvertColor(&result, ClrModelHSB, &source);
    EXPECT_EQ(result, hsb(0, 255, 255));
    ClrConvertColor(&result, ClrModelRegistration, &source);
    EXPECT_EQ(result.paletteType, 5);
    EXPECT_EQ(result.entry, 0u);
}

TEST_F(ModelConvertTest, LayerRoutesKeepTheResultsPaletteTypeAndWord)
{
    // Target 3 from any source and target 5 from CMYK write only the model and components.
    struct Case {
        ColorValue source;
        int target;
    } cases[] = {{rgb(200, 100, 50), 3}, {hsb(20, 191, 200), 3}, {cmyk(50, 0, 0, 0), 5},
                 {cmyk255(1, 2, 3, 4), 5}, {registration(), 5}};
    for (const Case& c : cases) {
        ColorValue result = withPalette(grey(0), 7);
        result.entry = 0x1234;
        ClrConvertColor(&result, c.target, &c.source);
        EXPECT_EQ(result.model, c.target);
        EXPECT_EQ(result.paletteType, 7) << c.source;
        EXPECT_EQ(result.entry, 0x1234u) << c.source;
    }
}

TEST_F(ModelConvertTest, OwnModelIsCopiedWhole)
{
    for (ColorValue source : {withPalette(hsb(30, 1, 2), 7), withPalette(cmyk(1, 2, 3, 4), 2),
                              withPalette(rgb(1, 2, 3), 9), withPalette(grey(5), 11)}) {
        source.entry = 42;
        source.comp[3] = source.model == ClrModelGrey ? 99 : source.comp[3];
        ColorValue result = {};
        ClrConvertColor(&result, source.model, &source);
        EXPECT_EQ(result, source);
    }
}

TEST_F(ModelConvertTest, ResultMayBeTheSourceRecord)
{
    ColorValue colour = rgb(200, 100, 50);
    ClrConvertColor(&colour, ClrModelHLS, &colour);
    ClrConvertColor(&colour, ClrModelRGB, &colour);
    ColorValue expected = rgb(200, 100, 50);
    EXPECT_TRUE(ClrEqual(&colour, &expected)) << colour;

    ColorValue spotColour = spot(185, 100);
    ClrConvertColor(&spotColour, ClrModelRGB, &spotColour);
    ColorValue red = rgb(255, 0, 0);
    EXPECT_TRUE(ClrEqual(&spotColour, &red)) << spotColour;
}

TEST_F(ModelConvertTest, NothingIsWrittenForUndefinedModelsAndSpotToSpot)
{
    struct Case {
        ColorValue source;
        int target;
    } cases[] = {
        {spot(185, 100), 1},        {rgb(1, 2, 3), 0},           {rgb(1, 2, 3), 10},
        {rgb(1, 2, 3), 13},         {rgb(1, 2, 3), 21},          {model3(10, 1, 2, 3), 10},
        {model3(0, 1, 2, 3), 5},    {model3(13, 1, 2, 3), 3},    {model3(15, 1, 2, 3), 11},
        {model3(19, 1, 2, 3), 1},   {registration(), 4},         {registration(), 6},
        {registration(), 9},        {model3(0, 1, 2, 3), 2},
    };
    for (const Case& c : cases) {
        ColorValue result;
        std::memset(&result, 0x5A, sizeof result);
        ColorValue before = result;
        ClrConvertColor(&result, c.target, &c.source);
        EXPECT_EQ(result, before) << c.source << " to " << c.target;
    }
}

TEST_F(ModelConvertTest, ConverterGivenTheWrongModelMarksModelZero)
{
    using Converter = void (*)(ColorValue*, const ColorValue*);
    const Converter converters[] = {ClrCmykToCmyk255, ClrCmyk255ToCmyk, ClrCmyToRgb,  ClrGreyToBw,
                                    ClrBwToGrey,      ClrBwToRgb,       ClrGreyToRgb, ClrHsbToGrey,
                                    ClrHsbToRgb,      ClrHlsToRgb,      ClrYiqToRgb};
    for (Converter convert : converters) {
        ColorValue source = model3(ClrModelRGB, 1, 2, 3);
        ColorValue result = withPalette(model3(7, 9, 8, 7), 2);
        result.entry = 5;
        convert(&result, &source);
        EXPECT_EQ(result, withPalette(model3(0, 9, 8, 7), 5));
    }
    for (Converter convert : {ClrRgbToCmy, ClrRgbToGrey, ClrRgbToHsb, ClrRgbToHls, ClrRgbToYiq}) {
        ColorValue source = grey(1);
        ColorValue result = model3(7, 9, 8, 7);
        convert(&result, &source);
        EXPECT_EQ(result.model, 0);
        EXPECT_EQ(result.comp[0], 9);
    }
}

TEST_F(ModelConvertTest, LabWithoutEngineTransformsLeavesComponentsZero)
{
    ColorValue result = model3(5, 9, 9, 9);
    ColorValue source = rgb(200, 100, 50);
    ClrConvertColor(&result, ClrModelLab, &source);
    EXPECT_EQ(result, model3(ClrModelLab, 0, 0, 0));

    ColorValue lab = model3(ClrModelLab, 200, 10, 246);
    ClrConvertColor(&result, ClrModelRGB, &lab);
    EXPECT_EQ(result, rgb(0, 0, 0));
}

TEST_F(ModelConvertTest, HsbPartsWithNegativeSectorWriteNothing)
{
    BYTE red = 1, green = 2, blue = 3;
    ClrHsbToRgbParts(-60, 255, 255, &red, &green, &blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 3);
    ClrHsbToRgbParts(-30, 255, 255, &red, &green, &blue); // sector 0 with a negative remainder
    EXPECT_EQ(red, 255);
}

TEST_F(ModelConvertTest, HlsValueWrapsTheHueOnce)
{
    struct Case {
        int m1, m2, hue, expected;
    } cases[] = {{0, 254, 120, 254}, {0, 254, 0, 0}, {0, 254, -120, 0}, {50, 200, 20, 100},
                 {50, 200, 380, 100}, {50, 200, 210, 125}, {50, 200, 240, 50}, {50, 200, -340, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(ClrHlsValue(c.m1, c.m2, c.hue), c.expected) << c.hue;
}

TEST_F(ModelConvertTest, BuiltInRowFormulas)
{
    EXPECT_EQ(ClrRgbRowStride(5), 16);
    EXPECT_EQ(ClrRgbRowStride(1), 4);
    EXPECT_EQ(ClrRgbRowStride(4), 12);
    // Two rows of two pixels: RGB rows padded to 8 bytes.
    const BYTE rgbRows[16] = {50, 100, 200, 255, 255, 255, 0xEE, 0xEE, 0, 0, 0, 10, 20, 30, 0xEE, 0xEE};
    BYTE cmykRows[16] = {};
    ClrRgbRowsToCmyk(rgbRows, cmykRows, 2, 2);
    const BYTE expectedCmyk[16] = {0, 100, 150, 55, 0, 0, 0, 0, 0, 0, 0, 255, 0, 10, 20, 225};
    EXPECT_EQ(0, std::memcmp(cmykRows, expectedCmyk, 16));
    BYTE back[16];
    std::memset(back, 0xEE, sizeof back);
    ClrCmykRowsToRgb(cmykRows, back, 2, 2);
    EXPECT_EQ(0, std::memcmp(back, rgbRows, 16));
}

} // namespace
