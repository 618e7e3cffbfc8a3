#include "colourui/huewheel.h"

#include "platform/gdi/gdi.h"
#include "tests/colourui/colourui_fixture.h"

#include <cmath>

namespace colouruitest {
namespace {

COLORREF hlsOnScreen(int hue, BYTE saturation)
{
    const ColorValue hls{ClrModelHLS, ClrPaletteUser, 0,
                         {static_cast<BYTE>(hue & 0xFF), static_cast<BYTE>(hue >> 8), 127, saturation}};
    ColorValue out{};
    ClrConvertColor(&out, ClrModelRGB, &hls);
    return RGB(out.comp[2], out.comp[1], out.comp[0]);
}

class HueWheelTest : public ColourUiTest {
protected:
    // A 100 x 60 wheel drawn at (5, 5) of a white canvas: centre (55, 35), radius 30.
    void drawWheel()
    {
        makeCanvas(120, 80, RGB(255, 255, 255));
        const RECT rect{5, 5, 105, 65};
        ClrDrawHueWheel(&m_context, m_canvas, &rect, 0);
    }
};

TEST_F(HueWheelTest, RimPointsTakeTheHueOfTheirAngle)
{
    drawWheel();
    struct RimCase {
        const char* name;
        int x;
        int y;
        int hue;
    };
    const RimCase cases[] = {
        {"right", 85, 35, 0},
        {"top", 55, 5, 90},
        {"left", 25, 35, 180},
        {"bottom", 55, 65, 270},
    };
    for (const RimCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvasPixel(c.x, c.y), hlsOnScreen(c.hue, 255));
    }
    // Hue 0 is a pure, strong red.
    const COLORREF red = canvasPixel(85, 35);
    EXPECT_GT(GetRValue(red), 240);
    EXPECT_EQ(GetGValue(red), 0);
    EXPECT_EQ(GetBValue(red), 0);
}

TEST_F(HueWheelTest, SpokesShadeFromTheGreyCentreToTheRim)
{
    drawWheel();
    const COLORREF grey = hlsOnScreen(0, 0);
    const COLORREF rim = hlsOnScreen(0, 255);
    EXPECT_EQ(canvasPixel(55, 35), grey);
    // Halfway along the spoke to the right: 15 of 30 steps.
    const COLORREF half = canvasPixel(70, 35);
    EXPECT_EQ(GetRValue(half), GetRValue(grey) + (GetRValue(rim) - GetRValue(grey)) * 15 / 30);
    EXPECT_EQ(GetGValue(half), GetGValue(grey) + (GetGValue(rim) - GetGValue(grey)) * 15 / 30);
}

TEST_F(HueWheelTest, SquareOutsideTheWheelIsButtonFaceAndNothingBeyondIt)
{
    drawWheel();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Corners of the 101 x 61 square and a point just outside the rim.
    EXPECT_EQ(canvasPixel(5, 5), face);
    EXPECT_EQ(canvasPixel(105, 65), face);
    EXPECT_EQ(canvasPixel(87, 35), face);
    EXPECT_EQ(canvasPixel(106, 35), RGB(255, 255, 255));
    EXPECT_EQ(canvasPixel(50, 66), RGB(255, 255, 255));
    EXPECT_EQ(canvasPixel(4, 4), RGB(255, 255, 255));
}

TEST(BlendPath, DirectBlendIsAChordBetweenTheTwoRimPoints)
{
    const RECT rect{0, 0, 100, 60};
    const ColorValue red = rgb(255, 0, 0);
    const ColorValue blue = rgb(0, 0, 255);
    POINT points[CLR_BLEND_PATH_MAX_POINTS];
    ASSERT_EQ(ClrGetBlendPathPoints(&rect, &red, &blue, 0, points), 2);
    // Point 0 is the last colour: hue 240 lies below the centre on the screen (coordinates are
    // truncated: 50 - 15.000000000000004 gives 34).
    EXPECT_EQ(points[0].x, 34);
    EXPECT_EQ(points[0].y, 55);
    EXPECT_EQ(points[1].x, 80);
    EXPECT_EQ(points[1].y, 30);
}

TEST(BlendPath, HueBlendFollowsTheRimTheWayTheDirectionSays)
{
    const RECT rect{0, 0, 100, 60};
    const ColorValue red = rgb(255, 0, 0);
    const ColorValue green = rgb(0, 255, 0);
    struct DirectionCase {
        int direction;
        bool below; // the arc passes under the centre (through blue)
    };
    for (const DirectionCase& c : {DirectionCase{1, true}, DirectionCase{2, false}}) {
        SCOPED_TRACE(c.direction);
        POINT points[CLR_BLEND_PATH_MAX_POINTS];
        ASSERT_EQ(ClrGetBlendPathPoints(&rect, &red, &green, c.direction, points), CLR_BLEND_PATH_MAX_POINTS);
        // The ends are not smoothed: green first (point 0), red last.
        EXPECT_EQ(points[0].x, 35);
        EXPECT_EQ(points[0].y, 4);
        EXPECT_EQ(points[32].x, 80);
        EXPECT_EQ(points[32].y, 30);
        EXPECT_EQ(points[16].y > 30, c.below);
        for (int k = 0; k < CLR_BLEND_PATH_MAX_POINTS; ++k) {
            const double distance = std::hypot(points[k].x - 50.0, points[k].y - 30.0);
            EXPECT_LE(distance, 32.0) << k;
            EXPECT_GE(distance, 25.0) << k; // smoothing pulls the arc in only a little
        }
    }
}

TEST(BlendPath, GreysStayAtTheCentre)
{
    const RECT rect{10, 10, 70, 50};
    const ColorValue dark = rgb(40, 40, 40);
    const ColorValue light = rgb(200, 200, 200);
    for (int mode : {0, 1, 2}) {
        POINT points[CLR_BLEND_PATH_MAX_POINTS];
        const int count = ClrGetBlendPathPoints(&rect, &dark, &light, mode, points);
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(points[k].x, 40);
            EXPECT_EQ(points[k].y, 30);
        }
    }
    POINT points[CLR_BLEND_PATH_MAX_POINTS];
    EXPECT_EQ(ClrGetBlendPathPoints(&rect, nullptr, &light, 0, points), 0);
}

TEST_F(HueWheelTest, PathPointsLieOnTheWheelColoursTheyStandFor)
{
    drawWheel();
    const RECT rect{5, 5, 105, 65};
    const ColorValue red = rgb(255, 0, 0);
    const ColorValue blue = rgb(0, 0, 255);
    POINT points[CLR_BLEND_PATH_MAX_POINTS];
    ASSERT_EQ(ClrGetBlendPathPoints(&rect, &red, &blue, 0, points), 2);
    const COLORREF underBlue = canvasPixel(points[0].x, points[0].y);
    EXPECT_GT(GetBValue(underBlue), GetRValue(underBlue) + 100);
    EXPECT_GT(GetBValue(underBlue), GetGValue(underBlue) + 100);

    ClrDrawBlendPath(m_canvas, &rect, &red, &blue, 0);
    // The chord from (40, 60) to (85, 35) passes its middle in black.
    EXPECT_EQ(canvasPixel(points[0].x, points[0].y), RGB(0, 0, 0));
    const int midX = (points[0].x + points[1].x) / 2;
    const int midY = (points[0].y + points[1].y) / 2;
    bool black = false;
    for (int dy = -1; dy <= 1; ++dy)
        black = black || canvasPixel(midX, midY + dy) == RGB(0, 0, 0);
    EXPECT_TRUE(black);
}

} // namespace
} // namespace colouruitest
