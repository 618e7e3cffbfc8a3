#include "imaging/imgfountain.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgpaintstyle.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StyleDeleter {
    void operator()(ImgGradient* style) const { ImgDestroyGradient(style); }
};
using StylePtr = std::unique_ptr<ImgGradient, StyleDeleter>;

struct MapDeleter {
    void operator()(ImgGradientMap* map) const { ImgDestroyGradientMap(map); }
};
using MapPtr = std::unique_ptr<ImgGradientMap, MapDeleter>;

// A fountain of grey stops at positions.
ImgGradient* greyFountain(DWORD kind, LONG steps, const std::vector<BYTE>& levels, const std::vector<DWORD>& positions,
                          LONG angle = 0, LONG centreX = 50, LONG centreY = 50, LONG pad = 0)
{
    std::vector<ColorValue> stops;
    for (BYTE level : levels)
        stops.push_back(greyColour(level));
    const ColorValue black = greyColour(0);
    return ImgCreateGradient(kind, steps, DWORD(stops.size()), stops.data(), positions.data(), &black, &black, angle,
                             centreX, centreY, pad, nullptr, nullptr, 0);
}

std::vector<int> greyRamp(ImgGradient* style, LONG count)
{
    std::vector<ColorValue> colours(count);
    if (!ImgFillStyleColors(style, colours.data(), ClrModelGrey, count))
        return {};
    std::vector<int> levels;
    for (const ColorValue& c : colours)
        levels.push_back(c.comp[0]);
    return levels;
}

// Map rows top first.
std::string mapRows(const ImgGradientMap* map)
{
    std::string text;
    for (LONG y = map->height - 1; y >= 0; --y) {
        for (LONG x = 0; x < map->width; ++x) {
            const BYTE* row = map->data + y * map->rowBytes;
            const int v = map->bytesPerIndex == 1 ? row[x] : row[2 * x] | (row[2 * x + 1] << 8);
            text += std::to_string(v) + (x + 1 < map->width ? " " : "");
        }
        text += '\n';
    }
    return text;
}

struct RampCase {
    const char* name;
    LONG steps;
    std::vector<BYTE> levels;
    std::vector<DWORD> positions;
    LONG midPoint;
    LONG count;
    std::vector<int> expected;
};

TEST(ImgFountainTest, ColourRamp)
{
    const RampCase cases[] = {
        {"one step is the first stop", 1, {40, 200}, {0, 100}, 50, 1, {40}},
        {"two steps are the end stops exactly", 2, {40, 200}, {0, 100}, 50, 2, {40, 200}},
        {"three steps: the middle one averages its interval", 3, {0, 255}, {0, 100}, 50, 3, {0, 127, 255}},
        // The interval [25, 75] integrates 0 -> 127 over [25, 30] and 127 -> 255 over [30, 75].
        {"mid-point 30 ramps through the average", 3, {0, 255}, {0, 100}, 30, 3, {0, 162, 255}},
        {"colours spread over the steps", 2, {10, 20}, {0, 8}, 50, 4, {10, 10, 20, 20}},
        {"a single stop fills every step", 4, {90}, {60}, 50, 4, {90, 90, 90, 90}},
        // [25, 75]: 0 -> 100 over [25, 50], the empty segment at 50, 255 over [50, 75].
        {"stops at one position make no segment", 3, {0, 100, 255, 255}, {0, 50, 50, 100}, 50, 3, {0, 165, 255}},
    };
    for (const RampCase& c : cases) {
        StylePtr style(greyFountain(IMG_FILL_LINEAR, c.steps, c.levels, c.positions));
        style->midPoint = c.midPoint;
        EXPECT_EQ(c.expected, greyRamp(style.get(), c.count)) << c.name;
        EXPECT_EQ(c.levels.size(), style->stopCount) << c.name << ": the style is put back";
        EXPECT_EQ(c.positions.back(), style->stopPositions[c.positions.size() - 1]) << c.name;
    }
    StylePtr empty(greyFountain(IMG_FILL_LINEAR, 0, {1}, {0}));
    ColorValue out{};
    EXPECT_FALSE(ImgFillStyleColors(empty.get(), &out, ClrModelGrey, 1));
}

TEST(ImgFountainTest, RampInRgbAndAverages)
{
    const ColorValue stops[2] = {rgbColour(200, 0, 10), rgbColour(0, 100, 30)};
    const DWORD positions[2] = {0, 10};
    StylePtr style(ImgCreateGradient(IMG_FILL_LINEAR, 3, 2, stops, positions, &stops[0], &stops[1], 0, 0, 0, 0,
                                     nullptr, nullptr, 0));
    ColorValue colours[3];
    ASSERT_TRUE(ImgFillStyleColors(style.get(), colours, 77, 3)) << "an unknown model means RGB";
    EXPECT_EQ(ClrModelRGB, colours[1].model);
    EXPECT_EQ(100, colours[1].comp[2]); // red
    EXPECT_EQ(50, colours[1].comp[1]);
    EXPECT_EQ(20, colours[1].comp[0]);
    ColorValue mean{};
    ImgAverageColors(&mean, ClrModelRGB, rgbColour(255, 0, 1), rgbColour(0, 255, 2));
    EXPECT_EQ(127, mean.comp[2]);
    EXPECT_EQ(127, mean.comp[1]);
    EXPECT_EQ(1, mean.comp[0]);
}

TEST(ImgFountainTest, Pad)
{
    ContextPtr context(ImgCreatePaintContext());
    // Linear, pad 25 over 0-100: e = 100 x 25 x 2 / (25 x 4) = 50, on both ends.
    ImgGradient* original = greyFountain(IMG_FILL_LINEAR, 8, {0, 255}, {0, 100}, 0, 50, 50, 25);
    ImgDestroyGradient(ImgSetGradient(context.get(), original));
    ImgGradient* previous = ImgPadFillStyle(context.get());
    ASSERT_EQ(original, previous);
    const ImgGradient* padded = ImgGetGradient(context.get());
    ASSERT_EQ(4u, padded->stopCount);
    const DWORD expected[4] = {0, 50, 150, 200};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], padded->stopPositions[i]);
    EXPECT_EQ(255, padded->stopColors[3].comp[0]);
    ImgDestroyGradient(ImgSetGradient(context.get(), previous));

    // Radial: one pad, at the start.
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_RADIAL, 8, {0, 255}, {0, 100}, 0, 50, 50, 25)));
    previous = ImgPadFillStyle(context.get());
    ASSERT_NE(nullptr, previous);
    EXPECT_EQ(3u, ImgGetGradient(context.get())->stopCount);
    ImgDestroyGradient(ImgSetGradient(context.get(), previous));

    for (LONG pad : {0, 50, 60}) {
        ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_LINEAR, 8, {0, 255}, {0, 100}, 0, 50, 50, pad)));
        EXPECT_EQ(nullptr, ImgPadFillStyle(context.get())) << pad;
    }
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_LINEAR, 8, {0, 255}, {100, 100}, 0, 50, 50, 25)));
    EXPECT_EQ(nullptr, ImgPadFillStyle(context.get())) << "a ramp of no length";
    std::vector<BYTE> many(255, 7);
    std::vector<DWORD> spots(255);
    for (DWORD i = 0; i < 255; ++i)
        spots[i] = i;
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_LINEAR, 8, many, spots, 0, 50, 50, 25)));
    EXPECT_EQ(nullptr, ImgPadFillStyle(context.get())) << "255 stops and two pads exceed 256";
}

TEST(ImgFountainTest, MapEntryWidth)
{
    MapPtr small(ImgCreateGradientMap(5, 2, 256));
    MapPtr wide(ImgCreateGradientMap(5, 2, 257));
    EXPECT_EQ(1, small->bytesPerIndex);
    EXPECT_EQ(8, small->rowBytes);
    EXPECT_EQ(2, wide->bytesPerIndex);
    EXPECT_EQ(16, wide->rowBytes);
    EXPECT_EQ(nullptr, ImgCreateGradientMap(0, 2, 4));
}

struct MapCase {
    const char* name;
    DWORD kind;
    LONG width, height, steps, angle;
    ImgPoint centre;
    const char* expected;
};

TEST(ImgFountainTest, Maps)
{
    const MapCase cases[] = {
        {"linear 0: trunc((i + 0.5) N / W)", IMG_FILL_LINEAR, 4, 1, 8, 0, {}, "1 3 5 7\n"},
        {"linear 180: trunc(N - (i + 0.5) N / W)", IMG_FILL_LINEAR, 4, 1, 8, 180, {}, "7 5 3 1\n"},
        {"linear 90 rises upward", IMG_FILL_LINEAR, 1, 3, 3, 90, {}, "2\n1\n0\n"},
        {"linear 270 falls upward", IMG_FILL_LINEAR, 1, 3, 3, 270, {}, "0\n1\n2\n"},
        // L = trunc(6 sin 45) = 4; each step 8 cos 45 / 4 = 1.41 across and up.
        {"linear 45", IMG_FILL_LINEAR, 3, 3, 8, 45, {}, "4 5 7\n2 4 5\n1 2 4\n"},
        {"linear 360 is 0", IMG_FILL_LINEAR, 4, 1, 8, 360, {}, "1 3 5 7\n"},
        // n = trunc(sqrt(18)) = 4, t = 3, 2, 1, 0 by distance; nothing to mirror.
        {"radial from a corner", IMG_FILL_RADIAL, 3, 3, 4, 0, {0, 0}, "1 1 1\n2 2 1\n3 2 1\n"},
        {"radial mirrored to the left", IMG_FILL_RADIAL, 6, 1, 3, 0, {3, 0}, "0 1 2 2 1 0\n"},
        {"radial mirrored to the right", IMG_FILL_RADIAL, 6, 1, 5, 0, {4, 0}, "0 1 2 3 4 4\n"},
        {"radial rows mirrored", IMG_FILL_RADIAL, 1, 4, 3, 0, {0, 2}, "2\n2\n1\n0\n"},
        {"square", IMG_FILL_SQUARE, 5, 5, 3, 0, {2, 2}, "0 0 0 0 0\n0 1 1 1 0\n0 1 2 1 0\n0 1 1 1 0\n0 0 0 0 0\n"},
        // Start angle 0: the entry of angle g is g up to 179, then falls back. The degree
        // factor (180 / 3.141592654) makes the diagonals 44.99..., so 44 and 136.
        {"conical", IMG_FILL_CONICAL, 3, 3, 180, 0, {1, 1}, "136 90 44\n179 89 0\n135 89 43\n"},
    };
    for (const MapCase& c : cases) {
        MapPtr map(ImgCreateGradientMap(c.width, c.height, c.steps));
        switch (c.kind) {
        case IMG_FILL_LINEAR: ASSERT_TRUE(ImgLinearGradientMap(map.get(), c.angle, c.steps)); break;
        case IMG_FILL_RADIAL: ASSERT_TRUE(ImgRadialGradientMap(map.get(), &c.centre, c.steps)); break;
        case IMG_FILL_SQUARE: ASSERT_TRUE(ImgSquareGradientMap(map.get(), &c.centre, c.steps)); break;
        default: ASSERT_TRUE(ImgConicalGradientMap(map.get(), &c.centre, c.angle, c.steps)); break;
        }
        EXPECT_EQ(c.expected, mapRows(map.get())) << c.name;
    }
}

TEST(ImgFountainTest, PaintedIntoEachFormat)
{
    // Black to white across four columns in four steps.
    ContextPtr context(ImgCreatePaintContext());
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_LINEAR, 4, {0, 255}, {0, 3})));

    ImgImagePtr grey = blankGrey(4, 1);
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), grey.get()));
    EXPECT_EQ(0, greyAt(grey.get(), 0, 0));
    EXPECT_EQ(255, greyAt(grey.get(), 3, 0));
    EXPECT_LT(greyAt(grey.get(), 1, 0), greyAt(grey.get(), 2, 0));

    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 4, 1, 0, 0));
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), rgb.get()));
    EXPECT_EQ(255, ImgPixelAddress(rgb.get(), 3, 0)[1]);
    EXPECT_EQ(0, ImgPixelAddress(rgb.get(), 0, 0)[2]);

    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 4, 1, 0, 0));
    ImgFill(bits.get(), 0x55);
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), bits.get()));
    EXPECT_EQ(0, bits->pixels[0] & 0x80);
    EXPECT_EQ(0x10, bits->pixels[0] & 0x10);

    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    ImgImagePtr paletted(ImgCreatePaletted(cube.get(), 4, 1, 8, 1, 0, 0));
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), paletted.get()));
    EXPECT_EQ(0, paletted->pixels[0]);
    EXPECT_EQ(215, paletted->pixels[3]);
}

TEST(ImgFountainTest, MaskPlaneWeighsTheColours)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_RADIAL, 4, {255, 255}, {0, 3})));
    ImgImagePtr grey = blankGrey(3, 1);
    ImgFill(grey.get(), 100);
    ImgMaskPlane* plane = ImgCreateMaskPlane(3, 1);
    plane->bytes[0] = 0, plane->bytes[1] = 255, plane->bytes[2] = 128;
    ImgSetMask(grey.get(), plane);
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), grey.get()));
    EXPECT_EQ(100, greyAt(grey.get(), 0, 0));
    EXPECT_EQ(255, greyAt(grey.get(), 1, 0));
    EXPECT_EQ((255 * 128 + 100 * 127) / 255, greyAt(grey.get(), 2, 0));
}

TEST(ImgFountainTest, NothingToPaint)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr grey = blankGrey(3, 1);
    ImgFill(grey.get(), 9);
    ImgDestroyGradient(ImgSetGradient(context.get(), greyFountain(IMG_FILL_SQUARE, 0, {255}, {0})));
    EXPECT_TRUE(ImgPaintFillStyle(context.get(), grey.get()));
    EXPECT_EQ(9, greyAt(grey.get(), 1, 0));
}

} // namespace
