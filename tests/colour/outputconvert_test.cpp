// Output conversion with the null engine: colour references, purposes and pixel rows.
#include "tests/colour/colour_fixture.h"

#include "platform/gdi/gdi.h"

#include <cstring>

using namespace colourtest;

namespace {

class OutputConvertTest : public ColourTest {};

TEST_F(OutputConvertTest, ColourReferenceIsRedGreenBlueInTheLowBytes)
{
    ColorValue colour = rgb(0x30, 0x20, 0x10);
    EXPECT_EQ(ClrToColorRef(nullptr, &colour, FALSE), 0x00102030u);
    EXPECT_EQ(ClrToColorRef(nullptr, &colour, TRUE), 0x02102030u);
    EXPECT_EQ(ClrToColorRefDefault(&colour, FALSE), 0x00102030u);
    ColorValue other = rgb(0x33, 0x22, 0x11);
    EXPECT_EQ(ClrToColorRef(nullptr, &other, FALSE), 0x00112233u);

    ColorValue undefined = model3(13, 1, 2, 3);
    EXPECT_EQ(ClrToColorRef(nullptr, &undefined, FALSE), 0u);
    EXPECT_EQ(ClrToColorRef(nullptr, &undefined, TRUE), 0x02000000u);
}

TEST_F(OutputConvertTest, PurposeTable)
{
    ColorValue registration = model3(ClrModelRegistration, 100, 100, 100);
    ColorValue printerRed = model3(0, 0, 0, 255);
    struct Case {
        const char* what;
        ColorValue source;
        DWORD purpose;
        ColorValue expected; // compared by model and the bytes the model uses
    } cases[] = {
        {"RGB for separation", rgb(200, 100, 50), ClrPurposeSeparation, cmyk(0, 39, 59, 22)},
        {"RGB to CMYK", rgb(200, 100, 50), ClrModelCMYK, cmyk(0, 39, 59, 22)},
        {"RGB to CMYK255", rgb(200, 100, 50), ClrModelCMYK255, cmyk255(0, 100, 150, 55)},
        {"RGB to HSB", rgb(255, 0, 128), ClrModelHSB, hsb(330, 255, 255)},
        {"RGB to BW", rgb(255, 0, 0), ClrModelBW, bw(0)},
        {"HLS to grey", hls(0, 127, 255), ClrModelGrey, grey(75)},
        {"RGB for display", rgb(1, 2, 3), ClrPurposeDisplay, rgb(1, 2, 3)},
        {"HSB for display", hsb(20, 191, 200), ClrPurposeDisplay, rgb(200, 100, 50)},
        {"CMYK for display", cmyk(50, 0, 0, 0), ClrPurposeDisplay, rgb(127, 255, 255)},
        {"CMYK255 to CMYK", cmyk255(255, 128, 0, 55), ClrModelCMYK, cmyk(100, 50, 0, 22)},
        {"CMYK to CMYK255", cmyk(50, 0, 0, 0), ClrModelCMYK255, cmyk255(128, 0, 0, 0)},
        {"registration for display", registration, ClrPurposeDisplay, rgb(0, 0, 0)},
        {"registration for separation", registration, ClrPurposeSeparation, registration},
        {"anything to registration", grey(9), ClrModelRegistration, registration},
        {"red ink for the printer", spot(185, 100), ClrPurposePrinter, printerRed},
        {"process ink for display", spot(186, 100), ClrPurposeDisplay, rgb(242, 0, 38)},
    };
    for (const auto& c : cases) {
        ColorValue result = {};
        EXPECT_TRUE(ClrConvertForOutput(nullptr, &result, c.purpose, &c.source)) << c.what;
        EXPECT_EQ(result.model, c.expected.model) << c.what << ": " << result;
        if (c.expected.model == 0) { // printer RGB: three bytes blue, green, red under model 0
            EXPECT_EQ(0, std::memcmp(result.comp, c.expected.comp, 3)) << c.what << ": " << result;
        } else {
            EXPECT_TRUE(ClrEqual(&result, &c.expected)) << c.what << ": " << result;
        }
    }
}

TEST_F(OutputConvertTest, SeparationOfCmykCopiesTheColourWhole)
{
    ColorValue source = cmyk(10, 20, 30, 40);
    source.paletteType = 7;
    source.entry = 3;
    ColorValue result = {};
    EXPECT_TRUE(ClrConvertForOutput(nullptr, &result, ClrPurposeSeparation, &source));
    EXPECT_EQ(result, source);
}

TEST_F(OutputConvertTest, UnknownSourceOrPurposeFails)
{
    ColorValue result = rgb(7, 7, 7);
    ColorValue before = result;
    ColorValue undefined = model3(10, 1, 2, 3);
    EXPECT_FALSE(ClrConvertForOutput(nullptr, &result, ClrPurposeDisplay, &undefined));
    EXPECT_EQ(result, before);

    ColorValue source = rgb(1, 2, 3);
    EXPECT_FALSE(ClrConvertForOutput(nullptr, &result, 1008, &source));
    EXPECT_EQ(result.model, 0);
    EXPECT_FALSE(ClrConvertForOutput(nullptr, &result, 10, &source));
}

TEST_F(OutputConvertTest, RealisedPaletteGetsPlainRgb)
{
    ColorContext context;
    context.paletteInUse = TRUE;
    ColorValue source = hsb(20, 191, 200);
    ColorValue result = {};
    EXPECT_TRUE(ClrConvertForOutput(&context, &result, ClrPurposeDisplay, &source));
    ColorValue expected = rgb(200, 100, 50);
    EXPECT_EQ(result, expected);
}

TEST_F(OutputConvertTest, PixelRowsByTypeAndPurpose)
{
    // One row of two pixels.
    const BYTE rgbRow[8] = {50, 100, 200, 0, 0, 0, 0xEE, 0xEE};
    const BYTE cmykRow[8] = {0, 100, 150, 55, 0, 0, 0, 255};
    struct Case {
        int type;
        DWORD purpose;
        BOOL result;
        const BYTE* expected;
        size_t bytes;
    } cases[] = {
        {ClrModelRGB, ClrModelCMYK255, TRUE, cmykRow, 8},
        {ClrModelRGB, ClrPurposeSeparation, TRUE, cmykRow, 8},
        {ClrModelCMYK255, ClrModelRGB, TRUE, rgbRow, 6},
        {ClrModelCMYK255, ClrPurposeSeparation, TRUE, cmykRow, 8},
        {ClrModelCMYK255, ClrPurposePrinter, TRUE, rgbRow, 6},
        {ClrModelCMYK255, ClrPurposeDisplay, TRUE, rgbRow, 6},
        {ClrModelRGB, ClrPurposeDisplay, TRUE, rgbRow, 8},
        {ClrModelRGB, ClrPurposePrinter, TRUE, rgbRow, 8},
        {ClrModelRGB, ClrModelRGB, TRUE, rgbRow, 8},
    };
    for (const Case& c : cases) {
        BYTE out[8];
        std::memset(out, 0xEE, sizeof out);
        const BYTE* source = c.type == ClrModelRGB ? rgbRow : cmykRow;
        EXPECT_EQ(ClrConvertPixelRows(nullptr, source, c.type, out, c.purpose, 2, 1), c.result);
        EXPECT_EQ(0, std::memcmp(out, c.expected, c.bytes)) << c.type << " for " << c.purpose;
    }
}

TEST_F(OutputConvertTest, UnhandledPixelRowsWriteNothing)
{
    const BYTE row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto [type, purpose] : {std::pair<int, DWORD>{ClrModelRGB, ClrModelCMY}, {ClrModelRGB, 1008},
                                 {ClrModelCMYK255, ClrModelHSB}, {ClrModelCMYK, ClrModelRGB}}) {
        BYTE out[8] = {};
        EXPECT_FALSE(ClrConvertPixelRows(nullptr, row, type, out, purpose, 2, 1));
        EXPECT_EQ(0, std::memcmp(out, "\0\0\0\0\0\0\0\0", 8));
    }
    BYTE out[8] = {};
    EXPECT_FALSE(ClrConvertPixelRows(nullptr, row, ClrModelRGB, out, ClrModelRGB, -2, 1));
    EXPECT_FALSE(ClrConvertPixelRows(nullptr, row, ClrModelCMYK255, out, ClrPurposeSeparation, 2, -1));
    EXPECT_FALSE(CmsPrinterRgbRows(nullptr, out, row, -3, 2)); // the fallback copies nothing
    EXPECT_EQ(0, std::memcmp(out, "\0\0\0\0\0\0\0\0", 8));
}

TEST_F(OutputConvertTest, ContextFlagsAndChoices)
{
    EXPECT_FALSE(ClrSetTransformFlag(nullptr, TRUE));
    EXPECT_EQ(ClrSelectOutputTransform(nullptr, 1), 0);
    ColorContext context;
    context.transform = CmsCreateTransform();
    ASSERT_NE(context.transform, nullptr);
    EXPECT_FALSE(ClrSetTransformFlag(&context, TRUE));
    EXPECT_TRUE(ClrSetTransformFlag(&context, FALSE));
    EXPECT_EQ(ClrSelectOutputTransform(&context, 1), 0);
    EXPECT_EQ(ClrSelectOutputTransform(&context, 0), 1);
    EXPECT_TRUE(CmsFreeTransform(context.transform));
}

} // namespace

namespace {

TEST_F(OutputConvertTest, DeviceColourReferenceOfADisplayDevice)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ColorValue colour = rgb(0x30, 0x20, 0x10);
    EXPECT_EQ(ClrToDeviceColorRef(nullptr, dc, &colour, TRUE), 0x02102030u);
    EXPECT_EQ(ClrToDeviceColorRef(nullptr, dc, &colour, FALSE), 0x00102030u);
    DeleteDC(dc);
}

} // namespace
