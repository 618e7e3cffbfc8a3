// Device reduction kernels of the filters' image drawing: bands of small hand-checked inputs
// reduced to 236-colour, 16-colour and 1-bit devices.
#include "filters/fltreduce.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgmemory.h"
#include "imaging/imgordered.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

struct TableDeleter {
    void operator()(ImgColorTable* t) const { ImgDestroyColorTable(t); }
};
struct DithererDeleter {
    void operator()(ImgDitherer* d) const { ImgDestroyDitherer(d); }
};
using Table = std::unique_ptr<ImgColorTable, TableDeleter>;
using Ditherer = std::unique_ptr<ImgDitherer, DithererDeleter>;

// A band of width x height pixels of bytesPerPixel source bytes each, one output byte a pixel
// (8-bit) or packed nibbles (4-bit), with error slots of the given count.
struct Band {
    LONG width;
    LONG height;
    Bytes source;
    Bytes output;
    std::vector<SHORT> errors;
    LONG outputStride;
    LONG sourceStride;

    Band(LONG w, LONG h, int bytesPerPixel, int outputBits, size_t slots, BYTE fill = 0)
        : width(w), height(h), source(static_cast<size_t>(w * h * bytesPerPixel)),
          output(static_cast<size_t>(((w * outputBits + 7) / 8) * h), fill), errors(slots, 0),
          outputStride((w * outputBits + 7) / 8), sourceStride(w * bytesPerPixel)
    {
    }

    BOOL run(ImgDitherKernel kernel, const ImgDitherer* ditherer, ImgColorTable* device,
             const ImgColorTable* sourceTable = nullptr, LONG phaseX = 0, LONG phaseY = 0)
    {
        return kernel(nullptr, ditherer, errors.data(), width, height, output.data(), outputStride, device, 0,
                      source.data(), sourceStride, sourceTable, phaseX, phaseY);
    }
    // Pixel i of a row of 4-bit output.
    BYTE nibble(LONG row, LONG i) const
    {
        BYTE b = output[static_cast<size_t>(row * outputStride + i / 2)];
        return (i & 1) == 0 ? b >> 4 : b & 0x0F;
    }
};

Table table236()
{
    return Table(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
}

Table table16()
{
    return Table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16));
}

// A grey band for the RGB kernels: every pixel (v, v, v).
void fillRgb(Band& band, BYTE red, BYTE green, BYTE blue)
{
    for (size_t i = 0; i < band.source.size(); i += 3) {
        band.source[i] = blue;
        band.source[i + 1] = green;
        band.source[i + 2] = red;
    }
}

TEST(FltNearestVgaColorTest, CandidatesByDistance)
{
    struct Case {
        int red, green, blue;
        LONG index;
    } cases[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 15},
        {128, 128, 128, 7},
        {192, 192, 192, 8},     // grey 192 nearer than bright white
        {100, 0, 0, 1},         // dark red
        {255, 0, 0, 9},         // bright red
        {160, 0, 0, 1},         // 32 from dark red, 95 from bright red
        {300, -20, 0, 9},       // corrected values beyond the byte range
        {-50, -50, -50, 0},
        {64, 64, 64, 7},        // 64 already takes the dark 128
    };
    for (const Case& c : cases)
        EXPECT_EQ(FltNearestVgaColor(c.red, c.green, c.blue), c.index) << c.red << "," << c.green << "," << c.blue;
}

TEST(FltOrderedCubeTest, GreysTakeTheRampAtEveryPosition)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_BAYER, device.get(), IMG_DITHER_TO_TABLE));
    ASSERT_NE(ditherer, nullptr);
    struct Case {
        BYTE grey;
        BYTE index;
    } cases[] = {{0, 0}, {255, 215}, {13, 217}, {247, 235}};
    for (const Case& c : cases) {
        Band rgb(8, 8, 3, 8, 0);
        fillRgb(rgb, c.grey, c.grey, c.grey);
        ASSERT_TRUE(rgb.run(FltOrderedRgbToCube, ditherer.get(), device.get()));
        EXPECT_EQ(rgb.output, Bytes(64, c.index)) << int(c.grey);
        Band grey(8, 8, 1, 8, 0);
        std::fill(grey.source.begin(), grey.source.end(), c.grey);
        ASSERT_TRUE(grey.run(FltOrderedGreyToCube, nullptr, device.get()));
        EXPECT_EQ(grey.output, Bytes(64, c.index)) << int(c.grey);
    }
}

TEST(FltOrderedCubeTest, GreyTwelveRisesWhereTheMatrixIsLowCountingUpFromTheLastRow)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_BAYER, device.get(), IMG_DITHER_TO_TABLE));
    Band band(8, 8, 3, 8, 0);
    fillRgb(band, 12, 12, 12);
    ASSERT_TRUE(band.run(FltOrderedRgbToCube, ditherer.get(), device.get()));
    int low = 0;
    for (LONG row = 0; row < 8; ++row)
        for (LONG column = 0; column < 8; ++column) {
            // Row 0 of the band is matrix row 7 with no phase.
            BYTE bayer = ImgBayerAt(7 - row, column);
            BYTE index = band.output[static_cast<size_t>(row * 8 + column)];
            EXPECT_EQ(index, bayer <= 58 ? 217 : 216) << "row " << row << " column " << column;
            low += index == 216;
        }
    EXPECT_EQ(low, 5);
}

TEST(FltOrderedCubeTest, ColoursTakeTheSixLevelTable)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_BAYER, device.get(), IMG_DITHER_TO_TABLE));
    Band band(8, 8, 3, 8, 0);
    fillRgb(band, 255, 0, 102); // exact cube levels 5, 0, 2
    ASSERT_TRUE(band.run(FltOrderedRgbToCube, ditherer.get(), device.get()));
    EXPECT_EQ(band.output, Bytes(64, 5 * 36 + 0 * 6 + 2));
    EXPECT_FALSE(band.run(FltOrderedRgbToCube, nullptr, device.get()));
}

TEST(FltOrderedVga4Test, GreysAndTheOddNibble)
{
    struct Case {
        BYTE grey;
        BYTE index;
    } cases[] = {{128, 7}, {129, 7}, {255, 15}, {0, 0}};
    for (const Case& c : cases) {
        // Width 3: the low nibble of each row's second byte is not the band's.
        Band band(3, 8, 1, 4, 0, 0x0A);
        std::fill(band.source.begin(), band.source.end(), c.grey);
        ASSERT_TRUE(band.run(FltOrderedGreyToVga4, nullptr, nullptr));
        for (LONG row = 0; row < 8; ++row) {
            for (LONG i = 0; i < 3; ++i)
                EXPECT_EQ(band.nibble(row, i), c.index) << int(c.grey) << " row " << row;
            EXPECT_EQ(band.nibble(row, 3), 0x0A) << "row " << row;
        }
    }
}

TEST(FltOrderedVga4Test, MatrixColumnCountsUpFromTheLastRow)
{
    // A grey whose result differs between matrix values: the filters' kernel on a band of
    // height h at phase y gives the engine's kernel at phase y + h - 1.
    Band ours(8, 3, 3, 4, 0);
    fillRgb(ours, 90, 90, 90);
    Band engine = ours;
    ASSERT_TRUE(ours.run(FltOrderedRgbToVga4, nullptr, nullptr, nullptr, 0, 1));
    ASSERT_TRUE(engine.run(ImgOrderedRgbToVga4, nullptr, nullptr, nullptr, 0, 1 + 3 - 1));
    EXPECT_EQ(ours.output, engine.output);
    Band unshifted = engine;
    ASSERT_TRUE(unshifted.run(ImgOrderedRgbToVga4, nullptr, nullptr, nullptr, 0, 1));
    EXPECT_NE(unshifted.output, ours.output);
}

TEST(FltDiffuseVga4Test, LightGreyIsEntryEightWithoutError)
{
    Table device = table16();
    Band band(2, 1, 3, 4, 3 * FltVgaErrorPitch(2));
    fillRgb(band, 192, 192, 192);
    ASSERT_TRUE(band.run(FltDiffuseRgbToVga4, nullptr, device.get()));
    EXPECT_EQ(band.output[0], 0x88);
    for (SHORT slot : band.errors)
        EXPECT_EQ(slot, 0);
}

// One column, grey 50 above 60: where the error of the row done first goes decides which of
// the two becomes dark grey (7) and which black.
TEST(FltDiffuseVga4Test, GreyAndPalettedRowsRunBottomUp)
{
    Table device = table16();
    Table sourceTable(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    BYTE* entries = ImgTableEntries(sourceTable.get());
    std::fill(entries, entries + 3, BYTE{50});
    std::fill(entries + 3, entries + 6, BYTE{60});
    struct Case {
        const char* name;
        ImgDitherKernel kernel;
        int bytesPerPixel;
        Bytes source;
        BYTE top, bottom;
    } cases[] = {
        {"rgb", FltDiffuseRgbToVga4, 3, {50, 50, 50, 60, 60, 60}, 0, 7},
        {"grey", FltDiffuseGreyToVga4, 1, {50, 60}, 7, 0},
        {"paletted", FltDiffuseIndexedToVga4, 1, {0, 1}, 7, 0},
    };
    for (const Case& c : cases) {
        Band band(1, 2, c.bytesPerPixel, 4, 3 * FltVgaErrorPitch(1));
        band.source = c.source;
        ASSERT_TRUE(band.run(c.kernel, nullptr, device.get(), sourceTable.get())) << c.name;
        EXPECT_EQ(band.nibble(0, 0), c.top) << c.name;
        EXPECT_EQ(band.nibble(1, 0), c.bottom) << c.name;
    }
}

TEST(FltDiffuseCubeTest, FirstRowIgnoresSlotsLeftByTheBandBefore)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_DIFFUSION, device.get(), IMG_DITHER_TO_TABLE));
    ASSERT_NE(ditherer, nullptr);
    // Red 45 takes level 1 (51) with error -6; alone red 43 would too, but corrected
    // (16 x 43 + 7 x -6) / 16 = 40 takes level 0.
    for (SHORT garbage : {SHORT{0}, SHORT{1000}, SHORT{-1000}}) {
        Band band(2, 1, 3, 8, 3 * FltCubeErrorPitch(2));
        std::fill(band.errors.begin(), band.errors.end(), garbage);
        band.source = {0, 0, 45, 0, 0, 43};
        ASSERT_TRUE(band.run(FltDiffuseRgbToCube, ditherer.get(), device.get()));
        EXPECT_EQ(band.output, (Bytes{36, 0})) << garbage;
    }
}

TEST(FltDiffuseCubeTest, SecondRowReceivesTheFirstRowsErrors)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_DIFFUSION, device.get(), IMG_DITHER_TO_TABLE));
    // Red 45 above red 43: the -6 comes down with weight 5: (688 - 30) / 16 = 41, level 0.
    Band band(1, 2, 3, 8, 3 * FltCubeErrorPitch(1));
    band.source = {0, 0, 45, 0, 0, 43};
    ASSERT_TRUE(band.run(FltDiffuseRgbToCube, ditherer.get(), device.get()));
    EXPECT_EQ(band.output, (Bytes{36, 0}));
}

TEST(FltDiffuseCubeTest, GreyTakesTheNearestGreyEntry)
{
    Table device = table236();
    Ditherer ditherer(ImgCreateDitherer(IMG_DITHER_DIFFUSION, device.get(), IMG_DITHER_TO_TABLE));
    // Grey 7 is nearer 13 (entry 217) than 0, error -6; the next 7 is corrected to 4: black.
    Band band(2, 1, 1, 8, FltVgaErrorPitch(2));
    band.source = {7, 7};
    ASSERT_TRUE(band.run(FltDiffuseGreyToCube, ditherer.get(), device.get()));
    EXPECT_EQ(band.output, (Bytes{217, 0}));
    EXPECT_FALSE(band.run(FltDiffuseGreyToCube, ditherer.get(), nullptr));
}

} // namespace
