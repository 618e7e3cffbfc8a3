// Colour brushes: solid brushes on a true-colour screen, the black shortcut, brush kinds, and
// the ordered-dither pattern on a palette screen read back through a palette whose entry i is
// the colour (i, 0, 0).
#include "tests/colour/colour_fixture.h"

#include "colour/colourfx.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "tests/support/canvas.h"

#include <vector>

using namespace colourtest;

namespace {

class BrushTest : public ColourTest {
protected:
    void TearDown() override
    {
        platform::GdiScreen().paletteDevice = false;
        ColourTest::TearDown();
    }
    // The brush's style and colour.
    static LOGBRUSH describe(HBRUSH brush)
    {
        LOGBRUSH log = {};
        EXPECT_EQ(GetObject(brush, sizeof log, &log), static_cast<int>(sizeof log));
        return log;
    }
    // The palette index of each of the 64 pattern pixels in stored order: the pattern is a
    // bottom-up DIB, so its first stored row is the bottom row painted.
    static std::vector<int> patternIndexes(HBRUSH brush)
    {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
        log->palVersion = 0x300;
        log->palNumEntries = 256;
        for (int i = 0; i < 256; ++i)
            log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 0};
        HPALETTE palette = CreatePalette(log);
        Canvas canvas(8, 8);
        HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
        RealizePalette(canvas.dc());
        RECT all = {0, 0, 8, 8};
        FillRect(canvas.dc(), &all, brush);
        std::vector<int> out;
        for (int y = 7; y >= 0; --y)
            for (int x = 0; x < 8; ++x)
                out.push_back(static_cast<int>(GetPixel(canvas.dc(), x, y) & 0xFF));
        SelectPalette(canvas.dc(), old, FALSE);
        DeleteObject(palette);
        return out;
    }
};

// The dither rank of each pattern pixel in stored order: the standard 8x8 ordered-dither matrix.
constexpr int kBayer[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                            12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                            3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                            15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

TEST_F(BrushTest, SolidBrushes)
{
    ColorValue blackWithByte11 = rgb(0, 0, 0);
    blackWithByte11.comp[3] = 9;
    struct Case {
        const char* what;
        bool paletteScreen;
        ColorValue colour;
        int kind;
        BOOL ditherOff;
        COLORREF expected;
    } cases[] = {
        {"RGB", false, rgb(200, 100, 50), ClrBrushNormal, FALSE, RGB(200, 100, 50)},
        {"CMYK through display RGB", false, cmyk(50, 0, 0, 0), ClrBrushNormal, FALSE, RGB(127, 255, 255)},
        {"palette-relative kind", false, rgb(200, 100, 50), ClrBrushPaletteRelative, FALSE,
         0x02000000 | RGB(200, 100, 50)},
        {"black RGB shortcut", false, rgb(0, 0, 0), ClrBrushNormal, FALSE, 0},
        {"black RGB shortcut, palette-relative kind", true, rgb(0, 0, 0), ClrBrushPaletteRelative, FALSE, 0},
        {"CMYK with full black", true, cmyk(30, 20, 10, 100), ClrBrushPaletteRelative, FALSE, 0},
        {"RGB black ignores byte 11", false, blackWithByte11, ClrBrushNormal, FALSE, 0},
        {"pure red has no channel between the ends", true, rgb(255, 0, 0), ClrBrushNormal, FALSE, RGB(255, 0, 0)},
        {"white", true, rgb(255, 255, 255), ClrBrushNormal, FALSE, RGB(255, 255, 255)},
        {"palette-relative kind is never dithered", true, rgb(128, 128, 128), ClrBrushPaletteRelative, FALSE,
         0x02000000 | RGB(128, 128, 128)},
        {"a context without dithering", true, rgb(128, 64, 32), ClrBrushNormal, TRUE, RGB(128, 64, 32)},
        {"a context without dithering keeps palette-relative", true, rgb(128, 64, 32), ClrBrushPaletteRelative,
         TRUE, 0x02000000 | RGB(128, 64, 32)},
    };
    for (const auto& c : cases) {
        platform::GdiScreen().paletteDevice = c.paletteScreen;
        Canvas canvas(8, 8);
        ColorContext context;
        context.ditherOff = c.ditherOff;
        HBRUSH brush = ClrCreateBrush(&context, canvas.dc(), &c.colour, c.kind);
        ASSERT_NE(brush, nullptr) << c.what;
        LOGBRUSH log = describe(brush);
        EXPECT_EQ(log.lbStyle, static_cast<UINT>(BS_SOLID)) << c.what;
        EXPECT_EQ(log.lbColor, c.expected) << c.what;
        DeleteObject(brush);
    }
    Canvas canvas(8, 8);
    ColorValue red = rgb(255, 0, 0);
    EXPECT_EQ(ClrCreateBrush(nullptr, canvas.dc(), &red, ClrBrushNone), nullptr);
}

TEST_F(BrushTest, PaletteScreenDithersColoursBetweenPaletteLevels)
{
    platform::GdiScreen().paletteDevice = true;
    Canvas canvas(8, 8);
    // 256 entries: a 6-level cube (216 entries) and 20 greys after it. The pixels of the lowest
    // `upper` dither ranks take the level above `lower`.
    struct Case {
        const char* what;
        ColorValue colour;
        int lower, upper;
    } cases[] = {
        // Grey 128 lies between grey levels 9 (120) and 10 (134): (128 - 120) x 64 / 14 = 36.
        {"mid grey", rgb(128, 128, 128), 216 + 9, 36},
        // Red 255 is level 5 and green 102 level 2 exactly; blue 25 lies between levels 0 (0)
        // and 1 (51): 25 x 64 / 51 = 31.
        {"one channel between cube levels", rgb(255, 102, 25), (5 * 6 + 2) * 6 + 0, 31},
        {"grey 1 just above black", rgb(1, 1, 1), 216, 4},
        {"CMYK black 50 shows as grey 127", cmyk(0, 0, 0, 50), 216 + 9, 32},
    };
    for (const auto& c : cases) {
        HBRUSH brush = ClrCreateBrush(nullptr, canvas.dc(), &c.colour, ClrBrushNormal);
        ASSERT_NE(brush, nullptr) << c.what;
        EXPECT_EQ(describe(brush).lbStyle, static_cast<UINT>(BS_DIBPATTERNPT)) << c.what;
        std::vector<int> indexes = patternIndexes(brush);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(indexes[i], kBayer[i] < c.upper ? c.lower + 1 : c.lower) << c.what << ", pixel " << i;
        DeleteObject(brush);
    }
}

} // namespace
