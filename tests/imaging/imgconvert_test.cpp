#include "imaging/imaging_internal.h"
#include "imaging/imgconvert.h"
#include "imaging/imgpaste.h"
#include "imaging/imgrowconvert.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
        ImgImagePtr back(ImgCreateImageOfSize(original.get(), kWidth, kHeight));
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

namespace {

// A general table of the given colours (red, green, blue).
ImgTablePtr tableOf(const std::vector<std::array<BYTE, 3>>& colours)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, static_cast<LONG>(colours.size())));
    for (size_t i = 0; i < colours.size(); ++i)
        ImgSetColorTableEntry(table.get(), static_cast<UINT>(i), colours[i][0], colours[i][1], colours[i][2]);
    return table;
}

} // namespace

// The pixel rules of the paste between formats (no masks, full opacity): the two 1-bit
// thresholds differ, 1275 for RGB pixels and 1280 (a grey level of 128) for table entries;
// grey goes to a bit at 128; an RGB pixel becomes grey by (b + 6g + 3r) / 10.
TEST(ImgConvert, PasteRulesBetweenFormats)
{
    ImgTablePtr entries = tableOf({{85, 128, 255}, {128, 128, 128}, {127, 127, 127}});
    struct Case {
        const char* name;
        DWORD from;
        std::vector<BYTE> pixel; // bytes of the source pixel (an index for a paletted source)
        DWORD to;
        BYTE expected; // the bit, grey level or index written
    };
    const Case cases[] = {
        {"grey 127 to a bit", IMG_TYPE_GREY, {127}, IMG_TYPE_BIT, 0},
        {"grey 128 to a bit", IMG_TYPE_GREY, {128}, IMG_TYPE_BIT, 1},
        {"RGB summing 1151 to a bit", IMG_TYPE_RGB, {5, 127, 128}, IMG_TYPE_BIT, 0},
        {"RGB summing 1278 to a bit", IMG_TYPE_RGB, {255, 128, 85}, IMG_TYPE_BIT, 1},
        {"an entry summing 1278 to a bit", IMG_TYPE_PALETTED, {0}, IMG_TYPE_BIT, 0},
        {"an entry of grey 128 to a bit", IMG_TYPE_PALETTED, {1}, IMG_TYPE_BIT, 1},
        {"an entry of grey 127 to a bit", IMG_TYPE_PALETTED, {2}, IMG_TYPE_BIT, 0},
        {"RGB to grey", IMG_TYPE_RGB, {10, 20, 30}, IMG_TYPE_GREY, 22},
        // Into the 236 colours a grey takes the grey ramp: 5 is entry 216 there, not the
        // cube's black (entry 0), which is exactly as near.
        {"RGB grey 5 to the 236 colours", IMG_TYPE_RGB, {5, 5, 5}, IMG_TYPE_PAL236, 216},
        {"RGB grey 200 to the 236 colours", IMG_TYPE_RGB, {200, 200, 200}, IMG_TYPE_PAL236, 231},
        {"RGB 230, 0, 0 to the 236 colours", IMG_TYPE_RGB, {0, 0, 230}, IMG_TYPE_PAL236, 180},
    };
    for (const Case& c : cases) {
        ImgImagePtr source(c.from == IMG_TYPE_PALETTED ? ImgCreatePaletted(entries.get(), 1, 1, 8, 1, 0, 0)
                                                       : ImgCreate(c.from, 1, 1, 0, 0));
        std::memcpy(source->pixels, c.pixel.data(), c.pixel.size());
        ImgImagePtr destination(ImgCreate(c.to, 1, 1, 0, 0));
        ImgFill(destination.get(), c.to == IMG_TYPE_BIT ? 0x55 : 0);
        const ImgRect rect{0, 0, 0, 0};
        ASSERT_TRUE(ImgPasteRect(nullptr, destination.get(), &rect, source.get(), &rect, 0)) << c.name;
        const BYTE got = c.to == IMG_TYPE_GREY ? destination->pixels[0] : ImgReadIndex(destination.get(), 0, 0);
        EXPECT_EQ(got, c.expected) << c.name;
        if (c.to == IMG_TYPE_BIT) {
            EXPECT_EQ(destination->pixels[0] & 0x7F, 0x55) << c.name << ": the other bits stay";
        }
    }
}

// Translucent paste between different formats has no kernel: the destination stays.
TEST(ImgConvert, TranslucentPasteIntoAnotherFormatChangesNothing)
{
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    ImgFill(rgb.get(), 0xFF);
    ImgImagePtr pal(ImgCreate(IMG_TYPE_PAL236, 2, 1, 0, 0));
    ImgFill(pal.get(), 3);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetOpacity(context.get(), 128);
    const ImgRect rect{0, 0, 1, 0};
    EXPECT_TRUE(ImgPasteRect(context.get(), pal.get(), &rect, rgb.get(), &rect, 0));
    EXPECT_EQ(pal->pixels[0], 3);
    EXPECT_EQ(pal->pixels[1], 3);
}

// RGB into paletted images without dithering: the nearer of two entries into 1 bit, and a
// look-up attached for the conversion only; grey looks its levels up in a look-up that stays.
TEST(ImgConvert, NearestConversionsIntoTables)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetDitherMode(context.get(), 1);
    ImgTablePtr blackWhite = tableOf({{0, 0, 0}, {255, 255, 255}});
    ImgImagePtr bits(ImgCreatePaletted(blackWhite.get(), 3, 1, 1, 1, 0, 0));
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 3, 1, 0, 0));
    const BYTE greys[9] = {127, 127, 127, 128, 128, 128, 200, 10, 10};
    std::memcpy(rgb->pixels, greys, sizeof greys);
    ASSERT_TRUE(ImgCopyConvert(context.get(), bits.get(), 0, 0, rgb.get(), 0, 0, 3, 1));
    EXPECT_EQ(bits->pixels[0] & 0xE0, 0x40) << "127 is nearer black, 128 white, a dark blue black";

    ImgTablePtr general = tableOf({{0, 0, 0}, {250, 0, 0}, {0, 0, 250}});
    ImgImagePtr indexed(ImgCreatePaletted(general.get(), 3, 1, 8, 1, 0, 0));
    ASSERT_TRUE(ImgCopyConvert(context.get(), indexed.get(), 0, 0, rgb.get(), 0, 0, 3, 1));
    // Greys 127 and 128 lie nearer the red 250 than black; the dark blue nearest the blue.
    EXPECT_EQ(indexed->pixels[0], 1);
    EXPECT_EQ(indexed->pixels[1], 1);
    EXPECT_EQ(indexed->pixels[2], 2);
    EXPECT_EQ(general->lookupKind, 0) << "the look-up made for the conversion is taken off";

    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 3, 1, 0, 0));
    const BYTE levels[3] = {5, 200, 120};
    std::memcpy(grey->pixels, levels, 3);
    ImgImagePtr cube(ImgCreate(IMG_TYPE_PAL236, 3, 1, 0, 0));
    ASSERT_TRUE(ImgCopyConvert(context.get(), cube.get(), 0, 0, grey.get(), 0, 0, 3, 1));
    // The levels' nearest entries: black (the cube's, the first of two equals), the ramp's 201
    // (255 x 15 / 19) and the ramp's 120 (255 x 9 / 19).
    EXPECT_EQ(cube->pixels[0], 0);
    EXPECT_EQ(cube->pixels[1], 231);
    EXPECT_EQ(cube->pixels[2], 225);
    EXPECT_EQ(cube->colorTable->lookupKind, 1) << "grey levels keep the look-up";

    // A 1-bit image on a table of one entry can only be cleared.
    ImgTablePtr one = tableOf({{255, 255, 255}});
    ImgImagePtr few(ImgCreatePaletted(one.get(), 3, 1, 1, 1, 0, 0));
    ASSERT_NE(few, nullptr);
    ImgFill(few.get(), 0xFF);
    EXPECT_TRUE(ImgCopyConvert(context.get(), few.get(), 0, 0, rgb.get(), 0, 0, 3, 1));
    EXPECT_EQ(few->pixels[0], 0x1F);
}

// 4-bit indices into another 4-bit table: the 16 standard colours take the three-candidate
// rule (grey 64 goes to entry 7 although black is as near), and only the nibbles of the
// rectangle change.
TEST(ImgConvert, FourBitIndicesReindexedIntoTheSixteenColours)
{
    ImgTablePtr source = tableOf({{64, 64, 64}, {170, 170, 170}, {160, 160, 160}, {200, 0, 0}});
    ImgImagePtr from(ImgCreatePaletted(source.get(), 4, 1, 4, 1, 0, 0));
    from->pixels[0] = 0x01;
    from->pixels[1] = 0x23;
    ImgImagePtr to(ImgCreate(IMG_TYPE_PAL16, 8, 1, 0, 0));
    ImgFill(to.get(), 0xAA);
    ASSERT_TRUE(ImgCopyConvert(nullptr, to.get(), 3, 0, from.get(), 0, 0, 4, 1));
    const BYTE expected[4] = {0xAA, 0xA7, 0x87, 0x9A};
    EXPECT_EQ(std::vector<BYTE>(to->pixels, to->pixels + 4), std::vector<BYTE>(expected, expected + 4));
}

TEST(ImgRowConvert, NibbleMapsAndRemapping)
{
    ImgTablePtr source = tableOf({{0, 0, 0}, {255, 255, 255}, {60, 50, 40}});
    ImgTablePtr destination = tableOf({{250, 250, 250}, {10, 10, 10}, {51, 51, 51}});
    BYTE low[16], high[16];
    ImgBuildNibbleMaps(low, high, source.get(), destination.get());
    const BYTE expectedLow[16] = {1, 0, 2};
    EXPECT_EQ(std::vector<BYTE>(low, low + 16), std::vector<BYTE>(expectedLow, expectedLow + 16));
    EXPECT_EQ(high[0], 0x10);
    EXPECT_EQ(high[2], 0x20);

    BYTE identityLow[16], identityHigh[16];
    for (int i = 0; i < 16; ++i) {
        identityLow[i] = static_cast<BYTE>(15 - i);
        identityHigh[i] = static_cast<BYTE>((15 - i) << 4);
    }
    const BYTE src[2] = {0x12, 0x34};
    BYTE dst[2] = {0x00, 0x00};
    ImgRemapNibbles(dst, 1, src, 1, 2, identityLow, identityHigh);
    // Source pixels 1 and 2 (indices 2 and 3) into destination pixels 1 and 2: the low half of
    // the first byte and the high half of the second.
    EXPECT_EQ(dst[0], 0x0D);
    EXPECT_EQ(dst[1], 0xC0);
}
