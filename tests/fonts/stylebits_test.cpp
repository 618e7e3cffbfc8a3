// Style bits: conversions between the style word and weights, italic flags and logical fonts,
// and the fitting of a requested style to the styles a font has.
#include "tests/fonts/fonts_fixture.h"

namespace fonttest {
namespace {

TEST(StyleBits, WeightToStyleBit)
{
    struct Case {
        uint32_t mask;
        int weight;
        int italic;
        uint32_t bit;
    } cases[] = {
        {0x1000, 700, 0, 0x1000},
        {0x40 | 0x1000, 900, 0, 0x1000},  // the nearest lighter weight the font has
        {0x40 | 0x1000, 600, 0, 0x40},
        {0x2 | 0x1000, 700, 1, 0x2},      // italic looks for italic bits only
        {0x1 | 0x1000, 500, 1, 0x40},     // no italic at 500 or lighter: normal upright
        {0x3FFFF, 100, 1, 0x2},
        {0x3FFFF, 900, 1, 0x20000},
        {0x10000, 900, 0, 0x10000},
        {0x3FFFF, 0, 0, 0x40},            // only exact hundreds are handled
        {0x3FFFF, 450, 0, 0x40},
        {0x3FFFF, 1000, 0, 0x40},
        {0x3FFFF, -100, 0, 0x40},
        {0x1000, 300, 0, 0x40},           // nothing at or below the weight
    };
    for (const Case& c : cases)
        EXPECT_EQ(FMWeightToStyleBit(c.mask, c.weight, c.italic), c.bit)
            << std::hex << c.mask << " " << std::dec << c.weight << " " << c.italic;
}

TEST(StyleBits, StyleBitOfLogFont)
{
    struct Case {
        LONG weight;
        BYTE italic;
        uint32_t bit;
    } cases[] = {
        {0, 0, 0x1},     {0, 1, 0x1},     {99, 1, 0x1},        // below 100: bit 0 whatever the slant
        {100, 0, 0x1},   {199, 1, 0x2},   {200, 0, 0x4},       {350, 1, 0x20},
        {400, 0, 0x40},  {499, 1, 0x80},  {500, 0, 0x100},     {650, 1, 0x800},
        {700, 0, 0x1000}, {799, 1, 0x2000}, {800, 0, 0x4000}, {899, 1, 0x8000},
        {900, 0, 0x10000}, {1000, 1, 0x20000},
    };
    for (const Case& c : cases) {
        LOGFONT logFont = {};
        logFont.lfWeight = c.weight;
        logFont.lfItalic = c.italic;
        EXPECT_EQ(FMStyleBitOfLogFont(&logFont), c.bit) << c.weight << " " << int(c.italic);
    }
}

TEST(StyleBits, StyleToLogFont)
{
    struct Case {
        uint32_t style;
        LONG weight;
        BYTE italic;
    } cases[] = {
        {0x40, 400, 0},
        {0x1, 100, 0},
        {0x2000, 700, 1},
        {0x20000, 900, 1},
        {0x10000 | kFMUnderlineSingle | kFMStrikeOutSingle, 900, 0},
        {0x1040, 400, 0},  // several upright bits: normal weight
        {0xC0, 400, 1},    // any italic bit makes it italic
        {0, 400, 0},
    };
    for (const Case& c : cases) {
        LOGFONT logFont = {};
        logFont.lfHeight = -12;
        FMStyleToLogFont(c.style, &logFont);
        EXPECT_EQ(logFont.lfWeight, c.weight) << std::hex << c.style;
        EXPECT_EQ(logFont.lfItalic, c.italic) << std::hex << c.style;
        EXPECT_EQ(logFont.lfHeight, -12) << "only weight and italic are written";
    }
}

TEST(StyleBits, SingleStyle)
{
    EXPECT_EQ(FMIsSingleStyle(0x40), 1);
    EXPECT_EQ(FMIsSingleStyle(0x20000 | kFMUnderlineSingle), 1);
    EXPECT_EQ(FMIsSingleStyle(0x41), 0);
    EXPECT_EQ(FMIsSingleStyle(0), 0);
    EXPECT_EQ(FMIsSingleStyle(kFMUnderlineSingle), 0);
}

TEST_F(ListTest, FitStyleToFont)
{
    ASSERT_EQ(FMAddListEntry("Black Italic", "", 0x20000, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Regular Bold", "", 0x40 | 0x1000, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Light", "", 0x10 | 0x20, 0, 0, kFMSourceGdi, kFMValid), 1);
    struct Case {
        FontNumber font;
        uint32_t style;
        uint32_t fitted;
        int kept;
    } cases[] = {
        {0, 0x20000, 0x20000, 1},
        {0, 0x40, 0x20000, 0},
        {1, 0x1000 | 0x4000, 0x1000, 1},                      // the lowest requested bit
        {1, 0x4000, 0x40, 0},                                 // else the normal style
        {2, 0x40 | kFMUnderlineSingle, 0x10 | kFMUnderlineSingle, 0}, // else the lowest style
        {1, kFMStrikeOutSingle, 0x40 | kFMStrikeOutSingle, 0}, // nothing requested
        {7, 0x1000, 0x40, 0},                                 // outside the list: normal
    };
    for (const Case& c : cases) {
        uint32_t style = c.style;
        EXPECT_EQ(FMFitStyleToFont(c.font, &style), c.kept) << c.font << " " << std::hex << c.style;
        EXPECT_EQ(style, c.fitted) << c.font << " " << std::hex << c.style;
    }
    EXPECT_EQ(FMFitStyleToFont(0, nullptr), 0);
}

} // namespace
} // namespace fonttest
