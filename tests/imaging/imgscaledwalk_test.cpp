#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpaste.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Pixel values in the tests: grey levels, bits 0/1, indices, RGB as 0xRRGGBB and four
// channels as their bytes in order, 0xB0B1B2B3.
enum Fmt { Grey, Bit, Pal, Rgb, Q32 };

// The source's table and the destination's, in another order, so that a walk reading the
// wrong table shows.
ImgColorTable* makeTable(const std::vector<uint32_t>& colours)
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, static_cast<LONG>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        ImgSetColorTableEntry(table, UINT(i), BYTE(colours[i] >> 16), BYTE(colours[i] >> 8), BYTE(colours[i]));
    return table;
}

struct Tables {
    ImgTablePtr source{makeTable({0x000000, 0xFFFFFF, 0xC80000, 0x1E3C5A})};
    ImgTablePtr destination{makeTable({0xFFFFFF, 0x000000, 0x1E3C5A, 0xC80000})};
};

ImgImagePtr makeImage(Fmt format, LONG width, LONG height, ImgColorTable* table)
{
    static const DWORD types[] = {IMG_TYPE_GREY, IMG_TYPE_BIT, 0, IMG_TYPE_RGB, IMG_TYPE_QUAD};
    ImgImagePtr image(format == Pal ? ImgCreatePaletted(table, width, height, 8, 1, 0, 0)
                                    : ImgCreate(types[format], width, height, 0, 0));
    ImgFill(image.get(), 0);
    return image;
}

void put(ImgImage* image, Fmt format, LONG x, LONG y, uint32_t v)
{
    BYTE* p = ImgPixelAddress(image, x, y);
    switch (format) {
    case Bit: {
        BYTE bit = BYTE(0x80 >> (x & 7));
        *p = BYTE(v != 0 ? *p | bit : *p & ~bit);
        break;
    }
    case Rgb:
        p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16);
        break;
    case Q32:
        p[0] = BYTE(v >> 24), p[1] = BYTE(v >> 16), p[2] = BYTE(v >> 8), p[3] = BYTE(v);
        break;
    default:
        *p = BYTE(v);
        break;
    }
}

uint32_t get(const ImgImage* image, Fmt format, LONG x, LONG y)
{
    const BYTE* p = ImgPixelAddress(image, x, y);
    switch (format) {
    case Bit:
        return (*p >> (7 - (x & 7))) & 1;
    case Rgb:
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case Q32:
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    default:
        return *p;
    }
}

// Sources of each format: for the nearest walk 3 x 2 pixels, bottom row first; for the
// smoothing walk 4 x 2, reduced to 2 x 1 (each destination pixel the mean of a 2 x 2 block,
// taken along the rows first).
const std::vector<uint32_t> kNearestSource[] = {
    {10, 20, 200, 130, 127, 255},
    {1, 0, 1, 0, 1, 1},
    {0, 2, 3, 1, 3, 2},
    {0x102030, 0xC80000, 0xFFFFFF, 0x000000, 0x80807F, 0x64C832},
    {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314, 0x15161718},
};
const std::vector<uint32_t> kSmoothSource[] = {
    {0, 101, 255, 255, 100, 200, 255, 0},
    {1, 1, 1, 0, 1, 0, 0, 0},
    {1, 1, 2, 2, 1, 0, 3, 0},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x0A141E, 0x0A141F, 0x006400, 0x006401},
    {0x00000000, 0x02040608, 0x64646464, 0x6500FF07, 0x0A0A0A0A, 0x14141415, 0x00000000, 0x00000000},
};

struct WalkCase {
    const char* name;
    ImgRowWalk walk;
    Fmt destination, source;
    std::vector<uint32_t> nearest; // what each source pixel of the nearest source becomes
    std::vector<uint32_t> smooth;  // the two smoothed destination pixels
    bool nearestNeedsC2, smoothNeedsC2;
};

// Expected values worked out by hand from the table colours: source table 0 black, 1 white,
// 2 (200, 0, 0), 3 (30, 60, 90), greys 0, 255, 60, 54; the destination table holds the same
// colours as 0 white, 1 black, 2 (30, 60, 90), 3 (200, 0, 0).
const WalkCase kWalkCases[] = {
    {"BitToBit", ImgWalkBitToBit, Bit, Bit, {1, 0, 1, 0, 1, 1}, {1, 0}, true, true},
    {"GreyToGrey", ImgWalkGreyToGrey, Grey, Grey, {10, 20, 200, 130, 127, 255}, {100, 191}, false, false},
    {"PalToPal", ImgWalkPalToPal, Pal, Pal, {1, 3, 2, 0, 2, 3}, {0, 3}, false, true},
    {"Q32ToQ32", ImgWalkQ32ToQ32, Q32, Q32,
     {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314, 0x15161718}, {0x08080909, 0x3219581A}, false,
     false},
    {"GreyToBit", ImgWalkGreyToBit, Bit, Grey, {0, 0, 1, 1, 0, 1}, {0, 1}, false, false},
    {"PalToBit", ImgWalkPalToBit, Bit, Pal, {0, 0, 0, 1, 0, 0}, {1, 0}, false, true},
    {"RgbToBit", ImgWalkRgbToBit, Bit, Rgb, {0, 0, 1, 0, 1, 1}, {0, 1}, false, false},
    {"BitToGrey", ImgWalkBitToGrey, Grey, Bit, {255, 0, 255, 0, 255, 255}, {191, 63}, false, true},
    {"PalToGrey", ImgWalkPalToGrey, Grey, Pal, {0, 60, 54, 255, 54, 60}, {191, 43}, false, true},
    {"RgbToGrey", ImgWalkRgbToGrey, Grey, Rgb, {28, 60, 255, 0, 127, 155}, {72, 157}, false, false},
    {"BitToRgb", ImgWalkBitToRgb, Rgb, Bit, {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}, {0xBFBFBF, 0x3F3F3F},
     false, true},
    {"GreyToRgb", ImgWalkGreyToRgb, Rgb, Grey, {0x0A0A0A, 0x141414, 0xC8C8C8, 0x828282, 0x7F7F7F, 0xFFFFFF},
     {0x646464, 0xBFBFBF}, false, false},
    {"PalToRgb", ImgWalkPalToRgb, Rgb, Pal, {0x000000, 0xC80000, 0x1E3C5A, 0xFFFFFF, 0x1E3C5A, 0xC80000},
     {0xBFBFBF, 0x6B0F16}, false, true},
    {"RgbToPal", ImgWalkRgbToPal, Pal, Rgb, {2, 3, 0, 1, 2, 2}, {2, 2}, false, false},
    {"BitToPal", ImgWalkBitToPal, Pal, Bit, {0, 1, 0, 1, 0, 0}, {0, 2}, false, true},
    {"GreyToPal", ImgWalkGreyToPal, Pal, Grey, {1, 1, 0, 2, 2, 0}, {2, 0}, false, false},
    {"RgbToRgb", ImgWalkRgbToRgb, Rgb, Rgb, {0x102030, 0xC80000, 0xFFFFFF, 0x000000, 0x80807F, 0x64C832},
     {0x44494E, 0x7FB17F}, false, false},
};

struct Walked {
    ImgImagePtr destination;
    BOOL result;
};

// Pastes the w x S source (its rectangle at (3, 1)) onto W x D destination pixels at (5, 2)
// of a cleared image, through the case's walk, by nearest pixel or smoothing.
Walked runWalk(const WalkCase& c, Tables& tables, const std::vector<uint32_t>& pixels, LONG w, LONG S, LONG W, LONG D,
            bool smooth, ImgRowCallback c2)
{
    ImgImagePtr source = makeImage(c.source, 9, S + 2, tables.source.get());
    for (LONG i = 0; i < w * S; ++i)
        put(source.get(), c.source, 3 + i % w, 1 + i / w, pixels[size_t(i)]);
    Walked run{makeImage(c.destination, 12, D + 3, tables.destination.get()), FALSE};
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), smooth ? 2 : 1);
    const ImgRect d{5, 2 + D - 1, 5 + W - 1, 2}, s{3, 1 + S - 1, 3 + w - 1, 1};
    run.result = c.walk(context.get(), run.destination.get(), &d, source.get(), &s, 0, ImgChoosePasteKernel,
                        ImgPasteRowCallback, c2);
    return run;
}

// Every pixel of the destination: the expected value inside the rectangle, 0 around it.
void expectImage(const Walked& run, Fmt format, LONG W, LONG D, const std::function<uint32_t(LONG, LONG)>& inside,
                 const char* name)
{
    for (LONG y = 0; y < run.destination->height; ++y)
        for (LONG x = 0; x < run.destination->width; ++x) {
            bool in = x >= 5 && x < 5 + W && y >= 2 && y < 2 + D;
            EXPECT_EQ(get(run.destination.get(), format, x, y), in ? inside(x - 5, y - 2) : 0u)
                << name << " at " << x << "," << y;
        }
}

TEST(ImgScaledWalk, NearestPixelByPair)
{
    // 3 x 2 -> 5 x 3: columns 0, 1, 1, 2, 2 and rows 0, 0, 1 of the source.
    const LONG columns[5] = {0, 1, 1, 2, 2}, rows[3] = {0, 0, 1};
    Tables tables;
    for (const WalkCase& c : kWalkCases) {
        Walked run = runWalk(c, tables, kNearestSource[c.source], 3, 2, 5, 3, false, ImgPasteRowCallback);
        ASSERT_TRUE(run.result) << c.name;
        expectImage(run, c.destination, 5, 3,
                    [&](LONG x, LONG y) { return c.nearest[size_t(3 * rows[y] + columns[x])]; }, c.name);
    }
}

TEST(ImgScaledWalk, SmoothingByPair)
{
    Tables tables;
    for (const WalkCase& c : kWalkCases) {
        Walked run = runWalk(c, tables, kSmoothSource[c.source], 4, 2, 2, 1, true, ImgPasteRowCallback);
        ASSERT_TRUE(run.result) << c.name;
        expectImage(run, c.destination, 2, 1, [&](LONG x, LONG) { return c.smooth[size_t(x)]; }, c.name);
    }
}

// Walks whose intermediate differs from the source hand their rows to the second callback:
// without one they fail and write nothing; the others never need it.
TEST(ImgScaledWalk, SecondCallbackForIntermediateRows)
{
    Tables tables;
    for (const WalkCase& c : kWalkCases) {
        Walked nearest = runWalk(c, tables, kNearestSource[c.source], 3, 2, 5, 3, false, nullptr);
        EXPECT_EQ(nearest.result, c.nearestNeedsC2 ? FALSE : TRUE) << c.name;
        Walked smooth = runWalk(c, tables, kSmoothSource[c.source], 4, 2, 2, 1, true, nullptr);
        EXPECT_EQ(smooth.result, c.smoothNeedsC2 ? FALSE : TRUE) << c.name;
        if (c.smoothNeedsC2)
            expectImage(smooth, c.destination, 0, 0, nullptr, c.name);
    }
}

TEST(ImgScaledWalk, ChoiceOfWalkAndTheWalkOfAPair)
{
    Tables tables;
    const WalkCase& greys = kWalkCases[1];
    // A one-row source is scaled by nearest pixel in smoothing mode: 10, 20, 200 -> 5 wide.
    Walked oneRow = runWalk(greys, tables, {10, 20, 200}, 3, 1, 5, 2, true, nullptr);
    ASSERT_TRUE(oneRow.result);
    const uint32_t stretched[5] = {10, 20, 20, 200, 200};
    expectImage(oneRow, Grey, 5, 2, [&](LONG x, LONG) { return stretched[x]; }, "one row");
    // Same-size rectangles never go through a scaled walk: the pixels are copied as they are.
    Walked same = runWalk(greys, tables, {0, 101, 255, 255, 100, 200, 255, 0}, 4, 2, 4, 2, true, nullptr);
    ASSERT_TRUE(same.result);
    expectImage(same, Grey, 4, 2, [&](LONG x, LONG y) { return kSmoothSource[Grey][size_t(4 * y + x)]; }, "same");
    // An image of another pair is refused, and nothing is written.
    ImgImagePtr grey = makeImage(Grey, 12, 6, nullptr), bits = makeImage(Bit, 8, 4, nullptr);
    ImgFill(bits.get(), 0xFF);
    const ImgRect d{0, 2, 4, 0}, s{0, 1, 2, 0};
    EXPECT_FALSE(ImgWalkBitToBit(nullptr, grey.get(), &d, bits.get(), &s, 0, ImgChoosePasteKernel,
                                 ImgPasteRowCallback, ImgPasteRowCallback));
    expectImage(Walked{std::move(grey), FALSE}, Grey, 0, 0, nullptr, "wrong pair");

    for (const WalkCase& c : kWalkCases) {
        ImgImagePtr destination = makeImage(c.destination, 2, 2, tables.destination.get());
        ImgImagePtr source = makeImage(c.source, 2, 2, tables.source.get());
        EXPECT_EQ(ImgRowWalkFor(destination.get(), source.get()), c.walk) << c.name;
    }
    ImgImagePtr quad = makeImage(Q32, 2, 2, nullptr), rgb = makeImage(Rgb, 2, 2, nullptr);
    ImgImagePtr nibbles(ImgCreate(IMG_TYPE_PAL16, 2, 2, 0, 0));
    EXPECT_EQ(ImgRowWalkFor(quad.get(), rgb.get()), nullptr);
    EXPECT_EQ(ImgRowWalkFor(rgb.get(), nibbles.get()), nullptr);
}

// Source rows shared out over destination rows as the row counts say; columns as the row
// stretcher lays them, also when they shrink.
TEST(ImgScaledWalk, NearestRowsAndColumns)
{
    struct {
        LONG w, S, W, D;
        std::vector<LONG> columns, rows;
    } cases[] = {
        {3, 3, 3, 4, {0, 1, 2}, {0, 0, 1, 2}},
        {2, 2, 2, 3, {0, 1}, {0, 0, 1}},
        {5, 5, 3, 3, {1, 3, 4}, {0, 2, 4}},
        {1, 10, 1, 1, {0}, {0}},
        {3, 1, 5, 1, {0, 1, 1, 2, 2}, {0}},
    };
    Tables tables;
    for (const auto& c : cases) {
        std::vector<uint32_t> numbers;
        for (LONG i = 0; i < c.w * c.S; ++i)
            numbers.push_back(uint32_t(10 * (i / c.w) + i % c.w + 1));
        Walked run = runWalk(kWalkCases[1], tables, numbers, c.w, c.S, c.W, c.D, false, nullptr);
        ASSERT_TRUE(run.result);
        expectImage(run, Grey, c.W, c.D,
                    [&](LONG x, LONG y) { return uint32_t(10 * c.rows[size_t(y)] + c.columns[size_t(x)] + 1); },
                    "rows and columns");
    }
}

// The smoothing walk enlarging: interpolated rows with sample centres aligned, the first and
// last rows repeated at the ends; 1 x 2 -> 3 x 4 grows along the row by copying a single sample.
TEST(ImgScaledWalk, SmoothingEnlargesDown)
{
    Tables tables;
    Walked run = runWalk(kWalkCases[1], tables, {0, 200}, 1, 2, 3, 4, true, nullptr);
    ASSERT_TRUE(run.result);
    const uint32_t rows[4] = {0, 0, 100, 200};
    expectImage(run, Grey, 3, 4, [&](LONG, LONG y) { return rows[y]; }, "enlarged");
    // 3 rows to 5 as the row enlarger does along a row: 10, 11, 17, 23, 29.
    Walked five = runWalk(kWalkCases[1], tables, {10, 20, 30}, 1, 3, 1, 5, true, nullptr);
    ASSERT_TRUE(five.result);
    const uint32_t interpolated[5] = {10, 11, 17, 23, 29};
    expectImage(five, Grey, 1, 5, [&](LONG, LONG y) { return interpolated[y]; }, "three to five");
    // A side of equal size is copied, not interpolated half a pixel to the left.
    Walked taller = runWalk(kWalkCases[1], tables, {0, 100, 50, 150}, 2, 2, 2, 4, true, nullptr);
    ASSERT_TRUE(taller.result);
    const uint32_t columns[4][2] = {{0, 100}, {0, 100}, {25, 125}, {50, 150}};
    expectImage(taller, Grey, 2, 4, [&](LONG x, LONG y) { return columns[y][x]; }, "equal width");
}

BOOL stopAtOnce(LONG, LONG, LPARAM)
{
    return FALSE;
}

// What the scaled walks refuse, and how they keep to the destination's masks.
TEST(ImgScaledWalk, MasksAndStops)
{
    ImgImagePtr source = makeImage(Grey, 4, 4, nullptr);
    ImgFill(source.get(), 200);
    ImgImagePtr destination = makeImage(Grey, 8, 8, nullptr);
    const ImgRect d{0, 7, 7, 0}, s{0, 3, 3, 0};
    ContextPtr context(ImgCreatePaintContext());

    // A source span mask or plane in use fails both scaled walks with nothing written.
    ImgSpanMask* span = ImgCreateSpanMask(4, 4);
    ASSERT_TRUE(ImgSpanMaskReadBits(span, std::vector<BYTE>(16, 0xF0).data(), 4));
    ImgSetSpanMask(source.get(), span);
    ImgSetMask(source.get(), ImgCreateMaskPlane(4, 4));
    for (DWORD mode : {1u, 2u})
        for (LONG flags : {IMG_MASK_SOURCE_SPAN, IMG_MASK_SOURCE_PLANE}) {
            ImgSetResampleMode(context.get(), mode);
            EXPECT_FALSE(ImgWalkGreyToGrey(context.get(), destination.get(), &d, source.get(), &s, flags,
                                           ImgChoosePasteKernel, ImgPasteRowCallback, ImgPasteRowCallback));
            EXPECT_EQ(std::vector<BYTE>(destination->pixels, destination->pixels + destination->pixelBytes),
                      std::vector<BYTE>(destination->pixelBytes, 0));
        }

    // The destination's selection and plane take part, row by row: the selection holds the
    // left half of rows 0-3, the plane weighs rows by 255 - 32 y.
    ImgSpanMask* selection = ImgCreateSpanMask(8, 8);
    std::vector<BYTE> bits(8 * 4, 0);
    for (LONG y = 0; y < 4; ++y)
        bits[size_t(4 * y)] = 0xF0;
    ASSERT_TRUE(ImgSpanMaskReadBits(selection, bits.data(), 4));
    ImgSetSpanMask(destination.get(), selection);
    ImgMaskPlane* plane = ImgCreateMaskPlane(8, 8);
    for (LONG y = 0; y < 8; ++y)
        std::memset(plane->bytes + y * plane->stride, 255 - 32 * y, 8);
    ImgSetMask(destination.get(), plane);
    for (DWORD mode : {1u, 2u}) {
        ImgFill(destination.get(), 0);
        ImgSetResampleMode(context.get(), mode);
        ASSERT_TRUE(ImgWalkGreyToGrey(context.get(), destination.get(), &d, source.get(), &s,
                                      IMG_MASK_DEST_SPAN | IMG_MASK_DEST_PLANE, ImgChoosePasteKernel,
                                      ImgPasteRowCallback, ImgPasteRowCallback));
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x)
                EXPECT_EQ(*ImgPixelAddress(destination.get(), x, y), x < 4 && y < 4 ? 200 * (255 - 32 * y) / 255 : 0)
                    << "mode " << mode << " at " << x << "," << y;
    }

    // A stop asked by progress fails the walk.
    ImgDestroySpanMask(ImgSetSpanMask(destination.get(), nullptr));
    context->progressProc = stopAtOnce;
    for (DWORD mode : {1u, 2u}) {
        ImgSetResampleMode(context.get(), mode);
        EXPECT_FALSE(ImgWalkGreyToGrey(context.get(), destination.get(), &d, source.get(), &s, 0,
                                       ImgChoosePasteKernel, ImgPasteRowCallback, ImgPasteRowCallback));
    }
}

} // namespace
