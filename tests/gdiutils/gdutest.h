// Shared fixture of the path geometry tests: the library started around each test, a memory DC
// over a 32-bit bitmap with a one-to-one mapping (world y up through a negative viewport
// extent where a test asks for it), and path builders.
#pragma once

#include "gdiutils/gdiutils.h"
#include "tests/colour/colour_fixture.h"
#include "tests/platform/gdi/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
