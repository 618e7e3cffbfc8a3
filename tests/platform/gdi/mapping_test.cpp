// Mapping modes, window and viewport, and conversions between logical and device units.
#include "canvas.h"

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
