// The row and span painters against a pixel-by-pixel model written from the truth tables:
// every raster operation on every depth, with solid, hatched and patterned brushes, odd span
// ends (partial bytes below eight bits) and simple and complex clips.
#include "platform/gdi/blt.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 11;
const int kDepths[] = {1, 4, 8, 16, 24, 32};

// A memory DC over a bitmap of any depth (a DIB section below 32 bits, bottom-up for 8 and 24
// bits so negative strides are covered), filled with raw noise.
class Target {
public:
    Target(int bitCount, unsigned seed, int width = kWidth, int height = kHeight)
    {
        m_dc = CreateCompatibleDC(nullptr);
        if (bitCount == 1 || bitCount == 32) {
            m_bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bitCount), nullptr);
        } else {
            std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
            auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
            header->biSize = sizeof(BITMAPINFOHEADER);
            header->biWidth = width;
            header->biHeight = (bitCount == 8 || bitCount == 24) ? height : -height;
            header->biPlanes = 1;
            header->biBitCount = static_cast<WORD>(bitCount);
            auto* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
            for (int i = 0; i < 256; ++i)
                colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
            void* bits = nullptr;
            m_bitmap = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
        }
        m_old = SelectObject(m_dc, m_bitmap);
        m_surface = DcFromHandle(m_dc)->surface();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 214013u + 2531011u;
                m_surface->setPixel(x, y, ((seed >> 4) ^ (seed << 9)) & m_surface->pixelMask());
            }
    }
    ~Target()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC dc() const { return m_dc; }
    DeviceContext& context() const { return *DcFromHandle(m_dc); }
    Surface& surface() const { return *m_surface; }
    std::vector<uint32_t> pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < m_surface->height(); ++y)
            for (int x = 0; x < m_surface->width(); ++x)
                out.push_back(m_surface->getPixel(x, y));
        return out;
    }
    bool clipped(int x, int y) const
    {
        return x < 0 || y < 0 || x >= m_surface->width() || y >= m_surface->height() ||
               !context().effectiveClip().contains(x, y);
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    Surface* m_surface = nullptr;
};

// Clips: none, one rectangle, and a rectangle with a hole beside a second rectangle.
HRGN makeClip(int kind)
{
    if (kind == 0)
        return nullptr;
    HRGN clip = CreateRectRgn(2, 1, 29, 10);
    if (kind == 2) {
        HRGN hole = CreateRectRgn(9, 3, 17, 7);
        HRGN extra = CreateRectRgn(31, 0, 36, 5);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        CombineRgn(clip, clip, extra, RGN_OR);
        DeleteObject(hole);
        DeleteObject(extra);
    }
    return clip;
}

// A 32-bit DIB pattern brush of any size.
HBRUSH dibPatternBrush(int width, int height)
{
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 4 * static_cast<size_t>(width * height));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    auto* px = reinterpret_cast<uint32_t*>(dib.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < width * height; ++i)
        px[i] = 0x00102030u * static_cast<uint32_t>(i + 1) ^ 0x00A05000u;
    return CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
}

// Brushes: solid, hatched (drawn opaque or transparent), a monochrome 8x8 pattern, a 5x3
// colour pattern whose width is no power of two, and an 11x7 one, larger than the tiles a
// realised brush holds without the heap.
HBRUSH makeBrush(int kind)
{
    switch (kind) {
    case 0:
        return CreateSolidBrush(RGB(200, 30, 90));
    case 1:
    case 2:
        return CreateHatchBrush(HS_DIAGCROSS, RGB(10, 220, 40));
    case 3: {
        const WORD rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = CreatePatternBrush(bits);
        DeleteObject(bits);
        return brush;
    }
    case 4:
        return dibPatternBrush(5, 3);
    default:
        return dibPatternBrush(11, 7);
    }
}
constexpr int kBrushKinds = 6;

std::string where(int depth, int brush, int clip, int code)
{
    return "depth " + std::to_string(depth) + " brush " + std::to_string(brush) + " clip " +
           std::to_string(clip) + " code " + std::to_string(code);
}

// Runs `draw` on a fresh target and compares every pixel with `model(x, y, old)`, which gives
// the expected raw value or -1 when the pixel stays.
void expectPixels(Target& target, const std::function<void()>& draw,
                  const std::function<int64_t(int, int, uint32_t)>& model, const std::string& what)
{
    std::vector<uint32_t> before = target.pixels();
    draw();
    std::vector<uint32_t> after = target.pixels();
    int w = target.surface().width();
    int wrong = 0;
    for (size_t i = 0; i < after.size() && wrong < 3; ++i) {
        int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
        int64_t value = model(x, y, before[i]);
        uint32_t expected = value < 0 ? before[i] : static_cast<uint32_t>(value);
        if (after[i] != expected) {
            ++wrong;
            ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << std::hex << after[i]
                          << " instead of " << expected;
        }
    }
}

// Every code that reads no source, on every depth, brush and clip, over a rectangle whose ends
// fall inside bytes.
TEST(RasterSpans, PatBltMatchesTheTruthTableForEveryCodeWithoutSource)
{
    for (int depth : kDepths)
        for (int brushKind = 0; brushKind < kBrushKinds; ++brushKind)
            for (int clipKind = 0; clipKind < 3; ++clipKind)
                for (int code = 0; code < 256; ++code) {
                    if (Rop3UsesSource(static_cast<uint8_t>(code)))
                        continue;
                    Target target(depth, static_cast<unsigned>(code + 7 * brushKind));
                    HBRUSH brush = makeBrush(brushKind);
                    HGDIOBJ old = SelectObject(target.dc(), brush);
                    SetBkMode(target.dc(), brushKind == 2 ? TRANSPARENT : OPAQUE);
                    SetBrushOrgEx(target.dc(), 3, 2, nullptr);
                    HRGN clip = makeClip(clipKind);
                    SelectClipRgn(target.dc(), clip);
                    RealizedBrush pattern = DcRealizeSelectedBrush(target.context());
                    uint32_t mask = target.surface().pixelMask();
                    auto model = [&](int x, int y, uint32_t d) -> int64_t {
                        if (x < 3 || x >= 34 || y < 1 || y >= 10 || target.clipped(x, y))
                            return -1;
                        // Raster operations take every pixel of the pattern, hatch gaps too.
                        return Rop3Apply(static_cast<uint8_t>(code), pattern.at(x, y), 0, d) & mask;
                    };
                    expectPixels(target, [&] { PatBlt(target.dc(), 3, 1, 31, 9, static_cast<DWORD>(code) << 16); },
                                 model, "PatBlt " + where(depth, brushKind, clipKind, code));
                    SelectObject(target.dc(), old);
                    DeleteObject(brush);
                    if (clip)
                        DeleteObject(clip);
                }
}

// Solid fills of 32-bit rows are stored in aligned blocks with single pixels at the ends, and
// rows that follow each other without a gap as one run: every start and width across a block,
// the whole surface, and clips of one and of several rectangles.
TEST(RasterSpans, SolidFillsStoreExactlyTheirRectangleAtEveryAlignment)
{
    struct Surface32 {
        int width;
        int height;
    };
    const Surface32 sizes[] = {{37, 5}, {64, 4}, {3, 6}};
    for (const Surface32& size : sizes)
        for (int clipKind = 0; clipKind < 3; ++clipKind)
            for (int x = -1; x < 6; ++x)
                for (int width = 0; width <= size.width + 2; ++width) {
                    Target target(32, static_cast<unsigned>(x * 97 + width), size.width, size.height);
                    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
                    HGDIOBJ old = SelectObject(target.dc(), brush);
                    HRGN clip = makeClip(clipKind);
                    SelectClipRgn(target.dc(), clip);
                    const int top = size.height > 4 ? 1 : 0, bottom = size.height;
                    auto model = [&](int px, int py, uint32_t) -> int64_t {
                        if (px < x || px >= x + width || py < top || py >= bottom || target.clipped(px, py))
                            return -1;
                        return 0x0C2238; // RGB(12, 34, 56) as a 32-bit pixel
                    };
                    expectPixels(target, [&] { PatBlt(target.dc(), x, top, width, bottom - top, PATCOPY); }, model,
                                 "fill " + std::to_string(size.width) + " wide at x " + std::to_string(x) + " width " +
                                     std::to_string(width) + " clip " + std::to_string(clipKind));
                    SelectObject(target.dc(), old);
                    DeleteObject(brush);
                    if (clip)
                        DeleteObject(clip);
                }
}

// Solid fills that store one value: the brush's own colour or the DC's brush colour, on a
// memory DC and on a DC whose device origin lies inside a larger surface with a visible part of
// its own (a window's DC), the rectangle crossing the visible part's edges.
TEST(RasterSpans, OneValueFillsLandOnTheirPixelsThroughAnyOrigin)
{
    struct Case {
        const char* name;
        bool dcBrush;  // the stock DC brush, coloured by SetDCBrushColor
        POINT origin;  // the DC's device origin on the surface
        RECT visible;  // the visible part, in surface pixels
        DWORD rop;
        uint32_t pixel; // expected raw pixel inside
    };
    const Case cases[] = {
        {"solid brush, memory DC", false, {0, 0}, {0, 0, kWidth, kHeight}, PATCOPY, 0x0C2238},
        {"DC brush, memory DC", true, {0, 0}, {0, 0, kWidth, kHeight}, PATCOPY, 0xA0B0C0},
        {"solid brush, inverted", false, {0, 0}, {0, 0, kWidth, kHeight}, PATCOPY ^ 0x00FF0000, 0xF3DDC7},
        {"solid brush through an origin", false, {6, 3}, {4, 2, 30, 9}, PATCOPY, 0x0C2238},
        {"DC brush through an origin", true, {6, 3}, {4, 2, 30, 9}, PATCOPY, 0xA0B0C0},
        {"blackness through an origin", false, {-2, 1}, {0, 0, 20, 8}, BLACKNESS, 0x000000},
        {"whiteness through an origin", false, {-2, 1}, {0, 0, 20, 8}, WHITENESS, 0xFFFFFF},
    };
    const RECT drawn{-3, -1, 22, 6}; // in the DC's device units
    for (const Case& c : cases) {
        Target target(32, 99);
        std::shared_ptr<Surface> shared(&target.surface(), [](Surface*) {});
        HDC hdc = c.origin.x || c.origin.y || c.visible.right != kWidth
                      ? DcCreateSurfaceDC(shared, c.origin, std::make_shared<RegionData>(c.visible))
                      : target.dc();
        HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
        HGDIOBJ old = SelectObject(hdc, c.dcBrush ? GetStockObject(DC_BRUSH) : brush);
        if (c.dcBrush)
            SetDCBrushColor(hdc, RGB(0xA0, 0xB0, 0xC0));
        auto model = [&](int x, int y, uint32_t) -> int64_t {
            const int dx = x - c.origin.x, dy = y - c.origin.y;
            if (dx < drawn.left || dx >= drawn.right || dy < drawn.top || dy >= drawn.bottom || x < c.visible.left ||
                x >= c.visible.right || y < c.visible.top || y >= c.visible.bottom)
                return -1;
            return c.pixel;
        };
        expectPixels(target,
                     [&] { PatBlt(hdc, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, c.rop); },
                     model, c.name);
        SelectObject(hdc, old);
        DeleteObject(brush);
        if (hdc != target.dc())
            DeleteDC(hdc);
    }
}

// Copies larger than the cache holds take another path to memory: whole surfaces as one run,
// rows starting off a 16-byte boundary, a source shifted against the destination, and a clip,
// on surfaces whose copy the cache just holds and on surfaces a quarter beyond it.
TEST(RasterSpans, LargeCopiesLandEveryPixelWhereTheSmallOnesDo)
{
    struct Case {
        const char* name;
        int dx, dy; // the destination corner
        int sx;     // the source column copied to it
        bool clip;  // a clip rectangle on the destination
    };
    const Case cases[] = {
        {"whole surface", 0, 0, 0, false},
        {"rows off the block boundary", 3, 2, 0, false},
        {"source shifted", 1, 0, 2, false},
        {"clipped", 5, 1, 0, true},
    };
    constexpr int kBigWidth = 1040;
    // The rows whose copy, read and written, fills the bytes a copy may keep in the cache.
    const auto limitRows = static_cast<int>(BltStreamedCopyBytes() / (2 * sizeof(uint32_t) * kBigWidth));
    for (int bigHeight : {limitRows - 1, limitRows + limitRows / 4}) {
        Target source(32, 5, kBigWidth, bigHeight);
        const std::vector<uint32_t> from = source.pixels();
        for (const Case& c : cases) {
            Target target(32, 11, kBigWidth, bigHeight);
            const RECT clip{7, 3, kBigWidth - 2, bigHeight - 1};
            if (c.clip)
                IntersectClipRect(target.dc(), clip.left, clip.top, clip.right, clip.bottom);
            auto model = [&](int x, int y, uint32_t) -> int64_t {
                const int fx = x - c.dx + c.sx, fy = y - c.dy;
                if (x < c.dx || y < c.dy || fx >= kBigWidth ||
                    (c.clip && (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)))
                    return -1;
                return from[static_cast<size_t>(fy) * kBigWidth + static_cast<size_t>(fx)];
            };
            auto copy = [&] {
                BitBlt(target.dc(), c.dx, c.dy, kBigWidth - c.dx, bigHeight - c.dy, source.dc(), c.sx, 0, SRCCOPY);
            };
            expectPixels(target, copy, model, std::string(c.name) + ", " + std::to_string(bigHeight) + " rows");
        }
    }
}

// Fills of a megabyte of pixels and more take another store: a whole surface of that size as
// one run and one a row short of it, long rows starting off a block boundary, and a clip of one
// rectangle, beside the pixels around them that stay as they were.
TEST(RasterSpans, LargeFillsLandEveryPixelWhereTheSmallOnesDo)
{
    struct Case {
        const char* name;
        int width, height;
        RECT fill;
        bool clip; // a clip rectangle three pixels in from the sides, a row in from the top
    };
    constexpr int kLongRow = 262150; // pixels, just over a megabyte
    const Case cases[] = {
        {"whole surface of a megabyte", 512, 512, {0, 0, 512, 512}, false},
        {"whole surface a row short of it", 512, 511, {0, 0, 512, 511}, false},
        {"long rows off the block boundary", kLongRow, 3, {1, 0, kLongRow - 2, 3}, false},
        {"long rows clipped", kLongRow, 3, {0, 0, kLongRow, 3}, true},
    };
    for (const Case& c : cases) {
        Target target(32, 23, c.width, c.height);
        const RECT clip{3, 1, c.width - 3, c.height};
        if (c.clip)
            IntersectClipRect(target.dc(), clip.left, clip.top, clip.right, clip.bottom);
        HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
        HGDIOBJ old = SelectObject(target.dc(), brush);
        auto model = [&](int x, int y, uint32_t) -> int64_t {
            if (x < c.fill.left || x >= c.fill.right || y < c.fill.top || y >= c.fill.bottom ||
                (c.clip && (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)))
                return -1;
            return 0x0C2238; // RGB(12, 34, 56) as a 32-bit pixel
        };
        expectPixels(target,
                     [&] {
                         PatBlt(target.dc(), c.fill.left, c.fill.top, c.fill.right - c.fill.left,
                                c.fill.bottom - c.fill.top, PATCOPY);
                     },
                     model, c.name);
        SelectObject(target.dc(), old);
        DeleteObject(brush);
    }
}

// Every ROP2 through region painting, which leaves the gaps of a transparent hatch alone.
TEST(RasterSpans, RegionPaintingMatchesEveryRop2)
{
    for (int depth : kDepths)
        for (int brushKind = 0; brushKind < kBrushKinds; ++brushKind)
            for (int clipKind = 0; clipKind < 3; ++clipKind)
                for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
                    Target target(depth, static_cast<unsigned>(rop2 * 3 + brushKind));
                    HBRUSH brush = makeBrush(brushKind);
                    HGDIOBJ old = SelectObject(target.dc(), brush);
                    SetBkMode(target.dc(), brushKind == 2 ? TRANSPARENT : OPAQUE);
                    SetBrushOrgEx(target.dc(), 6, 5, nullptr);
                    SetROP2(target.dc(), rop2);
                    HRGN clip = makeClip(clipKind);
                    SelectClipRgn(target.dc(), clip);
                    HRGN area = CreateRectRgn(1, 2, 35, 11);
                    HRGN notch = CreateRectRgn(5, 4, 12, 6);
                    CombineRgn(area, area, notch, RGN_DIFF);
                    RealizedBrush pattern = DcRealizeSelectedBrush(target.context());
                    uint32_t mask = target.surface().pixelMask();
                    auto model = [&](int x, int y, uint32_t d) -> int64_t {
                        if (!PtInRegion(area, x, y) || target.clipped(x, y) || !pattern.drawsAt(x, y))
                            return -1;
                        return Rop2Apply(rop2, pattern.at(x, y), d) & mask;
                    };
                    expectPixels(target, [&] { PaintRgn(target.dc(), area); }, model,
                                 "PaintRgn " + where(depth, brushKind, clipKind, rop2));
                    SelectObject(target.dc(), old);
                    DeleteObject(brush);
                    DeleteObject(area);
                    DeleteObject(notch);
                    if (clip)
                        DeleteObject(clip);
                }
}

// Glyph masks: runs of set bits, partly off the surface, under every ROP2.
TEST(RasterSpans, MasksPaintTheirSetBitsUnderEveryRop2)
{
    std::vector<uint8_t> bits(4 * 7);
    unsigned seed = 5;
    for (uint8_t& b : bits) {
        seed = seed * 214013u + 2531011u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    bits[0] = 0xFF; // a run across a byte boundary
    bits[1] = 0xF0;
    bits[5] = 0x00; // an empty byte between runs
    const POINT places[] = {{3, 2}, {-5, -1}, {20, 6}};
    for (int depth : kDepths)
        for (int clipKind = 0; clipKind < 3; ++clipKind)
            for (POINT at : places)
                for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
                    Target target(depth, static_cast<unsigned>(rop2 + at.x));
                    HRGN clip = makeClip(clipKind);
                    SelectClipRgn(target.dc(), clip);
                    COLORREF colour = RGB(90, 160, 250);
                    uint32_t pen = DcPixel(target.context(), colour);
                    uint32_t mask = target.surface().pixelMask();
                    auto model = [&](int x, int y, uint32_t d) -> int64_t {
                        int bx = x - at.x, by = y - at.y;
                        if (bx < 0 || bx >= 29 || by < 0 || by >= 7 || target.clipped(x, y))
                            return -1;
                        if (!(bits[static_cast<size_t>(by * 4 + bx / 8)] & (0x80 >> (bx % 8))))
                            return -1;
                        return Rop2Apply(rop2, pen, d) & mask;
                    };
                    expectPixels(target,
                                 [&] { DcFillMask(target.context(), at.x, at.y, 29, 7, bits.data(), 4, colour, rop2); },
                                 model, "mask " + where(depth, 0, clipKind, rop2));
                    if (clip)
                        DeleteObject(clip);
                }
}

// Colour blits read and write rows in memory: every code, with each pattern and clip, with
// source columns and rows that fall off the source.
TEST(RasterSpans, ColourBlitsMatchTheTruthTableForEveryCode)
{
    for (int brushKind = 0; brushKind < kBrushKinds; ++brushKind)
        for (int clipKind = 0; clipKind < 3; ++clipKind)
            for (int code = 0; code < 256; ++code) {
                Target target(32, static_cast<unsigned>(code));
                Target source(32, static_cast<unsigned>(code + 1000), 24, 8);
                HBRUSH brush = makeBrush(brushKind);
                HGDIOBJ old = SelectObject(target.dc(), brush);
                SetBrushOrgEx(target.dc(), 1, 4, nullptr);
                HRGN clip = makeClip(clipKind);
                SelectClipRgn(target.dc(), clip);
                RealizedBrush pattern = DcRealizeSelectedBrush(target.context());
                std::vector<uint32_t> src = source.pixels();
                auto model = [&](int x, int y, uint32_t d) -> int64_t {
                    if (x < 1 || x >= 35 || y < 1 || y >= 11 || target.clipped(x, y))
                        return -1;
                    // Without a source every pixel of the rectangle is painted.
                    int sx = x - 1 - 4, sy = y - 1 + 2;
                    bool hasSource = sx >= 0 && sx < 24 && sy < 8;
                    if (!hasSource && Rop3UsesSource(static_cast<uint8_t>(code)))
                        return -1;
                    uint32_t s = hasSource ? src[static_cast<size_t>(sy * 24 + sx)] : 0;
                    return Rop3Apply(static_cast<uint8_t>(code), pattern.at(x, y), s, d) & 0xFFFFFF;
                };
                DWORD rop = static_cast<DWORD>(code) << 16;
                expectPixels(target, [&] { BitBlt(target.dc(), 1, 1, 34, 10, source.dc(), -4, 2, rop); },
                             model, "BitBlt " + where(32, brushKind, clipKind, code));
                SelectObject(target.dc(), old);
                DeleteObject(brush);
                if (clip)
                    DeleteObject(clip);
            }
}

// Copies of whole rows between unpadded colour bitmaps run as one block of memory: each row
// must still come from its own source row, within the clip and the source's rows.
TEST(RasterSpans, WholeRowCopiesTakeEachRowFromItsSourceRow)
{
    struct Case {
        const char* name;
        int destY, sourceY, height, sourceWidth, clipKind;
    };
    const Case cases[] = {
        {"same rows", 0, 0, kHeight, kWidth, 0},
        {"moved down", 3, 0, 6, kWidth, 0},
        {"moved up", 0, 4, 7, kWidth, 0},
        {"above the top", -2, 1, 6, kWidth, 0},
        {"past the source's last row", 2, 8, 9, kWidth, 0},
        {"one clip rectangle", 1, 2, 8, kWidth, 1},
        {"complex clip", 1, 2, 8, kWidth, 2},
        {"wider source", 1, 1, 7, kWidth + 5, 0},
    };
    for (const Case& c : cases) {
        Target target(32, 7);
        Target source(32, 8, c.sourceWidth, kHeight);
        HRGN clip = makeClip(c.clipKind);
        SelectClipRgn(target.dc(), clip);
        std::vector<uint32_t> src = source.pixels();
        auto model = [&](int x, int y, uint32_t) -> int64_t {
            int sy = y - c.destY + c.sourceY;
            if (y < c.destY || y >= c.destY + c.height || sy < 0 || sy >= kHeight || target.clipped(x, y))
                return -1;
            return src[static_cast<size_t>(sy * c.sourceWidth + x)];
        };
        expectPixels(target, [&] { BitBlt(target.dc(), 0, c.destY, kWidth, c.height, source.dc(), 0, c.sourceY, SRCCOPY); },
                     model, c.name);
        if (clip)
            DeleteObject(clip);
    }
}

// The evaluation by masks is the truth table itself, for every code and every bit pattern.
TEST(RasterSpans, Rop3MasksAgreeWithTheTruthTable)
{
    const uint32_t p = 0xF0F0F0F0u, s = 0xCCCCCCCCu, d = 0xAAAAAAAAu;
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Rop3Masks(static_cast<uint8_t>(code))(p, s, d),
                  Rop3Apply(static_cast<uint8_t>(code), p, s, d)) << code;
    for (int code = 0; code < 256; ++code) {
        if (Rop3UsesSource(static_cast<uint8_t>(code)))
            continue;
        EXPECT_EQ(Rop2Apply(Rop3AsRop2(static_cast<uint8_t>(code)), p, d),
                  Rop3Apply(static_cast<uint8_t>(code), p, 0, d)) << code;
    }
}

// Polygon rows against the sampling rule applied to each pixel on its own: a pixel is inside
// when the crossings at or left of its sample add up to an inside winding.
TEST(RasterSpans, ScannerRowsFollowTheSamplingRule)
{
    unsigned seed = 11;
    auto next = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<POINT> points;
        std::vector<INT> counts;
        int polygons = 1 + trial % 3;
        for (int p = 0; p < polygons; ++p) {
            int n = 3 + next(7);
            for (int i = 0; i < n; ++i) {
                // Half the vertices on pixel samples, so edges pass exactly through samples.
                int x = next(40 * 16) - 4 * 16, y = next(30 * 16) - 4 * 16;
                if (next(2))
                    x &= ~15, y &= ~15;
                points.push_back(POINT{x, y});
            }
            counts.push_back(n);
        }
        for (int fillMode : {ALTERNATE, WINDING}) {
            PolygonScanner scanner(points.data(), counts.data(), polygons, fillMode);
            std::vector<std::vector<bool>> inside(40, std::vector<bool>(40, false));
            scanner.scan(-5, 35, [&](int y, int x0, int x1) {
                for (int x = x0; x < x1; ++x)
                    if (x >= -5 && x < 35)
                        inside[static_cast<size_t>(y + 5)][static_cast<size_t>(x + 5)] = true;
            });
            for (int y = -5; y < 35; ++y)
                for (int x = -5; x < 35; ++x) {
                    int winding = 0, crossings = 0;
                    size_t first = 0;
                    for (int p = 0; p < polygons; ++p) {
                        int n = counts[static_cast<size_t>(p)];
                        for (int i = 0; i < n; ++i) {
                            POINT a = points[first + static_cast<size_t>(i)];
                            POINT b = points[first + static_cast<size_t>((i + 1) % n)];
                            int dir = 1;
                            if (a.y > b.y) {
                                std::swap(a, b);
                                dir = -1;
                            }
                            int64_t sample = int64_t(y) * 16;
                            if (!(a.y <= sample && sample < b.y))
                                continue;
                            // Crossing at or left of the sample: x_edge <= 16x.
                            int64_t lhs = int64_t(a.x) * (b.y - a.y) + (sample - a.y) * (int64_t(b.x) - a.x);
                            if (lhs <= int64_t(x) * 16 * (b.y - a.y)) {
                                winding += dir;
                                ++crossings;
                            }
                        }
                        first += static_cast<size_t>(n);
                    }
                    bool expected = fillMode == WINDING ? winding != 0 : (crossings % 2) == 1;
                    ASSERT_EQ(inside[static_cast<size_t>(y + 5)][static_cast<size_t>(x + 5)], expected)
                        << "trial " << trial << " mode " << fillMode << " at " << x << "," << y;
                }
        }
    }
}

// A band of rows scanned on its own, or after the rows above it, gives the spans those rows
// have in a scan of the whole shape: the scanner walks runs of rows between edge ends and
// starts, which a band may cut anywhere.
TEST(RasterSpans, ScannedBandsMatchTheWholeScan)
{
    using Spans = std::vector<std::array<int, 3>>;
    auto scanRows = [](PolygonScanner& scanner, int from, int to, Spans& out) {
        scanner.scan(from, to, [&](int y, int x0, int x1) { out.push_back({y, x0, x1}); });
    };
    unsigned seed = 5;
    auto next = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<POINT> points;
        int n = 3 + next(6);
        for (int i = 0; i < n; ++i)
            points.push_back(POINT{next(30 * 16), next(30 * 16)});
        INT count = n;
        int from = next(30), to = from + next(30 - from + 1);
        for (int fillMode : {ALTERNATE, WINDING}) {
            PolygonScanner whole(points.data(), &count, 1, fillMode);
            Spans all, expected, alone, after;
            scanRows(whole, 0, 30, all);
            for (const auto& span : all)
                if (span[0] >= from && span[0] < to)
                    expected.push_back(span);
            PolygonScanner band(points.data(), &count, 1, fillMode);
            scanRows(band, from, to, alone);
            EXPECT_EQ(alone, expected) << "trial " << trial << " rows " << from << " to " << to;
            PolygonScanner continued(points.data(), &count, 1, fillMode);
            Spans above;
            scanRows(continued, 0, from, above);
            scanRows(continued, from, to, after);
            EXPECT_EQ(after, expected) << "trial " << trial << " after the rows above, " << from << " to " << to;
        }
    }
}

} // namespace
