// One-pixel lines: the stepped line against the rounding it stands for, and lines painted
// pixel by pixel against the coverage regions of the same pen, under every ROP2; wide pens far
// larger than the device they draw on.
#include "platform/gdi/dc.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stroke.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// n / d rounded to the nearest integer, ties to even, for d > 0, by division.
LONG roundHalfEven(int64_t n, int64_t d)
{
    int64_t q = n >= 0 ? n / d : -((-n + d - 1) / d);
    int64_t r2 = 2 * (n - q * d);
    if (r2 > d || (r2 == d && (q & 1)))
        ++q;
    return static_cast<LONG>(q);
}

TEST(LinePixels, EachStepIsTheExactLineRoundedAcross)
{
    unsigned seed = 3;
    auto next = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range)) - range / 2;
    };
    const RECT limits[] = {{-1000, -1000, 1000, 1000}, {-3, 5, 17, 40}};
    for (int trial = 0; trial < 4000; ++trial) {
        POINT a{next(200), next(200)};
        POINT b{next(200), next(200)};
        if (trial % 5 == 0)
            b = POINT{a.x + next(9), a.y + next(9)}; // short, diagonal and tied cases
        const RECT& limit = limits[trial % 2];
        std::vector<POINT> got;
        LineRun run = LinePixels(a, b, limit, got);
        int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        bool xMajor = std::llabs(dx) >= std::llabs(dy);
        int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        int64_t length = std::llabs(major);
        int step = major > 0 ? 1 : -1;
        std::vector<POINT> expected;
        size_t skipped = 0;
        bool started = false;
        for (int64_t i = 0; i < length; ++i) {
            int64_t along = (xMajor ? a.x : a.y) + i * step;
            int64_t low = xMajor ? limit.left : limit.top, high = xMajor ? limit.right : limit.bottom;
            if (along < low || along >= high) {
                if (!started)
                    ++skipped;
                continue;
            }
            started = true;
            int64_t n = (xMajor ? a.y : a.x) * major + i * step * minor;
            LONG across = roundHalfEven(major > 0 ? n : -n, length);
            expected.push_back(xMajor ? POINT{static_cast<LONG>(along), across} : POINT{across, static_cast<LONG>(along)});
        }
        ASSERT_EQ(run.total, static_cast<size_t>(length));
        // Where nothing is produced the count of skipped steps says nothing.
        ASSERT_EQ(expected.empty() ? skipped : run.skipped, skipped) << trial;
        ASSERT_EQ(run.drawn, expected.size()) << trial;
        ASSERT_EQ(got.size(), expected.size()) << trial;
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(got[i].x == expected[i].x && got[i].y == expected[i].y)
                << "trial " << trial << " step " << i << ": " << got[i].x << "," << got[i].y << " instead of "
                << expected[i].x << "," << expected[i].y;
    }
}

// Lines are painted straight from their pixels: each pixel once (a polyline that retraces
// itself too), gap pixels of styled pens in OPAQUE mode only where no dash lies, clipped.
TEST(LinePainting, PixelsMatchTheCoverageRegionsUnderEveryRop2)
{
    const std::vector<std::vector<POINT>> lines = {
        {{2, 3}, {33, 9}},                                  // one segment
        {{1, 1}, {30, 10}, {1, 10}, {30, 1}, {1, 1}},       // crossing itself
        {{4, 6}, {28, 6}, {10, 6}, {35, 8}},                // retracing itself
    };
    const int styles[] = {PS_SOLID, PS_DOT, PS_DASHDOT};
    for (int depth : {1, 8, 24, 32})
        for (int clipKind = 0; clipKind < 2; ++clipKind)
            for (int style : styles)
                for (int bkMode : {OPAQUE, TRANSPARENT})
                    for (size_t l = 0; l < lines.size(); ++l)
                        for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
                            HDC dc = CreateCompatibleDC(nullptr);
                            std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
                            auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
                            header->biSize = sizeof(BITMAPINFOHEADER);
                            header->biWidth = 37;
                            header->biHeight = 12;
                            header->biPlanes = 1;
                            header->biBitCount = static_cast<WORD>(depth);
                            auto* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
                            for (int i = 0; i < 256; ++i)
                                colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
                            void* bits = nullptr;
                            HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(info.data()),
                                                              DIB_RGB_COLORS, &bits, nullptr, 0);
                            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
                            DeviceContext& context = *DcFromHandle(dc);
                            Surface& surface = *context.surface();
                            unsigned seed = static_cast<unsigned>(rop2 + 31 * static_cast<int>(l));
                            for (int y = 0; y < 12; ++y)
                                for (int x = 0; x < 37; ++x) {
                                    seed = seed * 214013u + 2531011u;
                                    surface.setPixel(x, y, (seed >> 7) & surface.pixelMask());
                                }
                            HPEN pen = CreatePen(style, 1, RGB(250, 20, 130));
                            HGDIOBJ oldPen = SelectObject(dc, pen);
                            SetBkMode(dc, bkMode);
                            SetBkColor(dc, RGB(20, 90, 200));
                            SetROP2(dc, rop2);
                            HRGN clip = nullptr;
                            if (clipKind) {
                                clip = CreateRectRgn(3, 0, 25, 12);
                                HRGN hole = CreateRectRgn(8, 4, 14, 8);
                                CombineRgn(clip, clip, hole, RGN_DIFF);
                                DeleteObject(hole);
                                SelectClipRgn(dc, clip);
                            }
                            Stroker model(context);
                            model.addPolyline(lines[l].data(), lines[l].size(), false);
                            RegionData on = model.coverage();
                            RegionData full = model.fullCoverage();
                            const RegionData& visible = context.effectiveClip();
                            uint32_t penPixel = DcPixel(context, RGB(250, 20, 130));
                            uint32_t gapPixel = DcPixel(context, RGB(20, 90, 200));
                            std::vector<uint32_t> before;
                            for (int y = 0; y < 12; ++y)
                                for (int x = 0; x < 37; ++x)
                                    before.push_back(surface.getPixel(x, y));
                            Polyline(dc, lines[l].data(), static_cast<int>(lines[l].size()));
                            std::string what = "depth " + std::to_string(depth) + " clip " + std::to_string(clipKind) +
                                               " style " + std::to_string(style) + " bk " + std::to_string(bkMode) +
                                               " line " + std::to_string(l) + " rop2 " + std::to_string(rop2);
                            int wrong = 0;
                            for (int y = 0; y < 12 && wrong < 3; ++y)
                                for (int x = 0; x < 37 && wrong < 3; ++x) {
                                    uint32_t d = before[static_cast<size_t>(y * 37 + x)];
                                    uint32_t expected = d;
                                    if (visible.contains(x, y) && on.contains(x, y))
                                        expected = Rop2Apply(rop2, penPixel, d) & surface.pixelMask();
                                    else if (visible.contains(x, y) && full.contains(x, y))
                                        expected = Rop2Apply(rop2, gapPixel, d) & surface.pixelMask();
                                    if (surface.getPixel(x, y) != expected) {
                                        ++wrong;
                                        ADD_FAILURE() << what << " at (" << x << ", " << y << ")";
                                    }
                                }
                            SelectObject(dc, oldPen);
                            SelectObject(dc, oldBitmap);
                            DeleteObject(pen);
                            DeleteObject(bitmap);
                            if (clip)
                                DeleteObject(clip);
                            DeleteDC(dc);
                        }
}

// A window's DC draws at its origin on a shared surface, clipped to its visible part: a line
// lands on the pixels the stepped line covers, moved by the origin, and only where visible,
// with rectangular and holed visible parts and modes that read the pixel or not.
TEST(LinePainting, LinesThroughAWindowOriginLandOnTheirVisiblePixels)
{
    // Axis-aligned and diagonal segments, whose pixels need no rounding; the last point is
    // left out.
    const std::vector<POINT> line = {{1, 1}, {11, 1}, {11, 6}, {6, 11}};
    std::vector<POINT> covered;
    for (LONG x = 1; x < 11; ++x)
        covered.push_back(POINT{x, 1});
    for (LONG y = 1; y < 6; ++y)
        covered.push_back(POINT{11, y});
    for (LONG i = 0; i < 5; ++i)
        covered.push_back(POINT{11 - i, 6 + i});
    struct Case {
        const char* name;
        POINT origin;
        bool hole; // the visible part has a hole, so it is not one rectangle
        int rop2;
    };
    const Case cases[] = {
        {"copy at the surface corner", {0, 0}, false, R2_COPYPEN},
        {"copy through an origin", {6, 3}, false, R2_COPYPEN},
        {"merge through an origin, holed", {6, 3}, true, R2_MERGEPEN},
        {"mask through a negative origin, holed", {-2, 4}, true, R2_MASKPEN},
    };
    constexpr int kW = 24, kH = 18;
    for (const Case& c : cases) {
        auto surface = std::make_shared<Surface>(kW, kH, 32, 4);
        unsigned seed = 7;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 214013u + 2531011u;
                surface->setPixel(x, y, (seed >> 7) & 0xFFFFFF);
            }
        const RECT shown{3, 2, 15, 16};
        const RECT hole{10, 4, 13, 9};
        auto visible = std::make_shared<RegionData>(shown);
        if (c.hole)
            visible->combine(*visible, RegionData(hole), RGN_DIFF);
        auto isVisible = [&](int x, int y) {
            const bool inShown = x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
            const bool inHole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
            return inShown && !(c.hole && inHole);
        };
        std::vector<uint32_t> before;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                before.push_back(surface->getPixel(x, y));
        HDC dc = DcCreateSurfaceDC(surface, c.origin, visible);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(250, 20, 130));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        SetROP2(dc, c.rop2);
        Polyline(dc, line.data(), static_cast<int>(line.size()));
        const uint32_t penPixel = 0xFA1482; // RGB(250, 20, 130) as a 32-bit pixel
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t d = before[static_cast<size_t>(y * kW + x)];
                bool onLine = false;
                for (const POINT& p : covered)
                    onLine = onLine || (p.x + c.origin.x == x && p.y + c.origin.y == y);
                const uint32_t expected = onLine && isVisible(x, y) ? Rop2Apply(c.rop2, penPixel, d) & 0xFFFFFF : d;
                EXPECT_EQ(surface->getPixel(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
            }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        DeleteDC(dc);
    }
}

// A wide pen's band is painted where the window shows it, however far past the device the pen
// reaches: a band of nine rows along a line hundreds of thousands of pixels long, and a pen
// wider than the whole surface, through an origin onto a holed visible part. Segments far
// away on either side, with their round joins, change nothing there.
TEST(WidePenPainting, OnlyTheVisibleBandOfAPenFarLargerThanTheDeviceIsPainted)
{
    struct Case {
        const char* name;
        int width;
        std::vector<POINT> line; // window coordinates
        int bandTop, bandBottom; // window rows the pen covers, [top, bottom); all columns
    };
    const Case cases[] = {
        // Edges at rows 3.5 and 12.5: the rows whose centres lie between are 4 to 12.
        {"nine rows", 9, {{-300000, 8}, {300000, 8}}, 4, 13},
        {"nine rows, joins far away", 9,
         {{-300000, -200000}, {-300000, 8}, {300000, 8}, {300000, 250000}, {-100000, 250000}}, 4, 13},
        {"wider than the surface", 500000, {{-5, -400000}, {7, 400000}}, -1000, 1000},
    };
    constexpr int kW = 24, kH = 18;
    const POINT origin{6, 3};
    const RECT shown{3, 2, 15, 16};
    const RECT hole{10, 4, 13, 9};
    for (const Case& c : cases) {
        auto surface = std::make_shared<Surface>(kW, kH, 32, 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                surface->setPixel(x, y, 0x102030);
        auto visible = std::make_shared<RegionData>(shown);
        visible->combine(*visible, RegionData(hole), RGN_DIFF);
        HDC dc = DcCreateSurfaceDC(surface, origin, visible);
        HPEN pen = CreatePen(PS_SOLID, c.width, RGB(250, 20, 130));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Polyline(dc, c.line.data(), static_cast<int>(c.line.size()));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inShown = x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
                const bool inHole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
                const bool inBand = y - origin.y >= c.bandTop && y - origin.y < c.bandBottom;
                const uint32_t expected = inShown && !inHole && inBand ? 0xFA1482 : 0x102030;
                EXPECT_EQ(surface->getPixel(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
            }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        DeleteDC(dc);
    }
}

} // namespace
