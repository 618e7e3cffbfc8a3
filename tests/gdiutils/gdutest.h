// Shared fixture of the path geometry tests: the library started around each test, a memory DC
// over a 32-bit bitmap with a one-to-one mapping (world y up through a negative viewport
// extent where a test asks for it), and path builders.
#pragma once

#include "gdiutils/gdiutils.h"
#include "tests/colour/colour_fixture.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

struct TestPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;

    int count() const { return static_cast<int>(points.size()); }
    TestPath& move(LONG x, LONG y, BYTE type = 0x0C)
    {
        points.push_back({x, y});
        types.push_back(type);
        return *this;
    }
    TestPath& line(LONG x, LONG y, BYTE type = 0x44)
    {
        points.push_back({x, y});
        types.push_back(type);
        return *this;
    }
    TestPath& curve(POINT c1, POINT c2, POINT end, BYTE endType = 0x84)
    {
        points.push_back(c1);
        types.push_back(0xC0);
        points.push_back(c2);
        types.push_back(0xC0);
        points.push_back(end);
        types.push_back(endType);
        return *this;
    }
    // A closed axis-parallel rectangle, counter-clockwise with y up.
    TestPath& rect(LONG left, LONG bottom, LONG right, LONG top)
    {
        move(left, bottom);
        line(right, bottom);
        line(right, top);
        line(left, top);
        return line(left, bottom, 0x4C);
    }
    // A closed circle of four quarter curves (control length k = 0.5523 r).
    TestPath& circle(LONG cx, LONG cy, LONG r)
    {
        LONG k = static_cast<LONG>(std::lround(r * 0.5522847498));
        move(cx + r, cy);
        curve({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
        curve({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
        curve({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
        return curve({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}, 0x8C);
    }
};

// A closed comb of teeth from y = -1 to 1 over a base below: every tooth crosses y = 0 twice.
inline TestPath CombOfTeeth(int teeth)
{
    TestPath p;
    p.move(0, -1);
    for (int k = 0; k < teeth; ++k)
        p.line(2 * k + 1, 1).line(2 * k + 2, -1);
    return p.line(2 * teeth, -10).line(0, -10).line(0, -1, 0x4C);
}

// Area of a polyline polygon by the shoelace formula (absolute value), from the points alone.
inline double ShoelaceArea(const POINT* p, int n)
{
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i)
        sum += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
    if (n > 1)
        sum += double(p[n - 1].x) * p[0].y - double(p[0].x) * p[n - 1].y;
    return std::fabs(sum) / 2;
}

// Area covered by the closed subpaths of a polyline path under the even-odd rule: each
// subpath's shoelace area, added or taken away by how many of the others enclose it (tested at
// the middle of its first edge, moved a little to one side and the other).
inline double PolylineEvenOddArea(const POINT* points, const BYTE* types, int count);

// A path with its curves replaced by 256 straight pieces each (the cubic evaluated directly), so
// that areas of curved results are measured on the curves, not on their control polygons.
inline TestPath FlattenedPath(const POINT* points, const BYTE* types, int count)
{
    TestPath flat;
    for (int i = 0; i < count; ++i) {
        const BYTE kind = types[i] & 0xC0;
        if (kind == 0xC0)
            continue;
        if (kind == 0x80 && i >= 3) {
            const POINT* c = points + i - 3;
            for (int k = 1; k <= 256; ++k) {
                const double t = k / 256.0, u = 1 - t;
                const double x = u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x;
                const double y = u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y;
                flat.line(LONG(std::lround(x)), LONG(std::lround(y)));
            }
            continue;
        }
        if (kind == 0)
            flat.move(points[i].x, points[i].y, types[i]);
        else
            flat.line(points[i].x, points[i].y);
    }
    return flat;
}

// Area under the even-odd rule of a path whose curves are measured on the curves themselves.
inline double EvenOddArea(const POINT* points, const BYTE* types, int count)
{
    TestPath flat = FlattenedPath(points, types, count);
    return PolylineEvenOddArea(flat.points.data(), flat.types.data(), flat.count());
}

inline double PolylineEvenOddArea(const POINT* points, const BYTE* types, int count)
{
    std::vector<std::pair<int, int>> subpaths;
    for (int i = 0; i < count; ++i)
        if ((types[i] & 0xC0) == 0)
            subpaths.push_back({i, 0});
    for (size_t k = 0; k < subpaths.size(); ++k)
        subpaths[k].second = (k + 1 < subpaths.size() ? subpaths[k + 1].first : count) - subpaths[k].first;
    auto inside = [&](double x, double y, size_t skip) {
        bool in = false;
        for (size_t k = 0; k < subpaths.size(); ++k) {
            if (k == skip)
                continue;
            const POINT* p = points + subpaths[k].first;
            int n = subpaths[k].second;
            for (int i = 0; i < n; ++i) {
                POINT a = p[i], b = p[(i + 1) % n];
                if ((a.y > y) != (b.y > y) && a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y) > x)
                    in = !in;
            }
        }
        return in;
    };
    double total = 0;
    for (size_t k = 0; k < subpaths.size(); ++k) {
        const POINT* p = points + subpaths[k].first;
        int n = subpaths[k].second;
        double area = ShoelaceArea(p, n);
        double mx = (p[0].x + p[1].x) / 2.0 + 0.01 * (p[1].y - p[0].y);
        double my = (p[0].y + p[1].y) / 2.0 - 0.01 * (p[1].x - p[0].x);
        total += inside(mx, my, k) ? -area : area;
    }
    return total;
}

// The library started on the colour fixture's configuration (its ink library, message boxes
// answered), stopped after each test.
class GduTest : public colourtest::ColourTest {
protected:
    void SetUp() override
    {
        colourtest::ColourTest::SetUp();
        ASSERT_EQ(GduStartup(), 1);
    }
    void TearDown() override
    {
        GduShutdown();
        colourtest::ColourTest::TearDown();
    }
};

// A canvas with a scaled DC: world units map 1:1 to pixels, x right, y up with (0, 0) at the
// bottom-left pixel row (device y = height - 1 - world y).
class GduCanvasTest : public GduTest {
protected:
    static constexpr int kSize = 64;
    void SetUp() override
    {
        GduTest::SetUp();
        canvas = std::make_unique<Canvas>(kSize, kSize);
        sdc = SdcAttachDC(canvas->dc());
        ASSERT_NE(sdc, nullptr);
        SdcSetMapMode(sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(sdc, 1, 1, nullptr);
        SdcSetViewportExt(sdc, 1, -1, nullptr);
        SdcSetWindowOrg(sdc, 0, 0, nullptr);
        SdcSetViewportOrg(sdc, 0, kSize - 1, nullptr);
        GduInitDrawContext(&context, sdc, nullptr);
    }
    void TearDown() override
    {
        SdcDetachDC(sdc);
        canvas.reset();
        GduTest::TearDown();
    }
    // The pixel at world (x, y).
    COLORREF at(int x, int y) const { return canvas->pixel(x, kSize - 1 - y); }

    std::unique_ptr<Canvas> canvas;
    ScaledDC* sdc = nullptr;
    GduDrawContext context{};
};

// A canvas at a scale of kUnit world units a pixel, as the views draw: y up with (0, 0) at the
// bottom-left pixel (or y down from the top-left where a test asks), with the bounds of what
// was drawn.
class GduScaledCanvasTest : public GduTest {
protected:
    static constexpr LONG kUnit = 2540;
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 200;

    struct InkBox {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        bool empty() const { return right < 0; }
    };

    void SetUp() override
    {
        GduTest::SetUp();
        canvas = std::make_unique<Canvas>(kWidth, kHeight);
        sdc = SdcAttachDC(canvas->dc());
        ASSERT_NE(sdc, nullptr);
        map(true);
        GduInitDrawContext(&context, sdc, nullptr);
        context.greekThreshold = 5;
    }
    void TearDown() override
    {
        SdcDetachDC(sdc);
        canvas.reset();
        GduTest::TearDown();
    }
    void map(bool yUp)
    {
        SdcSetMapMode(sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(sdc, kUnit, kUnit, nullptr);
        SdcSetViewportExt(sdc, 1, yUp ? -1 : 1, nullptr);
        SdcSetWindowOrg(sdc, 0, 0, nullptr);
        SdcSetViewportOrg(sdc, 0, yUp ? kHeight - 1 : 0, nullptr);
    }
    void clear() { PatBlt(canvas->dc(), 0, 0, kWidth, kHeight, WHITENESS); }
    // The canvas's pixels, read once; pixel (x, y) counts from the top-left.
    struct Pixels {
        std::vector<uint8_t> raw;
        size_t stride;
        COLORREF at(int x, int y) const
        {
            const uint8_t* p = raw.data() + stride * size_t(y) + 4 * size_t(x);
            return RGB(p[2], p[1], p[0]);
        }
    };
    Pixels pixels() const
    {
        Pixels p{canvas->bits(), 0};
        p.stride = p.raw.size() / kHeight;
        return p;
    }
    InkBox ink() const
    {
        InkBox box;
        const Pixels p = pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (p.at(x, y) != RGB(255, 255, 255)) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    std::unique_ptr<Canvas> canvas;
    ScaledDC* sdc = nullptr;
    GduDrawContext context{};
};
