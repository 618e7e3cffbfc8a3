#include "imaging/imaging_internal.h"
#include "imaging/imgconvert.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const LONG kWidth = 11, kHeight = 5;

// Fills an image with pixel values that exercise its whole range, byte by byte.
void fillVaried(ImgImage* image)
{
    for (LONG y = 0; y < image->height; ++y)
        for (LONG x = 0; x < image->width; ++x) {
            LONG v = x * 37 + y * 91 + 5;
            switch (image->type) {
            case IMG_TYPE_RGB: {
                BYTE bgr[3] = {BYTE(v), BYTE(v * 3), BYTE(v * 7)};
                ImgWriteBgr(image, x, y, bgr);
                break;
            }
            case IMG_TYPE_QUAD: {
                BYTE* p = ImgPixelAddress(image, x, y);
                // Four-ink pixels as the RGB conversion makes them: no common part in the
                // three colour inks, and no ink above 255 with black added.
                p[0] = BYTE(v % 100);
                p[1] = 0;
                p[2] = BYTE(v * 3 % 100);
                p[3] = BYTE(v * 5 % 150);
                break;
            }
            case IMG_TYPE_GREY:
                *ImgPixelAddress(image, x, y) = BYTE(v);
                break;
            default:
                ImgWriteIndex(image, x, y, BYTE(v % (1 << image->bitsPerPixel) % ImgGetColorTableCount(image->colorTable)));
                break;
            }
        }
}

void fillBits(ImgImage* image)
{
    for (LONG y = 0; y < image->height; ++y)
        for (LONG x = 0; x < image->width; ++x)
            ImgWriteIndex(image, x, y, BYTE((x * 5 + y * 3) % 7 < 3));
}

// Pixels equal inside the width x height area (padding bits and bytes are not compared).
void expectSamePixels(const ImgImage* a, const ImgImage* b, const char* name)
{
    ASSERT_EQ(a->type, b->type) << name;
    for (LONG y = 0; y < a->height; ++y)
        for (LONG x = 0; x < a->width; ++x) {
            BYTE p[3], q[3];
            ImgReadBgr(a, x, y, p);
            ImgReadBgr(b, x, y, q);
            ASSERT_EQ(std::memcmp(p, q, 3), 0) << name << " at " << x << "," << y;
            if (a->type == IMG_TYPE_PALETTED || a->type == IMG_TYPE_BIT) {
                ASSERT_EQ(ImgReadIndex(a, x, y), ImgReadIndex(b, x, y)) << name << " index at " << x << "," << y;
            }
            if (a->type == IMG_TYPE_QUAD) {
                ASSERT_EQ(std::memcmp(ImgPixelAddress(a, x, y), ImgPixelAddress(b, x, y), 4), 0) << name;
            }
        }
}

} // namespace

TEST(ImgConvert, LosslessRoundTrips)
{
    // Nearest colours: a dithering mode would spread errors of colours between entries.
    ContextPtr context(ImgCreatePaintContext());
    ImgSetDitherMode(context.get(), 1);
    ImgTablePtr ramp(ImgCreateColorTable(IMG_TABLE_GREY_RAMP, 0));
    ImgTablePtr bw(ImgCreateColorTable(IMG_TABLE_BLACK_WHITE, 0));
    struct Case {
        const char* name;
        std::function<ImgImage*()> makeOriginal;
        std::function<ImgImage*()> makeMiddle;
        bool bits;
    };
    auto create = [](DWORD type) { return [type] { return ImgCreate(type, kWidth, kHeight, 0, 0); }; };
    auto paletted = [](ImgColorTable* table, LONG bits) {
        return [table, bits] { return ImgCreatePaletted(table, kWidth, kHeight, bits, 1, 0, 0); };
    };
    const std::vector<Case> cases = {
        {"grey through RGB", create(IMG_TYPE_GREY), create(IMG_TYPE_RGB), false},
        {"grey through four channels", create(IMG_TYPE_GREY), create(IMG_TYPE_QUAD), false},
        {"grey through a grey-ramp paletted image", create(IMG_TYPE_GREY), paletted(ramp.get(), 8), false},
        {"RGB through four channels", create(IMG_TYPE_RGB), create(IMG_TYPE_QUAD), false},
        {"four channels through RGB", create(IMG_TYPE_QUAD), create(IMG_TYPE_RGB), false},
        {"bits through grey", create(IMG_TYPE_BIT), create(IMG_TYPE_GREY), true},
        {"bits through RGB", create(IMG_TYPE_BIT), create(IMG_TYPE_RGB), true},
        {"bits through four channels", create(IMG_TYPE_BIT), create(IMG_TYPE_QUAD), true},
        {"bits through 8-bit black and white paletted", create(IMG_TYPE_BIT), paletted(bw.get(), 8), true},
        {"236 colours through RGB", create(IMG_TYPE_PAL236), create(IMG_TYPE_RGB), false},
        {"236 colours through four channels", create(IMG_TYPE_PAL236), create(IMG_TYPE_QUAD), false},
        {"16 colours through RGB", create(IMG_TYPE_PAL16), create(IMG_TYPE_RGB), false},
        {"16 colours through 236 colours", create(IMG_TYPE_PAL16), create(IMG_TYPE_PAL236), false},
        {"black and white paletted through bits", paletted(bw.get(), 8), create(IMG_TYPE_BIT), false},
    };
    for (const Case& c : cases) {
        ImgImagePtr original(c.makeOriginal());
        ImgImagePtr middle(c.makeMiddle());
        ASSERT_TRUE(original && middle) << c.name;
        c.bits ? fillBits(original.get()) : fillVaried(original.get());
        ImgImagePtr back(ImgCreateSimilar(original.get(), kWidth, kHeight));
        ASSERT_TRUE(ImgCopyConvert(context.get(), middle.get(), 0, 0, original.get(), 0, 0, kWidth, kHeight)) << c.name;
        ASSERT_TRUE(ImgCopyConvert(context.get(), back.get(), 0, 0, middle.get(), 0, 0, kWidth, kHeight)) << c.name;
        expectSamePixels(original.get(), back.get(), c.name);
    }
}

TEST(ImgConvert, PixelRulesTable)
{
    // One RGB pixel (blue, green, red) converted: the grey level, bit or table index.
    struct Case {
        const char* name;
        DWORD to;
        BYTE blue, green, red;
        BYTE expected;
    };
    const Case cases[] = {
        {"grey formula", IMG_TYPE_GREY, 10, 200, 100, (6 * 200 + 3 * 100 + 10) / 10},
        {"3r + 6g + b of 1274 stays black", IMG_TYPE_BIT, 2, 212, 0, 0},
        {"1275 is white", IMG_TYPE_BIT, 3, 212, 0, 1},
        {"nearest of the 236 colours", IMG_TYPE_PAL236, 100, 5, 250, 36 * 5 + 2},
        {"nearest of the 16 colours", IMG_TYPE_PAL16, 20, 20, 200, 9},
        {"grey of the 236 colours", IMG_TYPE_PAL236, 130, 130, 130, 216 + 10},
    };
    ContextPtr context(ImgCreatePaintContext());
    ImgSetDitherMode(context.get(), 1); // the rules without dithering
    for (const Case& c : cases) {
        ImgImagePtr source(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
        source->pixels[0] = c.blue;
        source->pixels[1] = c.green;
        source->pixels[2] = c.red;
        ImgImagePtr destination(ImgCreate(c.to, 1, 1, 0, 0));
        ASSERT_TRUE(ImgCopyConvert(context.get(), destination.get(), 0, 0, source.get(), 0, 0, 1, 1)) << c.name;
        BYTE got = c.to == IMG_TYPE_GREY ? destination->pixels[0] : ImgReadIndex(destination.get(), 0, 0);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(ImgConvert, PalettedEntriesToBitsAtGreyLevel128)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    // Grey levels 127, 128, and two colours on either side of 1280 = 6g + 3r + b.
    ImgSetColorTableEntry(table.get(), 0, 127, 127, 127);
    ImgSetColorTableEntry(table.get(), 1, 128, 128, 128);
    ImgSetColorTableEntry(table.get(), 2, 0, 213, 1);  // 1278 + 1 = 1279
    ImgSetColorTableEntry(table.get(), 3, 0, 213, 2);  // 1280
    ImgImagePtr source(ImgCreatePaletted(table.get(), 4, 1, 4, 1, 0, 0));
    for (LONG x = 0; x < 4; ++x)
        ImgWriteIndex(source.get(), x, 0, BYTE(x));
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 13, 1, 0, 0));
    ImgFill(bits.get(), 0);
    ASSERT_TRUE(ImgCopyConvert(nullptr, bits.get(), 3, 0, source.get(), 0, 0, 4, 1));
    const BYTE expected[7] = {0, 0, 0, 0, 1, 0, 1};
    for (LONG x = 0; x < 7; ++x)
        EXPECT_EQ(ImgReadIndex(bits.get(), x, 0), expected[x]) << x;
}

TEST(ImgConvert, RectanglesAreChecked)
{
    ImgImagePtr a(ImgCreate(IMG_TYPE_GREY, 8, 8, 0, 0));
    ImgImagePtr b(ImgCreate(IMG_TYPE_RGB, 8, 8, 0, 0));
    struct Case {
        LONG dx, dy, sx, sy, width, height;
        BOOL ok;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 8, 8, TRUE}, {0, 0, 0, 0, 0, 0, TRUE}, {1, 0, 0, 0, 8, 8, FALSE}, {0, 0, 0, 1, 8, 8, FALSE},
        {-1, 0, 0, 0, 2, 2, FALSE}, {0, 0, 0, -1, 2, 2, FALSE}, {0, 0, 0, 0, -1, 2, FALSE},
        {0, 0, 0, 0, 0x7FFFFFFF, 1, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImgCheckConvertRects(a.get(), c.dx, c.dy, b.get(), c.sx, c.sy, c.width, c.height), c.ok)
            << c.dx << "," << c.dy << "," << c.sx << "," << c.sy << "," << c.width << "," << c.height;
    EXPECT_FALSE(ImgCopyConvert(nullptr, a.get(), 1, 0, b.get(), 0, 0, 8, 8));
    EXPECT_FALSE(ImgCopyConvert(nullptr, nullptr, 0, 0, b.get(), 0, 0, 1, 1));
}

TEST(ImgConvert, UnsupportedPasteLeavesTheDestination)
{
    // RGB into a 4-bit image with a table goes through the nearest converter; 1-bit into a
    // 4-bit paletted image has no converter and the paste driver refuses that depth.
    ImgImagePtr pal4(ImgCreate(IMG_TYPE_PAL16, 4, 2, 0, 0));
    ImgFill(pal4.get(), 0x77);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 4, 2, 0, 0));
    ImgFill(bits.get(), 0xFF);
    EXPECT_FALSE(ImgCopyConvert(nullptr, pal4.get(), 0, 0, bits.get(), 0, 0, 4, 2));
    EXPECT_EQ(pal4->pixels[0], 0x77);
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 4, 2, 0, 0));
    ImgFill(rgb.get(), 0xFF);
    EXPECT_TRUE(ImgCopyConvert(nullptr, pal4.get(), 0, 0, rgb.get(), 0, 0, 4, 2));
    EXPECT_EQ(pal4->pixels[0], 0xFF); // white is entry 15
}

TEST(ImgConvert, FourChannelsIntoBitsReportsTwoPhases)
{
    static std::vector<LONG> reports;
    reports.clear();
    ContextPtr context(ImgCreatePaintContext());
    context->progressProc = [](LONG done, LONG total, LPARAM) {
        reports.push_back(done * 100 / total);
        return TRUE;
    };
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 3, 40, 0, 0));
    ImgFill(quad.get(), 0);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 3, 40, 0, 0));
    ASSERT_TRUE(ImgCopyConvert(context.get(), bits.get(), 0, 0, quad.get(), 0, 0, 3, 40));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 100);
    // The grey step ends at 60 %, the rest is the second step's.
    EXPECT_NE(std::find(reports.begin(), reports.end(), 60), reports.end());
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i], reports[i - 1]);
    EXPECT_EQ(ImgReadIndex(bits.get(), 2, 39), 1); // no ink is white
}
