// Mapping modes, window and viewport, and conversions between logical and device units.
#include "tests/support/canvas.h"

#include <algorithm>

namespace {

class MappingTest : public ::testing::Test {
protected:
    Canvas canvas{100, 100};
    HDC dc = canvas.dc();

    POINT toDevice(int x, int y)
    {
        POINT p{x, y};
        LPtoDP(dc, &p, 1);
        return p;
    }
    POINT toLogical(int x, int y)
    {
        POINT p{x, y};
        DPtoLP(dc, &p, 1);
        return p;
    }
};

TEST_F(MappingTest, AnisotropicWithNegativeExtentsFlipsAxes)
{
    ASSERT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowOrgEx(dc, 10, 20, nullptr);
    SetWindowExtEx(dc, 200, -400, nullptr);
    SetViewportOrgEx(dc, 50, 50, nullptr);
    SetViewportExtEx(dc, -100, 100, nullptr);
    struct Case {
        POINT logical, device;
    };
    const Case cases[] = {
        {{10, 20}, {50, 50}},   {{210, 20}, {-50, 50}}, {{10, -380}, {50, 150}},
        {{30, -20}, {40, 60}},  {{11, 20}, {49, 50}}, // -0.5 rounds away from zero
        {{-90, 220}, {100, 0}},
    };
    for (const Case& c : cases) {
        POINT d = toDevice(c.logical.x, c.logical.y);
        EXPECT_EQ(d.x, c.device.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(d.y, c.device.y) << c.logical.x << "," << c.logical.y;
    }
    POINT l = toLogical(40, 60);
    EXPECT_EQ(l.x, 30);
    EXPECT_EQ(l.y, -20);

    // Drawing lands where the mapping says: a rectangle given upside down and mirrored.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, -70, 20, 10, -180); // device x 50..90, y 50..100
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(canvas.pixel(60, 60), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(45, 60), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(60, 45), RGB(255, 255, 255));
}

// Logical to device against the rule: (logical - window origin) * viewport extent / window
// extent, rounded half away from zero and held within 32 bits, plus the viewport origin, held
// within 2^26. Equal extents, small ones and extents near 2^31 each take their own arithmetic.
TEST_F(MappingTest, LogicalToDeviceRoundsTheSameAtEveryScale)
{
    struct Mapping {
        POINT windowOrg;
        SIZE windowExt;
        POINT viewportOrg;
        SIZE viewportExt;
    };
    const Mapping mappings[] = {
        {{0, 0}, {1, 1}, {0, 0}, {1, 1}},
        // Equal extents far off: the distance from the origin is held within 32 bits before
        // the viewport origin brings it back.
        {{INT32_MIN, INT32_MAX}, {7, -7}, {-INT32_MAX + 5, INT32_MAX - 5}, {7, -7}},
        {{3, -4}, {-9, 9}, {1, 2}, {-9, 9}},
        {{11, 20}, {200, -400}, {50, 50}, {-100, 100}},
        {{0, 0}, {3, 1 << 30}, {0, 0}, {1 << 30, 3}},
        {{-5, 5}, {INT32_MAX, -INT32_MAX}, {0, 0}, {INT32_MAX - 1, INT32_MAX}},
        {{0, 0}, {2, -3}, {-1000, 1000}, {INT32_MAX, -INT32_MAX}},
    };
    const int coords[] = {0, 1, -1, 7, -7, 12345, -99999, 1 << 30, -(1 << 30), (1 << 30) + 1,
                          -(1 << 30) - 1, INT32_MAX, INT32_MIN};
    auto expected = [](int64_t logical, int64_t windowOrg, int64_t windowExt, int64_t viewportOrg,
                       int64_t viewportExt) {
        __int128 n = static_cast<__int128>(logical - windowOrg) * viewportExt;
        __int128 q = n / windowExt, r = n % windowExt;
        __int128 ar = r < 0 ? -r : r, ad = windowExt < 0 ? -windowExt : windowExt;
        if (2 * ar >= ad)
            q += (n < 0) == (windowExt < 0) ? 1 : -1;
        int64_t held = static_cast<int64_t>(std::clamp<__int128>(q, -INT32_MAX, INT32_MAX));
        return static_cast<LONG>(std::clamp<int64_t>(held + viewportOrg, -(int64_t(1) << 26), int64_t(1) << 26));
    };
    SetMapMode(dc, MM_ANISOTROPIC);
    for (const Mapping& m : mappings) {
        SetWindowOrgEx(dc, m.windowOrg.x, m.windowOrg.y, nullptr);
        SetWindowExtEx(dc, m.windowExt.cx, m.windowExt.cy, nullptr);
        SetViewportOrgEx(dc, m.viewportOrg.x, m.viewportOrg.y, nullptr);
        SetViewportExtEx(dc, m.viewportExt.cx, m.viewportExt.cy, nullptr);
        for (int x : coords)
            for (int y : coords) {
                POINT d = toDevice(x, y);
                ASSERT_EQ(d.x, expected(x, m.windowOrg.x, m.windowExt.cx, m.viewportOrg.x, m.viewportExt.cx))
                    << x << "," << y << " window ext " << m.windowExt.cx;
                ASSERT_EQ(d.y, expected(y, m.windowOrg.y, m.windowExt.cy, m.viewportOrg.y, m.viewportExt.cy))
                    << x << "," << y << " window ext " << m.windowExt.cy;
            }
    }
}

TEST_F(MappingTest, IsotropicKeepsUnitsSquare)
{
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, -50, nullptr);
    SIZE viewport{};
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(viewport.cx, 50);
    EXPECT_EQ(viewport.cy, -50);
}

TEST_F(MappingTest, FixedModesHaveImpliedExtentsAndIgnoreNewOnes)
{
    struct Case {
        int mode;
        int units; // logical units in one inch
    };
    const Case cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100},
                          {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    for (const Case& c : cases) {
        SetMapMode(dc, c.mode);
        EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
        POINT inch = toDevice(c.units, c.units);
        EXPECT_EQ(inch.x, dpi) << c.mode;
        EXPECT_EQ(inch.y, -dpi) << c.mode; // y grows upwards
    }
    SetMapMode(dc, MM_TEXT);
    POINT p = toDevice(5, 6);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
}

TEST_F(MappingTest, StateIsSavedAndRestored)
{
    int level = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    SetWindowExtEx(dc, 1, 2, nullptr);
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    POINT org{};
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0);
}

TEST_F(MappingTest, OffsetsAndScalingAccumulate)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 10, 10, nullptr);
    OffsetWindowOrgEx(dc, 3, 4, nullptr);
    OffsetWindowOrgEx(dc, 3, 4, nullptr);
    ScaleViewportExtEx(dc, 3, 1, 1, 2, nullptr);
    POINT p = toDevice(16, 18);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 5);
}

TEST(DeviceCaps, ScreenIsTrueColourWithoutPaletteUnlessSwitched)
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(ic, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(ic, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(ic, RASTERCAPS) & RC_BITMAP64, 0);
    EXPECT_EQ(GetDeviceCaps(ic, SIZEPALETTE), 0);
    DeleteDC(ic);
}

} // namespace
