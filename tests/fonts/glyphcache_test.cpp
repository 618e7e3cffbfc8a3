// The glyph bitmap rasteriser, its cache and the blit through the brush.

#include "tests/fonts/glyphs_fixture.h"

#include "platform/gdi/font.h"

#include <cstring>
#include <vector>

namespace fonttest {
namespace {

// The outs of one rasterisation, with a copy of the bits.
struct Raster {
    int result = 0;
    int width = -1;
    int height = -1;
    int left = 0;
    int top = 0;
    std::vector<BYTE> bits;
    int stride() const { return (width + 15) / 16 * 2; }
    bool inked(int row, int column) const
    {
        return !(bits[static_cast<size_t>(row) * stride() + column / 8] & (0x80 >> (column % 8)));
    }
};

class RasteriserTest : public GlyphTest {
protected:
    Raster rasterise(FontHandle handle, uint16_t code)
    {
        Raster raster;
        const BYTE* bits = nullptr;
        raster.result = FMRasteriseGlyph(slot(handle).sdc, &slot(handle), code, &raster.width,
                                         &raster.height, &raster.left, &raster.top, &bits);
        if (raster.result)
            raster.bits.assign(bits, bits + static_cast<size_t>(raster.stride()) * raster.height);
        return raster;
    }
};

TEST_F(RasteriserTest, CacheHitsMissesAndAFullCache)
{
    FontHandle handle = open(kSans, 0x40, 20);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(FMGlyphCacheCount(), 0);
    Raster first = rasterise(handle, 'A');
    ASSERT_EQ(first.result, 1);
    EXPECT_EQ(FMGlyphCacheCount(), 1);
    Raster again = rasterise(handle, 'B');
    EXPECT_EQ(FMGlyphCacheCount(), 2);
    again = rasterise(handle, 'A');
    EXPECT_EQ(FMGlyphCacheCount(), 2) << "a hit adds nothing";
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.top, first.top);
    EXPECT_EQ(again.bits, first.bits);

    // Other sizes are other keys; fill the cache to its 400 bitmaps.
    std::vector<FontHandle> sizes = {handle};
    for (int size = 21; FMGlyphCacheCount() < kFMGlyphCacheSize; ++size) {
        FontHandle each = open(kSans, 0x40, size);
        ASSERT_NE(each, 0);
        sizes.push_back(each);
        for (uint16_t code = 33; code < 127 && FMGlyphCacheCount() < kFMGlyphCacheSize; ++code)
            ASSERT_EQ(rasterise(each, code).result, 1);
    }
    // The 401st glyph is made but not kept, and made again the next time.
    FontHandle extra = open(kSerif, 0x40, 20);
    ASSERT_NE(extra, 0);
    Raster uncached = rasterise(extra, 'Q');
    ASSERT_EQ(uncached.result, 1);
    EXPECT_EQ(FMGlyphCacheCount(), kFMGlyphCacheSize);
    Raster remade = rasterise(extra, 'Q');
    EXPECT_EQ(remade.bits, uncached.bits);
    EXPECT_EQ(FMGlyphCacheCount(), kFMGlyphCacheSize);
    // Earlier entries still answer.
    EXPECT_EQ(rasterise(handle, 'A').bits, first.bits);
    for (FontHandle each : sizes)
        EXPECT_EQ(FMCloseFont(each), 1);
    EXPECT_EQ(FMCloseFont(extra), 1);
}

TEST_F(RasteriserTest, MatchesTheSystemsGlyphBitmap)
{
    // Sixteen world units a pixel, so that the glyph path is finer than the pixels.
    SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(m_sdc, 16, 16, nullptr);
    SdcSetViewportExt(m_sdc, 1, 1, nullptr);
    FontHandle handle = open(kSans, 0x40, 48 * 16);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(slot(handle).deviceSize, 48);
    for (uint16_t code : {uint16_t('O'), uint16_t('k'), uint16_t('&')}) {
        Raster raster = rasterise(handle, code);
        ASSERT_EQ(raster.result, 1);
        RECT box = {};
        MemHandle block = 0;
        void* bits = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(FMGetGlyphBitmap(handle, code, &box, &block, &bits, &bytes, nullptr), 1);
        int stride = (box.right - box.left + 15) / 16 * 2;
        auto systemInk = [&](LONG x, LONG y) {
            LONG column = x - box.left;
            LONG row = box.top - y;
            if (column < 0 || column >= box.right - box.left || row < 0 || row >= box.top - box.bottom)
                return false;
            return (static_cast<const BYTE*>(bits)[row * stride + column / 8] & (0x80 >> (column % 8))) != 0;
        };
        int ink = 0;
        int differ = 0;
        for (int row = 0; row < raster.height; ++row) {
            for (int column = 0; column < raster.width; ++column) {
                // Raster rows are named by their lower edge, the system's by their upper.
                LONG x = raster.left + column;
                LONG y = raster.top - row + 1;
                bool ours = raster.inked(row, column);
                ink += systemInk(x, y) ? 1 : 0;
                // The path comes from whole device units of the system's outline: a pixel
                // counts as different only when no neighbour of the system's agrees.
                bool agrees = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        agrees = agrees || systemInk(x + dx, y + dy) == ours;
                differ += agrees ? 0 : 1;
            }
        }
        EXPECT_GT(ink, 100) << static_cast<char>(code);
        EXPECT_LT(differ, ink / 50) << static_cast<char>(code);
        MemFree(block);
    }
    EXPECT_EQ(FMCloseFont(handle), 1);
    SdcResetMapping(m_sdc);
}

TEST_F(RasteriserTest, GlyphsBeyondTheLimitsAreRefused)
{
    // A W at 2500 pixels is wider than 2000 pixels.
    FontHandle handle = open(kSans, 0x40, 2500);
    ASSERT_NE(handle, 0);
    Raster raster = rasterise(handle, 'W');
    EXPECT_EQ(raster.result, 0);
    EXPECT_EQ(raster.width, -1) << "outs untouched";
    EXPECT_EQ(FMGlyphCacheCount(), 0);
    // A dot of the same font is small enough.
    EXPECT_EQ(rasterise(handle, '.').result, 1);
    EXPECT_EQ(FMGlyphCacheCount(), 1);
    // A blank has no path to rasterise.
    EXPECT_EQ(rasterise(handle, ' ').result, 0);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(RasteriserTest, ThinStemGetsOnePixelPerRow)
{
    // Sixteen world units a pixel, y up: a stem from x = 10 to 22 (0.625 to 1.375 pixels)
    // misses every pixel centre.
    SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(m_sdc, 16, 16, nullptr);
    SdcSetViewportExt(m_sdc, 1, -1, nullptr);
    FontHandle handle = open(kSans, 0x40, 1600);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(slot(handle).deviceSize, 100);

    const int32_t points[5][2] = {{10, 0}, {22, 0}, {22, 160}, {10, 160}, {10, 0}};
    const BYTE types[5] = {0x0A, 0x44, 0x44, 0x44, 0x4C};
    MemHandle stem = MemAlloc(1, 0, 9 * 5 + 12);
    auto* block = static_cast<BYTE*>(MemLock(stem, 0));
    ASSERT_NE(block, nullptr);
    uint16_t count = 5;
    std::memcpy(block, &count, 2);
    std::memcpy(block + 4, points, sizeof points);
    std::memcpy(block + 4 + 8 * 5, types, sizeof types);
    MemFreeHandle(&slot(handle).glyphCache['|']);
    slot(handle).glyphCache['|'] = stem;

    Raster raster = rasterise(handle, '|');
    ASSERT_EQ(raster.result, 1);
    ASSERT_EQ(raster.width, 2);
    ASSERT_EQ(raster.height, 12);
    EXPECT_EQ(raster.left, 0);
    EXPECT_EQ(raster.top, 11);
    for (int row = 0; row < raster.height; ++row) {
        bool stemRow = row >= 2; // sample lines 8 .. 152 fall in rows 11 - 0 .. 11 - 9
        EXPECT_FALSE(raster.inked(row, 0)) << row;
        EXPECT_EQ(raster.inked(row, 1), stemRow) << row;
    }
    EXPECT_EQ(FMCloseFont(handle), 1);
    SdcResetMapping(m_sdc);
}

TEST_F(RasteriserTest, BlitPaintsTheBrushOrItsInverseThroughTheInk)
{
    FontHandle handle = open(kSans, 0x40, 40);
    ASSERT_NE(handle, 0);
    Raster raster = rasterise(handle, 'H');
    ASSERT_EQ(raster.result, 1);
    const COLORREF blue = RGB(0, 0, 255);

    struct Case {
        int rop2;
        COLORREF painted;
    };
    const Case cases[] = {{R2_COPYPEN, RGB(255, 0, 0)}, {R2_NOTCOPYPEN, RGB(0, 255, 255)}};
    for (const Case& c : cases) {
        clear(blue);
        useBrush(RGB(255, 0, 0));
        int previous = SetROP2(m_sdc->hdc, c.rop2);
        ASSERT_EQ(FMBlitGlyphBitmap(m_sdc, 50, 100), 1);
        SetROP2(m_sdc->hdc, previous);
        int changed = 0;
        for (int row = 0; row < raster.height; ++row) {
            for (int column = 0; column < raster.width; ++column) {
                COLORREF got = pixel(50 + raster.left + column, 100 - raster.top + row);
                EXPECT_EQ(got, raster.inked(row, column) ? c.painted : blue) << row << "," << column;
                changed += got != blue ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 50);
        int outside = 0;
        ink(blue, &outside);
        EXPECT_EQ(outside, changed) << "nothing outside the bitmap";
    }
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(RasteriserTest, TheCacheLivesFromStartUpToStop)
{
    FontHandle handle = open(kSans, 0x40, 20);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(rasterise(handle, 'A').result, 1);
    EXPECT_EQ(FMCloseFont(handle), 1);
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(FMGlyphCacheCount(), 0);
    // Without the cache nothing is rasterised.
    int width = 0, height = 0, left = 0, top = 0;
    const BYTE* bits = nullptr;
    EXPECT_EQ(FMRasteriseGlyph(m_sdc, &fmState().slots[0], 'A', &width, &height, &left, &top, &bits), 0);
    ASSERT_EQ(start({FakeFace{"Liberation Sans", 0x30C0}}), 1);
    EXPECT_EQ(FMGlyphCacheCount(), 0);
}

} // namespace
} // namespace fonttest
