// The text form of colours: writing, reading and round trips.
#include "tests/colour/colour_fixture.h"

#include <cstring>
#include <vector>

using namespace colourtest;

namespace {

class ColorTextTest : public ColourTest {};

ColorValue withPalette(ColorValue c, WORD palette)
{
    c.paletteType = palette;
    return c;
}

std::string toText(ColorValue colour)
{
    char buffer[CLR_TEXT_FORM_SIZE] = "unchanged";
    ClrColorToText(&colour, buffer, sizeof buffer);
    return buffer;
}

ColorValue fromText(const std::string& text, ColorValue start = rgb(7, 7, 7))
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ClrColorFromText(&start, buffer.data());
    return start;
}

TEST_F(ColorTextTest, WrittenForms)
{
    struct Case {
        ColorValue colour;
        const char* text;
    } cases[] = {
        {rgb(10, 20, 30), "RGB,10,20,30,User"},
        {withPalette(rgb(10, 20, 30), 12), "RGB,10,20,30,User"},
        {withPalette(rgb(10, 20, 30), 9), "RGB,10,20,30,Lib9"},
        {withPalette(cmyk(1, 2, 3, 4), 7), "CMYK,1,2,3,4,Lib7"},
        {withPalette(cmyk(1, 2, 3, 4), 2), "CMYK,1,2,3,4,Lib2"},
        {withPalette(cmyk(1, 2, 3, 4), 0), "CMYK,1,2,3,4,User"},
        {withPalette(cmyk255(255, 2, 3, 4), 7), "CMYK255,255,2,3,4,User"},
        {withPalette(spot(185, 100), 5), "Spot,185,100,Inks"},
        {spot(0xFFFF, 0xFFFF), "Spot,-1,65535,Inks"},
        {withPalette(hsb(330, 255, 254), 7), "HSB,330,255,254,User"},
        {hls(-5, 1, 2), "HLS,-5,1,2,User"},
        {bw(1), "BW,1,User"},
        {grey(77), "Grey,77,User"},
        {model3(ClrModelCMY, 1, 2, 3), "CMY,1,2,3,User"},
        {model3(ClrModelYIQ, 124, 138, 103), "YIQ,124,138,103,User"},
        {model3(ClrModelLab, 200, static_cast<BYTE>(-20), 30), "Lab,200,-20,30,User"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toText(c.colour), c.text) << c.colour;
}

TEST_F(ColorTextTest, ModelZeroBecomesCmykInTheCallersRecord)
{
    ColorValue colour = model3(0, 1, 2, 3);
    char buffer[CLR_TEXT_FORM_SIZE];
    EXPECT_TRUE(ClrColorToText(&colour, buffer, sizeof buffer));
    EXPECT_EQ(colour.model, ClrModelCMYK);
    EXPECT_STREQ(buffer, "CMYK,1,2,3,0,User");
}

TEST_F(ColorTextTest, ModelsWithoutTextFormWriteNothing)
{
    for (WORD model : {10, 13, 19, 20, 300}) {
        ColorValue colour = model3(model, 1, 2, 3);
        char buffer[CLR_TEXT_FORM_SIZE] = "unchanged";
        EXPECT_FALSE(ClrColorToText(&colour, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "unchanged");
    }
}

TEST_F(ColorTextTest, WritingStaysInsideTheBuffer)
{
    ColorValue colour = withPalette(cmyk(100, 100, 100, 100), 7);
    char buffer[10];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_TRUE(ClrColorToText(&colour, buffer, 8));
    EXPECT_STREQ(buffer, "CMYK,10");
    EXPECT_EQ(buffer[8], 'Z');
}

TEST_F(ColorTextTest, RoundTrips)
{
    const ColorValue colours[] = {
        rgb(10, 20, 30),          withPalette(rgb(0, 255, 128), 3), withPalette(cmyk(1, 2, 3, 4), 7),
        withPalette(cmyk(100, 0, 50, 0), 2), cmyk255(255, 0, 17, 200), spot(185, 40),
        hsb(330, 255, 254),       hls(359, 0, 255),                 bw(1),
        grey(128),                model3(ClrModelCMY, 1, 2, 3),     model3(ClrModelYIQ, 124, 138, 103),
        model3(ClrModelLab, 200, 20, 30),
    };
    for (const ColorValue& colour : colours) {
        ColorValue back = fromText(toText(colour));
        EXPECT_EQ(back.model, colour.model) << colour;
        EXPECT_EQ(back.paletteType, colour.paletteType) << colour;
        EXPECT_TRUE(ClrEqual(&back, &colour)) << colour << " came back as " << back;
    }
}

TEST_F(ColorTextTest, ParsedForms)
{
    ColorValue lab = model3(ClrModelLab, 200, 20, 30);
    struct Case {
        const char* text;
        ColorValue expected;
    } cases[] = {
        {"x5,1,2,3", rgb(1, 2, 3)},
        {"x5,1,2,3,Lib7", rgb(1, 2, 3)},            // the short form reads no palette name
        {"x,1,2,3,4,Lib7", cmyk(1, 2, 3, 4)},       // nothing after x: CMYK
        {"x9,66", grey(66)},
        {"Unknown,1,2,3,4,Lib7", withPalette(cmyk(1, 2, 3, 4), 7)},
        {"RGB,,10,,20,30,,User", rgb(10, 20, 30)},  // empty fields are skipped
        {"RGB,300,20,30,Nowhere", rgb(44, 20, 30)}, // bytes keep the low 8 bits; unknown palette: 5
        {"CMYK,200,0,0,0", cmyk(200, 0, 0, 0)},     // no clamping
        {"HSB,-30,5,6,User", hsb(30, 5, 6)},        // signs are lost
        {"Lab,200,-20,30,User", lab},
        {"Spot,185,100,Inks", spot(185, 100)},
        {"BW,7,User", bw(7)},
        {"RGB,r10,g20,b30", rgb(10, 20, 30)},       // characters before the digits are skipped
        {"RGB,none", rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        ColorValue parsed = fromText(c.text);
        EXPECT_EQ(parsed.model, c.expected.model) << c.text;
        EXPECT_EQ(parsed.paletteType, c.expected.paletteType) << c.text;
        EXPECT_TRUE(ClrEqual(&parsed, &c.expected)) << c.text << ": " << parsed;
    }
}

TEST_F(ColorTextTest, TextWithoutModelKeepsAValidDefault)
{
    for (const char* text : {"", ",,,", "rgb,1,2,3", "12,13"}) {
        ColorValue colour = withPalette(cmyk(1, 2, 3, 4), 7);
        EXPECT_EQ(fromText(text, colour), colour) << text;
    }
    ColorValue clamped = fromText("", cmyk(120, 0, 0, 0));
    EXPECT_EQ(clamped.comp[0], 100); // the default is validated
    ColorValue missingInk = fromText("", spot(998, 100));
    EXPECT_EQ(missingInk, ([] { ColorValue c = spot(998, 100); ClrInitRgbWhite(&c); return c; })());
}

} // namespace
