#include "imaging/imaging_internal.h"
#include "imaging/imgdiffuse.h"
#include "imaging/imgconvert.h"
#include "imaging/imgdither.h"
#include "imaging/imgditherrows.h"
#include "imaging/imgmemory.h"
#include "imaging/imgordered.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace {

struct DithererDeleter {
    void operator()(ImgDitherer* ditherer) const { ImgDestroyDitherer(ditherer); }
};
using DithererPtr = std::unique_ptr<ImgDitherer, DithererDeleter>;

struct ErrorsDeleter {
    void operator()(SHORT* errors) const { ImgMemFree(errors); }
};
using ErrorsPtr = std::unique_ptr<SHORT, ErrorsDeleter>;

ImgImagePtr greyImage(LONG width, LONG height, const std::vector<BYTE>& row)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, width, height, 0, 0));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            ImgPixelAddress(image.get(), x, y)[0] = row[static_cast<size_t>(x % static_cast<LONG>(row.size()))];
    return image;
}

// Runs a kernel over a whole image into a whole image, with the phases the converter gives.
BOOL runKernel(ImgDitherKernel kernel, const ImgDitherer* ditherer, ImgImage* destination, const ImgImage* source,
               LONG dx = 0, LONG phaseX = 0, LONG phaseY = 0, LONG width = -1)
{
    ErrorsPtr errors(ImgAllocDiffusionRow(source->width));
    return kernel(nullptr, ditherer, errors.get(), width < 0 ? source->width : width, source->height,
                  ImgPixelAddress(destination, dx, 0), destination->rowBytes, destination->colorTable,
                  dx * destination->bitsPerPixel % 8, source->pixels, source->rowBytes, source->colorTable, phaseX,
                  phaseY);
}

std::vector<BYTE> rowBits(const ImgImage* image, LONG y)
{
    std::vector<BYTE> bits;
    for (LONG x = 0; x < image->width; ++x)
        bits.push_back(ImgReadIndex(image, x, y));
    return bits;
}

TEST(ImgDitherer, CreationByModeKindAndTable)
{
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    ImgTablePtr general(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    struct Case {
        LONG mode;
        const ImgColorTable* table;
        LONG kind;
        bool made;
        const ImgDitherMatrix* matrix;
    };
    const Case cases[] = {
        {0, nullptr, 0, false, nullptr},
        {7, nullptr, 0, false, nullptr},
        {1, nullptr, 3, false, nullptr},
        {1, cube.get(), 1, true, nullptr},
        {2, nullptr, 2, true, nullptr},
        {3, nullptr, 0, true, &ImgBayerMatrix},
        {3, nullptr, 1, false, nullptr},
        {3, cube.get(), 1, true, nullptr},
        {3, general.get(), 1, true, nullptr},
        {3, nullptr, 2, true, nullptr},
        {4, nullptr, 0, true, &ImgCluster4Matrix},
        {4, general.get(), 1, true, &ImgCluster4Matrix},
        {4, nullptr, 2, false, nullptr},
        {5, nullptr, 1, true, &ImgCluster8Matrix},
        {5, nullptr, 2, false, nullptr},
        {6, general.get(), 1, true, &ImgBayerMatrix},
        {6, nullptr, 2, false, nullptr},
    };
    for (const Case& c : cases) {
        DithererPtr ditherer(ImgCreateDitherer(c.mode, c.table, c.kind));
        EXPECT_EQ(ditherer != nullptr, c.made) << c.mode << "/" << c.kind;
        if (ditherer) {
            EXPECT_EQ(ImgGetDitherMode(ditherer.get()), c.mode);
            EXPECT_EQ(ImgDithererMatrix(ditherer.get()), c.matrix) << c.mode << "/" << c.kind;
        }
    }
    EXPECT_EQ(ImgGetDitherMode(nullptr), 0);
    EXPECT_FALSE(ImgDestroyDitherer(nullptr));
}

TEST(ImgDitherer, MatricesHoldEachThresholdTheirShare)
{
    struct Case {
        const ImgDitherMatrix* matrix;
        LONG size, levels, distinct, repeats;
    };
    const Case cases[] = {
        {&ImgBayerMatrix, 8, 63, 64, 1},
        {&ImgCluster4Matrix, 8, 16, 16, 4},
        {&ImgCluster8Matrix, 16, 64, 64, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.matrix->size, c.size);
        EXPECT_EQ(c.matrix->levels, c.levels);
        std::vector<int> counts(256);
        for (LONG k = 0; k < c.size * c.size; ++k)
            ++counts[c.matrix->thresholds[k]];
        for (LONG v = 0; v < c.distinct; ++v)
            EXPECT_EQ(counts[static_cast<size_t>(v)], c.repeats) << c.size << " value " << v;
    }
    // The lower half of the 16 x 16 screen is the upper half moved by four columns.
    const BYTE row8[8] = {41, 51, 59, 60, 63, 58, 50, 40};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(ImgCluster8Matrix.thresholds[8 * 16 + x], row8[x]);
}

TEST(ImgDitherer, LevelTables)
{
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    DithererPtr six(ImgCreateDitherer(3, cube.get(), 1));
    DithererPtr levels32(ImgCreateDitherer(3, nullptr, 2));
    ASSERT_TRUE(six && levels32);
    int level1At50 = 0;
    for (int position = 0; position < 64; ++position) {
        const BYTE* s = six->data + position * 256;
        EXPECT_EQ(s[0], 0);
        EXPECT_EQ(s[255], 5);
        EXPECT_EQ(s[51], 1);
        level1At50 += s[50];
        const BYTE* t = levels32->data + position * 256;
        for (int v = 0; v < 256; ++v) {
            EXPECT_LE(t[v], 248);
            EXPECT_EQ(t[v] % 8, 0);
        }
    }
    // Thresholds 62 and 63 keep 50 at level 0.
    EXPECT_EQ(level1At50, 62);
    // Cube table: levels of 43 and the nearest grey entries (black is the cube's entry 0).
    DithererPtr nearest(ImgCreateDitherer(2, cube.get(), 1));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->data[42], 0);
    EXPECT_EQ(nearest->data[43], 36);
    EXPECT_EQ(nearest->data[256 + 255], 30);
    EXPECT_EQ(nearest->data[512 + 214], 4);
    EXPECT_EQ(nearest->data[768 + 0], 0);
    EXPECT_EQ(nearest->data[768 + 13], 217);
    EXPECT_EQ(nearest->data[768 + 255], 215);
}

TEST(ImgDitherer, NeighbourTable)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgSetColorTableEntry(table.get(), 0, 0, 0, 0);
    ImgSetColorTableEntry(table.get(), 1, 0, 0, 0); // a duplicate is no neighbour
    ImgSetColorTableEntry(table.get(), 2, 10, 0, 0);
    ImgSetColorTableEntry(table.get(), 3, 200, 0, 0);
    DithererPtr ditherer(ImgCreateDitherer(3, table.get(), 1));
    ASSERT_TRUE(ditherer);
    const BYTE expected[4] = {2, 2, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ditherer->data[i], expected[i]) << i;
    ImgTablePtr single(ImgCreateColorTable(IMG_TABLE_GENERAL, 1));
    ImgSetColorTableEntry(single.get(), 0, 9, 9, 9);
    DithererPtr alone(ImgCreateDitherer(3, single.get(), 1));
    EXPECT_EQ(alone->data[0], 0);
}

TEST(ImgDitherer, DiffusionRowIsZeroed)
{
    ErrorsPtr row(ImgAllocDiffusionRow(100));
    ASSERT_TRUE(row);
    ASSERT_GE(ImgMemSize(row.get()), 624u);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(row.get());
    for (int i = 0; i < 624; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(ImgAllocDiffusionRow(-1), nullptr);
}

TEST(ImgOrdered, FlatGreyToBitsGivesTheMatrixPattern)
{
    // Grey 128 with the Bayer matrix (step 4): set where the threshold is below 32.
    DithererPtr bayer(ImgCreateDitherer(6, nullptr, 0));
    ImgImagePtr grey = greyImage(16, 8, {128});
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 16, 8, 0, 0));
    ASSERT_TRUE(runKernel(ImgOrderedGreyToMono, bayer.get(), bits.get(), grey.get()));
    const BYTE rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    for (LONG y = 0; y < 8; ++y) {
        const BYTE* p = ImgPixelAddress(bits.get(), 0, y);
        EXPECT_EQ(p[0], rows[y]) << y;
        EXPECT_EQ(p[1], rows[y]) << y;
    }
    // Grey 16 with the clustered 4 x 4 screen (step 16): only the zero thresholds.
    DithererPtr cluster(ImgCreateDitherer(4, nullptr, 0));
    grey = greyImage(8, 8, {16});
    ASSERT_TRUE(runKernel(ImgOrderedGreyToMono, cluster.get(), bits.get(), grey.get()));
    const BYTE clusterRows[8] = {0, 0, 0x22, 0, 0, 0, 0x88, 0};
    for (LONG y = 0; y < 8; ++y)
        EXPECT_EQ(ImgPixelAddress(bits.get(), 0, y)[0], clusterRows[y]) << y;
    // Phases move the pattern: phase y 1 starts on the matrix's second row.
    grey = greyImage(8, 1, {128});
    ASSERT_TRUE(runKernel(ImgOrderedGreyToMono, bayer.get(), bits.get(), grey.get(), 0, 0, 1));
    EXPECT_EQ(bits->pixels[0], 0x55);
}

TEST(ImgOrdered, ColourLuminanceThresholds)
{
    // Luminance 40 sets exactly the pixels of threshold 0; white sets all, black none.
    DithererPtr bayer(ImgCreateDitherer(6, nullptr, 0));
    struct Case {
        BYTE value;
        int setCount;
    };
    const Case cases[] = {{4, 4}, {0, 0}, {255, 256}};
    for (const Case& c : cases) {
        ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 16, 16, 0, 0));
        ImgFill(rgb.get(), c.value);
        ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 16, 16, 0, 0));
        ASSERT_TRUE(runKernel(ImgOrderedRgbToMono, bayer.get(), bits.get(), rgb.get()));
        int set = 0;
        for (LONG y = 0; y < 16; ++y)
            for (LONG x = 0; x < 16; ++x)
                set += ImgReadIndex(bits.get(), x, y);
        EXPECT_EQ(set, c.setCount) << int(c.value);
        if (c.value == 4) {
            EXPECT_TRUE(ImgReadIndex(bits.get(), 8, 8));
        }
    }
}

TEST(ImgOrdered, BitRunInsideOneByteKeepsTheOtherBits)
{
    DithererPtr bayer(ImgCreateDitherer(6, nullptr, 0));
    ImgImagePtr grey = greyImage(2, 1, {255});
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    bits->pixels[0] = 0x81;
    ASSERT_TRUE(runKernel(ImgOrderedGreyToMono, bayer.get(), bits.get(), grey.get(), 3));
    EXPECT_EQ(bits->pixels[0], 0x81 | 0x18);
    grey = greyImage(2, 1, {0});
    bits->pixels[0] = 0xFF;
    ASSERT_TRUE(runKernel(ImgOrderedGreyToMono, bayer.get(), bits.get(), grey.get(), 3));
    EXPECT_EQ(bits->pixels[0], 0xE7);
}

TEST(ImgOrdered, VgaColours)
{
    DithererPtr bayer(ImgCreateDitherer(6, nullptr, 1));
    struct Case {
        BYTE blue, green, red;
        int sevens, zeros, nines;
    };
    const Case cases[] = {
        {0, 0, 255, 0, 0, 64},
        {128, 128, 128, 64, 0, 0},
        {64, 64, 64, 32, 32, 0},
    };
    for (const Case& c : cases) {
        ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 8, 8, 0, 0));
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x) {
                BYTE bgr[3] = {c.blue, c.green, c.red};
                ImgWriteBgr(rgb.get(), x, y, bgr);
            }
        ImgImagePtr out(ImgCreate(IMG_TYPE_GREY, 8, 8, 0, 0));
        ASSERT_TRUE(runKernel(ImgOrderedRgbToVga8, bayer.get(), out.get(), rgb.get()));
        int counts[16] = {};
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x)
                ++counts[ImgPixelAddress(out.get(), x, y)[0] & 15];
        EXPECT_EQ(counts[7], c.sevens) << int(c.red);
        EXPECT_EQ(counts[0], c.zeros) << int(c.red);
        EXPECT_EQ(counts[9], c.nines) << int(c.red);
    }
    // 4-bit output from an odd pixel: the low nibble of the first byte only.
    ImgImagePtr grey = greyImage(1, 1, {255});
    ImgImagePtr pal16(ImgCreate(IMG_TYPE_PAL16, 4, 1, 0, 0));
    pal16->pixels[0] = 0x30;
    ASSERT_TRUE(runKernel(ImgOrderedGreyToVga4, bayer.get(), pal16.get(), grey.get(), 1));
    EXPECT_EQ(pal16->pixels[0], 0x3F);
}

TEST(ImgOrdered, OtherPaletteKeepsExactEntriesAndMovesToNeighbours)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(table.get(), 0, 0, 0, 0);
    ImgSetColorTableEntry(table.get(), 1, 100, 100, 100);
    ImgSetColorTableEntry(table.get(), 2, 255, 255, 255);
    DithererPtr ditherer(ImgCreateDitherer(3, table.get(), 1));
    ImgImage* out = ImgCreatePaletted(table.get(), 8, 8, 8, 1, 0, 0);
    ImgImagePtr owner(out);
    // Exact entries stay whatever the threshold.
    ImgImagePtr exact = greyImage(8, 8, {100});
    ASSERT_TRUE(runKernel(ImgOrderedGreyToPalette, ditherer.get(), out, exact.get()));
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
            ASSERT_EQ(ImgReadIndex(out, x, y), 1);
    // Grey 60 is nearest to entry 1 (distance 3 x 40²); it moves to the neighbour where the
    // threshold times the coverage is below 63 x that distance.
    LONG coverage = ImgTableCoverage(table.get());
    EXPECT_GT(coverage, 0);
    ImgImagePtr between = greyImage(8, 8, {60});
    ASSERT_TRUE(runKernel(ImgOrderedGreyToPalette, ditherer.get(), out, between.get()));
    int moved = 0;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            bool expectMoved = 63 * 4800 > ImgBayerAt(y, x) * coverage;
            EXPECT_EQ(ImgReadIndex(out, x, y), expectMoved ? ditherer->data[1] : 1) << x << "," << y;
            moved += expectMoved;
        }
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 64);
}

TEST(ImgDiffuse, GreyRampToBitsExactRows)
{
    ImgImagePtr ramp = greyImage(8, 3, {0, 32, 64, 96, 128, 160, 192, 224});
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 3, 0, 0));
    ASSERT_TRUE(runKernel(ImgDiffuseGreyToMono, nullptr, bits.get(), ramp.get()));
    EXPECT_EQ(rowBits(bits.get(), 0), (std::vector<BYTE>{0, 0, 0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(rowBits(bits.get(), 1), (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(rowBits(bits.get(), 2), (std::vector<BYTE>{0, 0, 1, 0, 1, 1, 0, 1}));
    // Grey 128 alternates from a set bit.
    ImgImagePtr flat = greyImage(6, 1, {128});
    ImgImagePtr six(ImgCreate(IMG_TYPE_BIT, 6, 1, 0, 0));
    ASSERT_TRUE(runKernel(ImgDiffuseGreyToMono, nullptr, six.get(), flat.get()));
    EXPECT_EQ(rowBits(six.get(), 0), (std::vector<BYTE>{1, 0, 1, 0, 1, 0}));
}

TEST(ImgDiffuse, PrimingCorrectsALonePixel)
{
    ImgImagePtr seven = greyImage(1, 1, {7});
    ImgImagePtr out(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
    ASSERT_TRUE(runKernel(ImgDiffuseGreyTo32Level, nullptr, out.get(), seven.get()));
    EXPECT_EQ(out->pixels[0], 8);
    // Without priming the lone pixel 128 quantises unchanged (set).
    ImgImagePtr bit(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
    ImgImagePtr mid = greyImage(1, 1, {128});
    ASSERT_TRUE(runKernel(ImgDiffuseGreyToMono, nullptr, bit.get(), mid.get()));
    EXPECT_EQ(ImgReadIndex(bit.get(), 0, 0), 1);
}

TEST(ImgDiffuse, StandardTables)
{
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    DithererPtr ditherer(ImgCreateDitherer(2, cube.get(), 1));
    struct Case {
        BYTE grey;
        BYTE expected;
    };
    const Case cases[] = {{0, 0}, {13, 217}, {255, 215}};
    for (const Case& c : cases) {
        ImgImagePtr grey = greyImage(4, 2, {c.grey});
        ImgImage* out = ImgCreatePaletted(cube.get(), 4, 2, 8, 1, 0, 0);
        ImgImagePtr owner(out);
        ASSERT_TRUE(runKernel(ImgDiffuseGreyToCube, ditherer.get(), out, grey.get()));
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(ImgReadIndex(out, x, 1), c.expected) << int(c.grey);
    }
    EXPECT_EQ(ImgQuantizeVga16(200, 100, 50), 9);
    EXPECT_EQ(ImgQuantizeVga16(100, 100, 100), 7);
    EXPECT_EQ(ImgQuantizeVga16(80, 80, 80), 0);
}

TEST(ImgDiffuse, OtherPaletteRunsSerpentine)
{
    // Grey entries 0, 128, 255; odd rows run right to left (worked out from the weights).
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(table.get(), 0, 0, 0, 0);
    ImgSetColorTableEntry(table.get(), 1, 128, 128, 128);
    ImgSetColorTableEntry(table.get(), 2, 255, 255, 255);
    DithererPtr ditherer(ImgCreateDitherer(2, table.get(), 1));
    ImgImagePtr ramp = greyImage(5, 3, {40, 80, 120, 160, 200});
    ImgImage* out = ImgCreatePaletted(table.get(), 5, 3, 8, 1, 0, 0);
    ImgImagePtr owner(out);
    ASSERT_TRUE(runKernel(ImgDiffuseGreyToPalette, ditherer.get(), out, ramp.get()));
    EXPECT_EQ(rowBits(out, 0), (std::vector<BYTE>{0, 1, 1, 1, 2}));
    EXPECT_EQ(rowBits(out, 1), (std::vector<BYTE>{0, 1, 1, 1, 1}));
    EXPECT_EQ(rowBits(out, 2), (std::vector<BYTE>{0, 1, 1, 1, 2}));
}

// Error diffusion towards an arbitrary table against a plain rendering of the same arithmetic
// with a full search for each pixel: tables far from the colours (the nearest entry beyond what
// 16-bit sums hold), crowded ones with repeated entries, a general spread, entries packed into a
// narrow range, and a grid of entries dithered from colours around it, whose cells hold up to
// eight, nine to sixteen and more candidates that no other one beats everywhere. Rows of
// 23 pixels take the colour pixels four at a time and the rest one by one, rows of 6 one step
// of four; rows of 5 are formed pixel by pixel.
TEST(ImgDiffuse, OtherPaletteMatchesAPlainSearch)
{
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return BYTE(seed >> 16);
    };
    std::vector<std::vector<BYTE>> tables = {{0, 0, 0, 255, 0, 0, 20, 20, 20}, {}, {}, {}, {}};
    for (int i = 0; i < 96; ++i) // crowded: 3 bits of spread around one colour, many repeats
        for (int c = 0; c < 3; ++c)
            tables[1].push_back(BYTE(120 + (next() & 7)));
    for (int i = 0; i < 256 * 3; ++i)
        tables[2].push_back(next());
    for (int i = 0; i < 200 * 3; ++i)
        tables[3].push_back(BYTE(96 + (next() & 63)));
    // 6 x 6 x 6 entries from 100, 3 apart in blue, 4 in green and 8 in red.
    const int spacing[3] = {3, 4, 8}, stride[3] = {1, 6, 36}, around[3] = {24, 28, 52};
    for (int i = 0; i < 216; ++i)
        for (int c = 0; c < 3; ++c)
            tables[4].push_back(BYTE(100 + spacing[c] * (i / stride[c] % 6)));
    for (LONG width : {23, 6, 5})
        for (size_t t = 0; t < tables.size(); ++t) {
            const std::vector<BYTE>& entries = tables[t];
            const bool grid = t == 4;
            const LONG height = 9;
            ImgImagePtr source(ImgCreate(IMG_TYPE_RGB, width, height, 0, 0));
            for (LONG y = 0; y < height; ++y)
                for (LONG x = 0; x < 3 * width; ++x)
                    ImgPixelAddress(source.get(), 0, y)[x] = grid ? BYTE(96 + next() % around[x % 3]) : next();
            const LONG count = LONG(entries.size() / 3);
            ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, count));
            std::copy(entries.begin(), entries.end(), ImgTableEntries(table.get()));
            DithererPtr ditherer(ImgCreateDitherer(2, table.get(), 1));
            ImgImagePtr out(ImgCreatePaletted(table.get(), width, height, 8, 1, 0, 0));
            ASSERT_TRUE(runKernel(ImgDiffuseRgbToPalette, ditherer.get(), out.get(), source.get()));

            // Errors of the row above by column, with a zero column on each side.
            std::vector<std::array<int, 3>> above(size_t(width + 2), {0, 0, 0}), below = above;
            for (LONG y = 0; y < height; ++y) {
                std::array<int, 3> left = {0, 0, 0};
                for (LONG n = 0; n < width; ++n) {
                    const bool reverse = (y & 1) != 0;
                    const LONG x = reverse ? width - 1 - n : n;
                    const BYTE* p = ImgPixelAddress(source.get(), x, y);
                    const auto& e = above;
                    int v[3];
                    for (int c = 0; c < 3; ++c) {
                        int fromAbove = reverse
                                            ? e[size_t(x + 2)][c] + 5 * e[size_t(x + 1)][c] + 3 * e[size_t(x)][c]
                                            : e[size_t(x)][c] + 5 * e[size_t(x + 1)][c] + 3 * e[size_t(x + 2)][c];
                        v[c] = std::clamp((16 * p[c] + 7 * left[c] + fromAbove) / 16, 0, 255);
                    }
                    LONG best = 0, bestDistance = INT32_MAX;
                    for (LONG i = 0; i < count; ++i) {
                        LONG d = 0;
                        for (int c = 0; c < 3; ++c)
                            d += (v[c] - entries[size_t(3 * i + c)]) * (v[c] - entries[size_t(3 * i + c)]);
                        if (d < bestDistance)
                            best = i, bestDistance = d;
                    }
                    ASSERT_EQ(*ImgPixelAddress(out.get(), x, y), best)
                        << count << " entries, width " << width << ", at " << x << "," << y;
                    for (int c = 0; c < 3; ++c)
                        left[c] = v[c] - entries[size_t(3 * best + c)];
                    below[size_t(x + 1)] = left;
                }
                above = below;
            }
        }
}

// Sixteen entries inside one cell of the look-up are all its candidates, searched as two
// blocks of eight: a tie between entry 5 (first block) and entry 10 (second block, a lower
// lane) goes to entry 5, and a colour nearest an entry of the second block finds it. A lone
// first pixel meets no diffused error, so its output is its own nearest entry.
TEST(ImgDiffuse, CellOfTwoBlocksKeepsTheLowestIndexOnATie)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 16));
    for (UINT i = 0; i < 16; ++i)
        ImgSetColorTableEntry(table.get(), i, BYTE(64 + (i & 7)), BYTE(64 + (i >> 3) * 7), BYTE(71 - (i & 7)));
    ImgSetColorTableEntry(table.get(), 5, 67, 66, 66);
    ImgSetColorTableEntry(table.get(), 10, 65, 66, 66);
    ImgSetColorTableEntry(table.get(), 13, 70, 64, 70);
    DithererPtr ditherer(ImgCreateDitherer(2, table.get(), 1));
    struct Case {
        BYTE red, green, blue;
        BYTE index;
    };
    for (const Case& c : {Case{66, 66, 66, 5}, Case{70, 64, 70, 13}, Case{70, 65, 69, 13}}) {
        ImgImagePtr pixel(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
        pixel->pixels[0] = c.blue;
        pixel->pixels[1] = c.green;
        pixel->pixels[2] = c.red;
        ImgImagePtr out(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0));
        ASSERT_TRUE(runKernel(ImgDiffuseRgbToPalette, ditherer.get(), out.get(), pixel.get()));
        EXPECT_EQ(out->pixels[0], c.index) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    }
}

TEST(ImgDither, ProgressStopsTheKernel)
{
    ContextPtr context(ImgCreatePaintContext());
    context->progressProc = [](LONG, LONG, LPARAM) { return FALSE; };
    DithererPtr bayer(ImgCreateDitherer(6, nullptr, 0));
    ImgImagePtr grey = greyImage(4, 4, {255});
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 4, 4, 0, 0));
    EXPECT_FALSE(ImgOrderedGreyToMono(context.get(), bayer.get(), nullptr, 4, 4, bits->pixels, bits->rowBytes, nullptr,
                                      0, grey->pixels, grey->rowBytes, nullptr, 0, 0));
}

// A flat grey image converted into 1-bit with each dither mode of the context.
TEST(ImgConvertDither, GreyIntoBitsByMode)
{
    struct Case {
        DWORD mode;
        BYTE row0, row1;
    };
    const Case cases[] = {
        {0, 0xFF, 0xFF}, // no ditherer: the paste driver's threshold
        {1, 0xFF, 0xFF},
        {2, 0xAA, 0x55}, // diffusion alternates, the second row shifted by its errors
        {3, 0xAA, 0x55}, // Bayer (made as mode 6)
        {4, 0x44, 0x77}, // clustered 4 x 4: thresholds below 8
        {5, 0x00, 0x3C}, // clustered 8 x 8: thresholds below 32
        {6, 0xAA, 0x55},
    };
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgSetDitherMode(context.get(), c.mode);
        ImgImagePtr grey = greyImage(8, 2, {128});
        ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 2, 0, 0));
        ASSERT_TRUE(ImgCopyConvert(context.get(), bits.get(), 0, 0, grey.get(), 0, 0, 8, 2)) << c.mode;
        EXPECT_EQ(ImgPixelAddress(bits.get(), 0, 0)[0], c.row0) << c.mode;
        EXPECT_EQ(ImgPixelAddress(bits.get(), 0, 1)[0], c.row1) << c.mode;
    }
}

TEST(ImgConvertDither, PalettedIntoBits)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GREY_RAMP, 0));
    ImgImage* source = ImgCreatePaletted(table.get(), 8, 1, 8, 1, 0, 0);
    ImgImagePtr owner(source);
    ImgFill(source, 128);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    ContextPtr context(ImgCreatePaintContext());
    ImgSetDitherMode(context.get(), 2);
    ASSERT_TRUE(ImgCopyConvert(context.get(), bits.get(), 0, 0, source, 0, 0, 8, 1));
    EXPECT_EQ(bits->pixels[0], 0xAA);
    // Mode 0 has no ditherer and no remapping for paletted sources.
    ImgSetDitherMode(context.get(), 0);
    EXPECT_FALSE(ImgCopyConvert(context.get(), bits.get(), 0, 0, source, 0, 0, 8, 1));
    // 4-bit sources convert in mode 1 only.
    ImgImagePtr pal16(ImgCreate(IMG_TYPE_PAL16, 8, 1, 0, 0));
    ImgSetDitherMode(context.get(), 3);
    EXPECT_FALSE(ImgCopyConvert(context.get(), bits.get(), 0, 0, pal16.get(), 0, 0, 8, 1));
    ImgSetDitherMode(context.get(), 1);
    EXPECT_TRUE(ImgCopyConvert(context.get(), bits.get(), 0, 0, pal16.get(), 0, 0, 8, 1));
}

// RGB into the 236 colours by mode: entries counted over an 8 x 8 block.
TEST(ImgConvertDither, RgbIntoTheStandardColours)
{
    struct Case {
        DWORD mode;
        BYTE value;
        int entry, count;
    };
    const Case cases[] = {
        {1, 13, 217, 64}, // nearest: the grey ramp
        {2, 255, 215, 64}, // diffusion: white starts and stays without error
        {3, 13, 43, 17},  // ordered cube: one level up where 51 x threshold < 63 x 13
        {4, 13, 217, 64}, // no kernel: the paste driver's nearest colour
        {6, 128, 7, 64},  // VGA indices, one a byte
    };
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgSetDitherMode(context.get(), c.mode);
        ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 8, 8, 0, 0));
        ImgFill(rgb.get(), c.value);
        ImgImagePtr pal(ImgCreate(IMG_TYPE_PAL236, 8, 8, 0, 0));
        ASSERT_TRUE(ImgCopyConvert(context.get(), pal.get(), 0, 0, rgb.get(), 0, 0, 8, 8)) << c.mode;
        int count = 0;
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x)
                count += ImgReadIndex(pal.get(), x, y) == c.entry;
        EXPECT_EQ(count, c.count) << c.mode;
    }
}

TEST(ImgConvertDither, PalettedBetweenTables)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr pal236(ImgCreate(IMG_TYPE_PAL236, 4, 1, 0, 0));
    ImgImagePtr pal16(ImgCreate(IMG_TYPE_PAL16, 4, 1, 0, 0));
    ImgFill(pal236.get(), 215);
    // Mode 4 has no kernel between different tables.
    ImgSetDitherMode(context.get(), 4);
    EXPECT_FALSE(ImgCopyConvert(context.get(), pal16.get(), 0, 0, pal236.get(), 0, 0, 4, 1));
    // Mode 2 into the 16 colours: white is entry 15.
    ImgSetDitherMode(context.get(), 2);
    ASSERT_TRUE(ImgCopyConvert(context.get(), pal16.get(), 0, 0, pal236.get(), 0, 0, 4, 1));
    EXPECT_EQ(pal16->pixels[0], 0xFF);
    EXPECT_EQ(pal16->pixels[1], 0xFF);
    // The same table maps index for index whatever the mode.
    ImgImage* copy = ImgCreatePaletted(pal236->colorTable, 4, 1, 8, 1, 0, 0);
    ImgImagePtr owner(copy);
    ImgSetDitherMode(context.get(), 5);
    for (LONG x = 0; x < 4; ++x)
        ImgWriteIndex(pal236.get(), x, 0, BYTE(100 + x));
    ASSERT_TRUE(ImgCopyConvert(context.get(), copy, 0, 0, pal236.get(), 0, 0, 4, 1));
    for (LONG x = 0; x < 4; ++x)
        EXPECT_EQ(ImgReadIndex(copy, x, 0), 100 + x);
}

TEST(ImgConvertDither, RgbIntoSixteenColoursByDiffusion)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetDitherMode(context.get(), 2);
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
    const BYTE bgr[3] = {50, 100, 200};
    ImgWriteBgr(rgb.get(), 0, 0, bgr);
    ImgImagePtr pal16(ImgCreate(IMG_TYPE_PAL16, 2, 1, 0, 0));
    pal16->pixels[0] = 0x00;
    ASSERT_TRUE(ImgCopyConvert(context.get(), pal16.get(), 1, 0, rgb.get(), 0, 0, 1, 1));
    EXPECT_EQ(pal16->pixels[0], 0x09);
}

} // namespace
