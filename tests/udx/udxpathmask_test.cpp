// Path masks, packed 1-bit bitmaps read as masks, rectangle mapping and the band iterator.
#include "foundation/dib.h"
#include "imaging/imgimage.h"
#include "platform/system/globalmem.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udxpathmask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

TEST(PathMask, APathIsRenderedAsSetBitsInsideIt)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // A triangle over an 8 x 4 mask of (0, 0)-(800, 400).
    const POINT points[4] = {{100, 50}, {700, 50}, {100, 350}, {100, 50}};
    const BYTE types[4] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    const WorldRect world = {0, 400, 800, 0};
    ImgImage* mask = UdxRenderPathMask(8, 4, 4, points, types, &world);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->type, IMG_TYPE_BIT);
    // The corners fall in pixels (1, 0), (6, 0) and (1, 3); the engine fills edge pixels too.
    EXPECT_EQ(UdxTestBitRows(mask), ".#......\n"
                                    ".###....\n"
                                    ".#####..\n"
                                    ".######.\n");
    EXPECT_EQ(UdxFreePathMask(mask), 1);
    EXPECT_EQ(UdxRenderPathMask(0, 4, 4, points, types, &world), nullptr);
}

TEST(PathMask, APackedBitmapOfTwoByteRowsComesOutUpsideDown)
{
    // 20 x 3 pixels: rows of 4 bytes (20 rounded up to 32 bits, 2-byte aligned), after the header
    // and a two-entry colour table.
    const size_t bitsAt = sizeof(BITMAPINFOHEADER) + 8;
    HGLOBAL block = GlobalAlloc(GHND, bitsAt + 12);
    ASSERT_NE(block, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 20;
    header->biHeight = 3;
    header->biPlanes = 1;
    header->biBitCount = 1;
    BYTE* bits = reinterpret_cast<BYTE*>(header) + bitsAt;
    const BYTE rows[3][4] = {{0xF0, 0x00, 0x00, 0}, {0x0F, 0x00, 0x00, 0}, {0x00, 0x00, 0xF0, 0}};
    std::memcpy(bits, rows, sizeof rows);
    GlobalUnlock(block);
    ImgImage* image = UdxDibToMaskImage(block);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 3);
    // Image row 0 (the bottom) is the bitmap's last row.
    EXPECT_EQ(UdxTestBitRows(image), "####................\n"
                                     "....####............\n"
                                     "................####\n");
    ImgDestroy(image);

    // A header claiming more rows than the block holds is refused.
    header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biHeight = 400;
    GlobalUnlock(block);
    EXPECT_EQ(UdxDibToMaskImage(block), nullptr);
    GlobalFree(block);
}

TEST(MapRect, EachSideKeepsItsScaledDistance)
{
    struct Case {
        const char* name;
        WorldRect a, b, c, expected;
    };
    const Case cases[] = {
        {"same space", {0, 99, 99, 0}, {10, 50, 20, 5}, {0, 99, 99, 0}, {10, 50, 20, 5}},
        {"twice as large", {0, 99, 99, 0}, {10, 50, 20, 5}, {0, 199, 199, 0}, {20, 101, 41, 10}},
        {"world to pixels", {0, 999, 999, 0}, {0, 999, 999, 0}, {0, 9, 9, 0}, {0, 9, 9, 0}},
        {"shrunk, truncated", {0, 9, 9, 0}, {3, 9, 9, 0}, {0, 3, 3, 0}, {1, 3, 3, 0}},
    };
    for (const Case& c : cases) {
        WorldRect out = {};
        UdxMapRect(&c.a, &c.b, &c.c, &out);
        EXPECT_EQ(out.left, c.expected.left) << c.name;
        EXPECT_EQ(out.top, c.expected.top) << c.name;
        EXPECT_EQ(out.right, c.expected.right) << c.name;
        EXPECT_EQ(out.bottom, c.expected.bottom) << c.name;
    }
}

TEST(Bands, AWideImageIsCutIntoOverlappingBandsOfBoundedSize)
{
    // 1000 x 200 pixels at 24 bits: rows of 3000 bytes, 85 rows a band, each 81 above the last.
    const WorldRect world = {0, 1999, 9999, 0};
    UdxBandIterator* bands = UdxBeginBands(1000, 200, 24, &world, &world);
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->bandHeight, 85);
    std::vector<WorldRect> pixels;
    std::vector<WorldRect> worlds;
    WorldRect band = {}, bandWorld = {};
    while (UdxNextBand(bands, &bandWorld, &band)) {
        pixels.push_back(band);
        worlds.push_back(bandWorld);
    }
    ASSERT_EQ(pixels.size(), 3u);
    EXPECT_EQ(pixels[0].bottom, 0);
    EXPECT_EQ(pixels[0].top, 84);
    EXPECT_EQ(pixels[1].bottom, 81);
    EXPECT_EQ(pixels[2].bottom, 162);
    EXPECT_EQ(pixels[2].top, 199);
    EXPECT_EQ(pixels[0].right, 999);
    // The last band's world top is the target's.
    EXPECT_EQ(worlds[2].top, 1999);
    EXPECT_EQ(worlds[0].bottom, 0);
    EXPECT_EQ(UdxEndBands(bands), 1);
    EXPECT_EQ(UdxEndBands(nullptr), 0);
}

TEST(Bands, AnAreaThatFitsIsOneBand)
{
    const WorldRect world = {0, 999, 999, 0};
    UdxBandIterator* bands = UdxBeginBands(100, 100, 24, &world, &world);
    ASSERT_NE(bands, nullptr);
    int count = 0;
    WorldRect pixels = {};
    while (UdxNextBand(bands, nullptr, &pixels))
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(pixels.top, 99);
    UdxEndBands(bands);
    EXPECT_EQ(UdxBeginBands(0, 100, 24, &world, &world), nullptr);
    EXPECT_EQ(UdxBeginBands(100, 100, 0, &world, &world), nullptr);
}

TEST(Bands, HugeAndEmptyRectanglesAreBoundedOrRefused)
{
    // A target far larger than the source still gives bands of at most 256000 bytes, and they end.
    const WorldRect source = {0, 99, 99, 0};
    const WorldRect huge = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    UdxBandIterator* bands = UdxBeginBands(100, 100, 32, &source, &huge);
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->bandHeight, UdxBandOverlap + 1);
    int count = 0;
    WorldRect pixels = {};
    while (count < 10 && UdxNextBand(bands, nullptr, &pixels))
        ++count;
    EXPECT_GT(count, 0);
    UdxEndBands(bands);
    // A target mapped upside down covers no row.
    const WorldRect upsideDown = {0, 0, 99, 99};
    EXPECT_EQ(UdxBeginBands(100, 100, 24, &source, &upsideDown), nullptr);
}
