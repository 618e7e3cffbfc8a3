// The colour control's pickers on the headless display: geometry, modes, the point-to-colour
// mappings, the pictures, the mouse and the messages of the cube, wheel, plane, disc, ramp and
// blend grid modes.
#include "imaging/imgimage.h"
#include "tests/colourui/colorctrl_fixture.h"

#include <cstring>

namespace colouruitest {
namespace {

ColorValue colourOf(WORD model, int b8, int b9, int b10, int b11)
{
    return ColorValue{model, ClrPaletteUser, 0,
                      {static_cast<BYTE>(b8), static_cast<BYTE>(b9), static_cast<BYTE>(b10), static_cast<BYTE>(b11)}};
}

// A control state with the geometry of an area, without a window (the mappings read only fields).
ColorCtrlState geometry(int width, int height, int mode)
{
    ColorCtrlState s;
    s.ctrlRect = {0, 0, width - 1, height - 1};
    ClrCtrlLayout(&s);
    s.mode = mode;
    return s;
}

// The picture's pixel at a client point as (red, green, blue), and its mask byte.
COLORREF picturePixel(const ColorCtrlState& s, int x, int y)
{
    const BYTE* p = ImgPixelAddress(s.picture, x, s.picture->height - 1 - y);
    return RGB(p[2], p[1], p[0]);
}

int maskAt(const ColorCtrlState& s, int x, int y)
{
    return *ImgPixelAddress(s.pictureMask, x, s.pictureMask->height - 1 - y);
}

TEST(ColorCtrlLayout, AHundredPixelSquareGivesTheDiscTheCubeAndTheSlider)
{
    const ColorCtrlState s = geometry(100, 100, 1);
    EXPECT_EQ(s.discRadius, 35);
    EXPECT_EQ(s.discX, 39);
    EXPECT_EQ(s.discY, 50);
    const POINT expected[7] = {{39, 12}, {39, 50}, {9, 69}, {69, 69}, {39, 88}, {9, 31}, {69, 31}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.cubePoints[i].x, expected[i].x);
        EXPECT_EQ(s.cubePoints[i].y, expected[i].y);
    }
    EXPECT_EQ(s.sliderRect.left, 82);
    EXPECT_EQ(s.sliderRect.right, 92);
    EXPECT_EQ(s.sliderRect.top, 6);
    EXPECT_EQ(s.sliderRect.bottom, 94);
    // The ramp is centred in the width the ramp modes take (the slider's right edge + 5).
    EXPECT_EQ(s.rampRect.left + s.rampRect.right, s.sliderRect.right + 5 - 1);
    EXPECT_EQ(s.rampRect.right - s.rampRect.left, 80);
}

TEST(ColorCtrlLayout, LineHelpers)
{
    EXPECT_EQ(ClrCtrlLineY(5, 3, 0, 3, 10), 0); // a vertical line has no y for an x
    EXPECT_EQ(ClrCtrlLineY(5, 0, 0, 10, 20), 10);
    POINT untouched{-7, -7};
    EXPECT_FALSE(ClrCtrlIntersectLines(&untouched, 0, 0, 10, 10, 0, 5, 10, 15)); // parallel
    EXPECT_EQ(untouched.x, -7);
    EXPECT_EQ(untouched.y, -7);
    POINT crossing{};
    ASSERT_TRUE(ClrCtrlIntersectLines(&crossing, 0, 0, 10, 10, 0, 10, 10, 0));
    EXPECT_EQ(crossing.x, 5);
    EXPECT_EQ(crossing.y, 5);
    ASSERT_TRUE(ClrCtrlIntersectLines(&crossing, 4, 0, 4, 10, 0, 2, 10, 12)); // the first is vertical
    EXPECT_EQ(crossing.x, 4);
    EXPECT_EQ(crossing.y, 6);
    EXPECT_EQ(ClrCtrlValueAlong(0, 100, 0, 0, 0, 25, 0, 255), 191); // vertical: along y
    EXPECT_EQ(ClrCtrlValueAlong(0, 0, 100, 10, 50, 3, 0, 100), 50); // mostly horizontal: along x
    const POINT along = ClrCtrlPointAlong(0, 0, 100, -50, 51, 0, 255);
    EXPECT_EQ(along.x, 20);
    EXPECT_EQ(along.y, -10);
}

struct MappingCase {
    const char* name;
    int mode;
    POINT point;
    ColorValue from;
    Components expected;
    int track;
};

TEST(ColorCtrlMapping, PointsGiveTheColoursOfTheirMode)
{
    // 100 x 100: R 35 and centre (39, 50); 201 x 101 for the wheel: square half 40 at (57, 50),
    // wheel of radius 20 at (82, 30).
    const ColorValue lab = colourOf(ClrModelLab, 60, 0, 0, 0);
    const ColorValue yiq = colourOf(ClrModelYIQ, 90, 0, 0, 0);
    const ColorValue hls = colourOf(ClrModelHLS, 0, 0, 128, 0);
    const ColorValue hsb = colourOf(ClrModelHSB, 40, 0, 100, 200);
    const MappingCase cases[] = {
        {"Lab left edge", 7, {4, 50}, lab, {ClrModelLab, 60, 128, 0, 0}, 0},
        {"Lab right edge", 7, {74, 50}, lab, {ClrModelLab, 60, 127, 0, 0}, 0},
        {"Lab top edge", 7, {39, 5}, lab, {ClrModelLab, 60, 0, 127, 0}, 0},
        {"Lab bottom edge", 7, {39, 95}, lab, {ClrModelLab, 60, 0, 128, 0}, 0},
        {"Lab beyond the plane clamps", 7, {-40, 200}, lab, {ClrModelLab, 60, 128, 128, 0}, 0},
        {"YIQ left bottom", 9, {4, 95}, yiq, {ClrModelYIQ, 90, 0, 0, 0}, 0},
        {"YIQ right top", 9, {74, 5}, yiq, {ClrModelYIQ, 90, 255, 255, 0}, 0},
        {"YIQ centre", 9, {39, 50}, yiq, {ClrModelYIQ, 90, 127, 127, 0}, 0},
        {"HLS rim at hue 0", 10, {74, 50}, hls, {ClrModelHLS, 0, 0, 128, 255}, 0},
        {"HLS up at hue 90", 10, {39, 33}, hls, {ClrModelHLS, 90, 0, 128, 123}, 0},
        {"HLS left at hue 180", 10, {29, 50}, hls, {ClrModelHLS, 180, 0, 128, 72}, 0},
        {"HLS black: radius 1", 10, {39, 48}, colourOf(ClrModelHLS, 0, 0, 0, 0), {ClrModelHLS, 90, 0, 0, 255}, 0},
        {"HSB ring at hue 0", 3, {100, 30}, hsb, {ClrModelHSB, 0, 0, 100, 200}, 3},
        {"HSB ring at hue 90", 3, {82, 12}, hsb, {ClrModelHSB, 90, 0, 100, 200}, 3},
        {"HSB pure hue corner", 3, {17, 90}, hsb, {ClrModelHSB, 40, 0, 255, 255}, 1},
        {"HSB white corner", 3, {17, 10}, hsb, {ClrModelHSB, 40, 0, 0, 255}, 1},
        {"HSB right of the triangle", 3, {102, 80}, hsb, {ClrModelHSB, 40, 0, 0, 0}, 1},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorCtrlState s = c.mode == 3 ? geometry(201, 101, 3) : geometry(100, 100, c.mode);
        ColorValue out{};
        EXPECT_EQ(ClrCtrlPointToColor(&s, c.point, &out, &c.from), c.track);
        EXPECT_EQ(components(out), c.expected);
        EXPECT_EQ(out.paletteType, ClrPaletteUser);
    }
}

TEST(ColorCtrlMapping, TheWheelsHoleAndADragOfTheWheel)
{
    ColorCtrlState s = geometry(201, 101, 3);
    const ColorValue hsb = colourOf(ClrModelHSB, 40, 0, 100, 200);
    ColorValue out = colourOf(ClrModelNone, 1, 2, 3, 4);
    // Inside the ring's hole nothing changes while nothing is dragged.
    EXPECT_EQ(ClrCtrlPointToColor(&s, {94, 30}, &out, &hsb), 0);
    EXPECT_EQ(out.model, ClrModelNone);
    // Once the wheel is dragged every point changes only the hue.
    s.trackPart = 3;
    EXPECT_EQ(ClrCtrlPointToColor(&s, {0, 30}, &out, &hsb), 3);
    EXPECT_EQ(components(out), (Components{ClrModelHSB, 180, 0, 100, 200}));
}

TEST(ColorCtrlMapping, AWidePlaneStillRunsFromZeroTo255)
{
    ColorCtrlState s = geometry(100, 100, 9);
    s.discRadius = 150;
    s.discX = 160;
    const ColorValue yiq = colourOf(ClrModelYIQ, 10, 0, 0, 0);
    ColorValue out{};
    for (const auto& [x, expected] : {std::pair{10, 0}, std::pair{160, 127}, std::pair{310, 255}}) {
        ClrCtrlPointToColor(&s, {x, 50}, &out, &yiq);
        EXPECT_EQ(out.comp[1], expected) << x;
    }
}

TEST(ColorCtrlMapping, ColoursMapBackToTheirPoints)
{
    const ColorValue colours[] = {
        colourOf(ClrModelLab, 50, 40, 0xE0, 0), colourOf(ClrModelYIQ, 0, 200, 30, 0),
        colourOf(ClrModelHLS, 45, 0, 100, 180), colourOf(ClrModelHLS, 0x2C, 1, 200, 90),
        colourOf(ClrModelHSB, 10, 0, 128, 128),
    };
    const int modes[] = {7, 9, 10, 10, 3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ColorCtrlState s = modes[i] == 3 ? geometry(201, 101, 3) : geometry(201, 201, modes[i]);
        s.trackPart = modes[i] == 3 ? 1 : 0;
        POINT p{};
        ClrCtrlColorToPoint(&s, &p, &colours[i]);
        ColorValue back{};
        ClrCtrlPointToColor(&s, p, &back, &colours[i]);
        const int hue = back.comp[0] | (back.comp[1] << 8);
        const int expectedHue = colours[i].comp[0] | (colours[i].comp[1] << 8);
        if (modes[i] == 10) {
            EXPECT_NEAR(hue, expectedHue, 3);
            EXPECT_NEAR(back.comp[3], colours[i].comp[3], 12);
        } else if (modes[i] == 3) {
            EXPECT_NEAR(back.comp[2], colours[i].comp[2], 8);
            EXPECT_NEAR(back.comp[3], colours[i].comp[3], 4);
        } else {
            EXPECT_NEAR(static_cast<signed char>(back.comp[1]), static_cast<signed char>(colours[i].comp[1]), 3);
            EXPECT_NEAR(static_cast<signed char>(back.comp[2]), static_cast<signed char>(colours[i].comp[2]), 3);
        }
    }
}

TEST_F(ColorCtrlTest, ModesSetTheirModelAndWidthAndCentreTheControl)
{
    struct ModeCase {
        int mode;
        Components colour;
        bool sliderWidth;
    };
    const ModeCase cases[] = {
        {1, {ClrModelRGB, 0, 0, 0, 0}, true},        {2, {ClrModelCMY, 0, 0, 0, 0}, true},
        {3, {ClrModelHSB, 0, 0, 0, 0}, true},        {5, {ClrModelCMYK255, 0, 0, 0, 0}, true},
        {6, {ClrModelGrey, 0, 0, 0, 0}, true},       {7, {ClrModelLab, 0, 0, 0, 0}, true},
        {8, {ClrModelGrey, 0, 0, 0, 0}, false},      {9, {ClrModelYIQ, 0, 0, 0, 0}, true},
        {10, {ClrModelHLS, 0, 0, 0, 0}, true},       {12, {ClrModelRGB, 0, 0, 0, 0}, false},
        {14, {ClrModelRegistration, 100, 100, 100, 100}, true}, {15, {ClrModelGrey, 0, 0, 0, 0}, true},
    };
    const RECT area = {10, 10, 210, 160};
    HWND control = make(30, area, 0);
    ASSERT_NE(control, nullptr);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, c.mode, nullptr));
        EXPECT_EQ(components(state(control).curColor), c.colour);
        EXPECT_TRUE(state(control).convertColors);
        RECT rect{};
        ClrCtrlGetChildRect(m_host, control, &rect);
        const int width = c.sliderWidth ? state(control).sliderRect.right + 5 : 200;
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.left, 10 + (200 - width) / 2);
        EXPECT_EQ(rect.bottom - rect.top, 151);
        EXPECT_EQ(rect.top, 10);
    }
    // Mode 11 and modes outside 1-15 are stored but change nothing else.
    RECT before{};
    ClrCtrlGetChildRect(m_host, control, &before);
    for (int mode : {11, 0, 16}) {
        EXPECT_FALSE(ClrCtrlSetMode(m_host, 30, mode, nullptr));
        EXPECT_EQ(state(control).mode, mode);
        RECT after{};
        ClrCtrlGetChildRect(m_host, control, &after);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
    EXPECT_FALSE(ClrCtrlSetMode(m_host, 99, 1, nullptr)); // no such control
    EXPECT_FALSE(ClrCtrlSetColor(m_host, 99, &state(control).curColor, TRUE, FALSE));
}

TEST_F(ColorCtrlTest, ModeEightTakesItsRampFromTheRecord)
{
    HWND control = make(30, {0, 0, 200, 100}, 0);
    PalListSetup record;
    record.rampColors[0] = rgb(10, 20, 30);
    record.rampColors[1] = rgb(200, 150, 100);
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 8, &record));
    EXPECT_EQ(components(state(control).rampStart), components(rgb(10, 20, 30)));
    EXPECT_EQ(components(state(control).rampEnd), components(rgb(200, 150, 100)));
    ::UpdateWindow(control);
    // The ramp runs from the start colour at the bottom to the end colour at the top.
    const RECT& ramp = state(control).rampRect;
    const int x = (ramp.left + ramp.right) / 2;
    EXPECT_TRUE(near(Pixel(control, x, ramp.top + 1), 198, 149, 100, 4));
    EXPECT_TRUE(near(Pixel(control, x, ramp.bottom - 6), 15, 23, 32, 6));
}

TEST_F(ColorCtrlTest, TheBlendGridConvertsItsCornersIntoTheBlendModel)
{
    HWND control = make(40, {0, 0, 200, 200}, 0);
    ::SendMessage(control, CCM_SETBLENDMODEL, 6, 0);
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 40, 13, nullptr));
    ColorValue corner{};
    ::SendMessage(control, CCM_GETCORNER, 2, reinterpret_cast<LPARAM>(&corner));
    EXPECT_EQ(components(corner), (Components{ClrModelHSB, 120, 0, 255, 255})); // the default green
    EXPECT_EQ(state(control).curColor.model, ClrModelHSB);
    ::SendMessage(control, CCM_GETCORNER, 4, reinterpret_cast<LPARAM>(&corner));
    EXPECT_EQ(components(corner), (Components{ClrModelHSB, 0, 0, 0, 255}));
}

TEST_F(ColorCtrlTest, SettingTheColourNotifiesTheHostUnlessSuppressed)
{
    HWND control = make(30, {0, 0, 200, 100}, 3);
    const ColorValue red = rgb(255, 0, 0);
    ASSERT_TRUE(ClrCtrlSetColor(m_host, 30, &red, TRUE, FALSE));
    ColorValue got{};
    ::SendMessage(control, CCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(components(got), (Components{ClrModelHSB, 0, 0, 255, 255})); // converted into the mode's model
    const auto notes = taken(CCN_COLORCHANGED);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, 30u);
    EXPECT_EQ(notes[0].second, 0);

    const ColorValue blue = rgb(0, 0, 255);
    ASSERT_TRUE(ClrCtrlSetColor(m_host, 30, &blue, TRUE, TRUE));
    EXPECT_TRUE(taken(CCN_COLORCHANGED).empty());
    ::SendMessage(control, CCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(components(got), (Components{ClrModelHSB, 240, 0, 255, 255}));
}

TEST_F(ColorCtrlTest, AControlPaintsNothingBeforeItIsSetUp)
{
    HWND control = ::CreateWindowEx(0, CLR_COLOR_CTRL_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, m_host,
                                    reinterpret_cast<HMENU>(31), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    ::UpdateWindow(control);
    Pump();
    EXPECT_FALSE(state(control).painted);
    EXPECT_TRUE(ClrCtrlSetUp(&m_context, m_host, FALSE, 31, nullptr, nullptr));
    ::InvalidateRect(control, nullptr, FALSE);
    ::UpdateWindow(control);
    EXPECT_TRUE(state(control).painted);
    // Destroying a control that never got a mode frees it without trouble.
    ::DestroyWindow(control);
    EXPECT_EQ(ClrCtrlGetState(control), nullptr);
    EXPECT_FALSE(ClrCtrlSetUp(&m_context, m_host, FALSE, 31, nullptr, nullptr));
}

TEST_F(ColorCtrlTest, MessagesThatDoNotFitTheMode)
{
    HWND control = make(30, {0, 0, 200, 150}, 1);
    EXPECT_EQ(::SendMessage(control, CCM_GETSELECTION, 0, 0), -1);
    EXPECT_EQ(::SendMessage(control, CCM_PALETTEQUERY, 0, 0), -1);
    EXPECT_EQ(::SendMessage(control, CCM_GETFIRSTVISIBLE, 0, 0), -1);
    EXPECT_EQ(ClrCtrlSetFirstVisible(control, 5), -1);
    EXPECT_EQ(::SendMessage(control, CCM_GETGRIDCOLUMNS, 0, 0), 3);
    EXPECT_EQ(::SendMessage(control, CCM_GETGRIDROWS, 10, 0), 25);
    EXPECT_EQ(::SendMessage(control, CCM_GETGRIDSIZE, 0, 0), 6);
    PalListSetup setup;
    setup.palette = &m_context;
    ::SendMessage(control, CCM_GETSETUP, 0, reinterpret_cast<LPARAM>(&setup));
    EXPECT_EQ(setup.palette, nullptr);
    EXPECT_EQ(setup.initialSelection, -1);

    // Corner 5 stores nothing.
    ColorValue before[4] = {};
    for (int corner = 1; corner <= 4; ++corner)
        ::SendMessage(control, CCM_GETCORNER, corner, reinterpret_cast<LPARAM>(&before[corner - 1]));
    const ColorValue red = rgb(255, 0, 0);
    ::SendMessage(control, CCM_SETCORNER, 5, reinterpret_cast<LPARAM>(&red));
    for (int corner = 1; corner <= 4; ++corner) {
        ColorValue after{};
        ::SendMessage(control, CCM_GETCORNER, corner, reinterpret_cast<LPARAM>(&after));
        EXPECT_EQ(std::memcmp(&after, &before[corner - 1], sizeof after), 0) << corner;
    }
    // A size index outside the table is not taken.
    ::SendMessage(control, CCM_SETGRIDSIZE, 11, 0);
    EXPECT_EQ(::SendMessage(control, CCM_GETGRIDSIZE, 0, 0), 6);
}

TEST_F(ColorCtrlTest, TheCubePictureShowsThreeFaces)
{
    // 201 x 151: R 70; cube top (74, 12), origin (74, 75), left (9, 106), right (139, 106).
    HWND control = make(30, {0, 0, 200, 150}, 1);
    const ColorCtrlState& s = state(control);
    ASSERT_NE(s.picture, nullptr);
    EXPECT_EQ(s.renderedMode, 1);
    // Face A lacks blue, face B green, face C red; the middle of each is about half and half.
    EXPECT_TRUE(near(picturePixel(s, 41, 59), 128, 128, 0, 8));
    EXPECT_TRUE(near(picturePixel(s, 107, 59), 128, 0, 128, 8));
    EXPECT_TRUE(near(picturePixel(s, 74, 106), 0, 128, 128, 8));
    EXPECT_TRUE(near(picturePixel(s, 9, 43), 255, 255, 0, 0)); // the top-left corner: red and green full
    EXPECT_EQ(maskAt(s, 41, 59), 255);
    EXPECT_EQ(maskAt(s, 2, 2), 0);
    // No holes: every pixel across the lower face's middle and down its centre is painted.
    for (int x = 12; x <= 136; ++x)
        ASSERT_EQ(maskAt(s, x, 106), 255) << x;
    for (int y = 78; y <= 134; ++y)
        ASSERT_EQ(maskAt(s, 74, y), 255) << y;
    // On screen, the same face and, outside the cube, the button face.
    EXPECT_TRUE(near(Pixel(control, 41, 59), 128, 128, 0, 8));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(near(Pixel(control, 2, 2), GetRValue(face), GetGValue(face), GetBValue(face), 0));
    // The value slider of black runs from black at the bottom to white at the top.
    const RECT& slider = s.sliderRect;
    const int n = slider.bottom - slider.top;
    const int r = n - 1 - 14;
    const int level = 255 * r / n;
    EXPECT_TRUE(near(Pixel(control, (slider.left + slider.right) / 2, slider.top + 14), level, level, level, 2));

    // The CMY cube shows the complementary colours; the CMYK cube keeps the same picture in
    // CMYK pixels, made anew.
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 2, nullptr));
    ::UpdateWindow(control);
    EXPECT_TRUE(near(picturePixel(s, 9, 43), 0, 0, 255, 0));
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 5, nullptr));
    ::UpdateWindow(control);
    EXPECT_EQ(s.picture->type, 3u);
    const BYTE* cmyk = ImgPixelAddress(s.picture, 9, s.picture->height - 1 - 43);
    EXPECT_EQ(cmyk[0], 255);
    EXPECT_EQ(cmyk[1], 255);
    EXPECT_EQ(cmyk[2], 0);
    EXPECT_EQ(cmyk[3], 0);
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 1, nullptr));
    ::UpdateWindow(control);
    EXPECT_EQ(s.picture->type, 1u);
    EXPECT_EQ(s.renderedMode, 1);
}

TEST_F(ColorCtrlTest, TheWheelDiscAndPlanePictures)
{
    // 201 x 101: square half 40 at (57, 50); wheel radius 20 at (82, 30); disc radius 45 at (49, 50).
    HWND control = make(30, {0, 0, 200, 100}, 3);
    const ColorCtrlState& s = state(control);
    ASSERT_NE(s.picture, nullptr);
    EXPECT_TRUE(near(picturePixel(s, 17, 89), 255, 0, 0, 0));   // hue 0: pure red at the bottom left
    EXPECT_TRUE(near(picturePixel(s, 17, 10), 255, 252, 252, 1)); // white at the top left
    EXPECT_TRUE(near(picturePixel(s, 95, 89), 6, 0, 0, 6));     // black at the bottom right
    EXPECT_EQ(maskAt(s, 60, 15), 0);                            // the upper right half stays background
    EXPECT_TRUE(near(picturePixel(s, 102, 30), 255, 0, 0, 0));  // the ring's rim at hue 0
    EXPECT_TRUE(near(picturePixel(s, 62, 30), 0, 255, 255, 0)); // and at hue 180
    EXPECT_EQ(maskAt(s, 82, 30), 0);                            // the ring's hole

    // The HLS disc: its radius follows the lightness, grey in the middle, full hue at the rim.
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 10, nullptr));
    const ColorValue hls = colourOf(ClrModelHLS, 0, 0, 128, 0);
    ClrCtrlSetColor(m_host, 30, &hls, TRUE, TRUE);
    ::UpdateWindow(control);
    EXPECT_TRUE(near(picturePixel(s, 49, 50), 128, 128, 128, 1));
    EXPECT_TRUE(near(picturePixel(s, 94, 50), 255, 1, 1, 2));
    EXPECT_EQ(maskAt(s, 96, 50), 0);
    const ColorValue black = colourOf(ClrModelHLS, 0, 0, 0, 0);
    ClrCtrlSetColor(m_host, 30, &black, TRUE, TRUE);
    ::UpdateWindow(control);
    EXPECT_EQ(maskAt(s, 50, 50), 255); // lightness 0: a disc of radius 1
    EXPECT_EQ(maskAt(s, 51, 50), 0);

    // The YIQ plane covers the disc's square, rows 5 to H - 6 from the bottom.
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 30, 9, nullptr));
    const ColorValue yiq = colourOf(ClrModelYIQ, 128, 0, 0, 0);
    ClrCtrlSetColor(m_host, 30, &yiq, TRUE, TRUE);
    ::UpdateWindow(control);
    EXPECT_EQ(maskAt(s, 4, 50), 255);
    EXPECT_EQ(maskAt(s, 93, 50), 255);
    EXPECT_EQ(maskAt(s, 94, 50), 0);
    EXPECT_EQ(maskAt(s, 49, 95), 255);
    EXPECT_EQ(maskAt(s, 49, 96), 0);
    // The bottom-left corner is I = 0, Q = 0 at Y 128.
    ColorValue corner{};
    const ColorValue cornerYiq = colourOf(ClrModelYIQ, 128, 0, 0, 0);
    ClrConvertColor(&corner, ClrModelRGB, &cornerYiq);
    EXPECT_TRUE(near(picturePixel(s, 4, 95), corner.comp[2], corner.comp[1], corner.comp[0], 0));
}

TEST_F(ColorCtrlTest, ATouchOnTheOriginLiesInAllThreeFaces)
{
    HWND control = make(30, {0, 0, 200, 150}, 1);
    const ColorValue grey = rgb(200, 200, 200);
    ClrCtrlSetColor(m_host, 30, &grey, TRUE, TRUE);
    Press(control, 74, 75);
    Release(control, 74, 75);
    EXPECT_EQ(components(state(control).curColor), components(rgb(0, 0, 0)));
    EXPECT_FALSE(taken(CCN_COLORCHANGED).empty());

    // A press on face A sets red and green, with no blue.
    Press(control, 41, 59);
    Release(control, 41, 59);
    const ColorValue& c = state(control).curColor;
    EXPECT_EQ(c.comp[0], 0);
    EXPECT_NEAR(c.comp[1], 128, 8);
    EXPECT_NEAR(c.comp[2], 128, 8);
}

TEST_F(ColorCtrlTest, DraggingACubeHandleChangesOneComponent)
{
    HWND control = make(30, {0, 0, 200, 150}, 1);
    const ColorValue colour = rgb(0, 255, 0); // the green handle sits at the left point
    ClrCtrlSetColor(m_host, 30, &colour, TRUE, TRUE);
    Press(control, 9, 106);
    EXPECT_EQ(state(control).trackPart, 2);
    EXPECT_EQ(components(state(control).curColor), components(colour)); // picked up, not changed
    MoveTo(control, 41, 90);
    Release(control, 41, 90);
    EXPECT_NEAR(state(control).curColor.comp[1], 128, 6);
    EXPECT_EQ(state(control).curColor.comp[0], 0);
    EXPECT_EQ(state(control).curColor.comp[2], 0);
    EXPECT_EQ(state(control).trackPart, 0);
}

TEST_F(ColorCtrlTest, RampPressesBeyondItsEndsTakeTheEndValues)
{
    HWND control = make(30, {0, 0, 200, 100}, 6);
    const RECT& ramp = state(control).rampRect;
    const int x = (ramp.left + ramp.right) / 2;
    Press(control, x, 1);
    EXPECT_EQ(components(state(control).curColor), (Components{ClrModelGrey, 255, 0, 0, 0}));
    EXPECT_EQ(state(control).trackPart, 4);
    MoveTo(control, x, 99);
    EXPECT_EQ(components(state(control).curColor), (Components{ClrModelGrey, 0, 0, 0, 0}));
    Release(control, x, 99);
    // The ramp itself: white at the top, black at the bottom.
    EXPECT_TRUE(near(Pixel(control, x + 20, ramp.top + 1), 249, 249, 249, 3));
    EXPECT_TRUE(near(Pixel(control, x + 20, ramp.bottom - 1), 0, 0, 0, 3));
}

TEST_F(ColorCtrlTest, TheWheelsHandlesArePickedUpAndItsRingSetsTheHue)
{
    HWND control = make(30, {0, 0, 200, 100}, 3);
    const ColorValue hsb = colourOf(ClrModelHSB, 0, 0, 255, 255);
    ClrCtrlSetColor(m_host, 30, &hsb, TRUE, TRUE);
    // On the square's marker: picked up without a change.
    POINT marker{};
    ClrCtrlColorToPoint(&state(control), &marker, &hsb);
    Press(control, marker.x, marker.y);
    EXPECT_EQ(state(control).trackPart, 1);
    EXPECT_TRUE(taken(CCN_COLORCHANGED).empty());
    Release(control, marker.x, marker.y);
    taken(CCN_COLORCHANGED);
    // On the ring at the top: hue 90 at once.
    Press(control, 82, 11);
    EXPECT_EQ(state(control).trackPart, 3);
    EXPECT_EQ(state(control).curColor.comp[0], 90);
    EXPECT_FALSE(taken(CCN_COLORCHANGED).empty());
    MoveTo(control, 20, 30); // dragging the hue: only the hue follows, wherever the pointer is
    Release(control, 20, 30);
    EXPECT_EQ(components(state(control).curColor), (Components{ClrModelHSB, 180, 0, 255, 255}));
}

TEST_F(ColorCtrlTest, TheLightnessSliderTellsTheHostOnlyWhenReleased)
{
    HWND control = make(30, {0, 0, 200, 100}, 10);
    const ColorValue hls = colourOf(ClrModelHLS, 0, 0, 128, 200);
    ClrCtrlSetColor(m_host, 30, &hls, TRUE, TRUE);
    ::UpdateWindow(control);
    const RECT& slider = state(control).sliderRect;
    const int x = (slider.left + slider.right) / 2;
    Press(control, x, 70); // below the handle: the slider jumps there
    EXPECT_EQ(state(control).trackPart, 2);
    EXPECT_EQ(taken(CCN_COLORCHANGED).size(), 1u);
    MoveTo(control, x, 30);
    EXPECT_TRUE(taken(CCN_COLORCHANGED).empty());
    EXPECT_NE(state(control).rubberRadius, 0);
    const int lightness = state(control).curColor.comp[2];
    Release(control, x, 30);
    EXPECT_EQ(taken(CCN_COLORCHANGED).size(), 1u);
    EXPECT_EQ(state(control).curColor.comp[2], lightness);
    EXPECT_EQ(state(control).rubberRadius, 0);
    // The disc is made again at the new lightness.
    ::UpdateWindow(control);
    EXPECT_EQ(maskAt(state(control), 49 + ClrCtrlLightnessRadius(45, lightness, 1), 50), 255);
}

TEST_F(ColorCtrlTest, AClickInTheDiscPicksWithinTheLightnessRadius)
{
    HWND control = make(30, {0, 0, 200, 100}, 10);
    const ColorValue hls = colourOf(ClrModelHLS, 0, 0, 128, 0);
    ClrCtrlSetColor(m_host, 30, &hls, TRUE, TRUE);
    ::UpdateWindow(control);
    Press(control, 49, 50 - 20);
    Release(control, 49, 50 - 20);
    EXPECT_EQ(components(state(control).curColor), (Components{ClrModelHLS, 90, 0, 128, 113}));
    // Black: only the centre picks.
    const ColorValue black = colourOf(ClrModelHLS, 0, 0, 0, 0);
    ClrCtrlSetColor(m_host, 30, &black, TRUE, TRUE);
    taken(CCN_COLORCHANGED);
    Press(control, 49, 40);
    Release(control, 49, 40);
    EXPECT_TRUE(taken(CCN_COLORCHANGED).empty());
}

TEST_F(ColorCtrlTest, TheBlendGrid)
{
    HWND control = make(40, {0, 0, 200, 200}, 13);
    ColorCtrlState& s = state(control);
    ASSERT_NE(s.gridColors, nullptr);
    EXPECT_EQ(s.gridCells, 81);
    // The corners hold the corner colours; the middle of the top row is halfway black to green.
    EXPECT_EQ(components(s.gridColors[0]), components(rgb(0, 0, 0)));
    EXPECT_EQ(components(s.gridColors[8]), components(rgb(0, 255, 0)));
    EXPECT_EQ(components(s.gridColors[72]), components(rgb(0, 0, 255)));
    EXPECT_EQ(components(s.gridColors[80]), components(rgb(255, 255, 255)));
    EXPECT_NEAR(s.gridColors[4].comp[1], 128, 2);

    ::SendMessage(control, CCM_SETGRIDSIZE, 10, 0);
    EXPECT_EQ(s.gridCells, 625);
    EXPECT_EQ(s.gridColumns, 25);

    // Equal corners give one colour everywhere.
    LONG autoRebuild = 0;
    ::SendMessage(control, CCM_TOGGLEAUTOREBUILD, 0, 0);
    ::SendMessage(control, CCM_GETAUTOREBUILD, 0, reinterpret_cast<LPARAM>(&autoRebuild));
    EXPECT_EQ(autoRebuild, 1);
    ::SendMessage(control, CCM_SETGRIDSIZE, 1, 0);
    const ColorValue olive = rgb(128, 128, 0);
    for (int corner = 1; corner <= 4; ++corner)
        ::SendMessage(control, CCM_SETCORNER, corner, reinterpret_cast<LPARAM>(&olive));
    for (int i = 0; i < s.gridCells; ++i)
        EXPECT_EQ(components(s.gridColors[i]), components(olive)) << i;

    // Whole values are compared: another palette field is another colour.
    ColorValue other = s.gridColors[5];
    EXPECT_EQ(::SendMessage(control, CCM_FINDCELL, 0, reinterpret_cast<LPARAM>(&other)), 0);
    other.paletteType = 7;
    EXPECT_EQ(::SendMessage(control, CCM_FINDCELL, 0, reinterpret_cast<LPARAM>(&other)), -1);
}

TEST_F(ColorCtrlTest, PressingAndSelectingGridCells)
{
    HWND control = make(40, {0, 0, 200, 200}, 13);
    ColorCtrlState& s = state(control);
    ::SendMessage(control, CCM_SETGRIDSIZE, 0, 0); // 3 x 3
    ::UpdateWindow(control);
    const int w = s.gridCellWidth;
    const int h = s.gridCellHeight;
    EXPECT_EQ(ClrCtrlGridHitTest(&s, 1 + w + 2, 1 + h + 2), 4);
    EXPECT_EQ(ClrCtrlGridHitTest(&s, 1 + 3 * w + 2, 5), -1); // right of the grid
    EXPECT_EQ(ClrCtrlGridHitTest(&s, 5, 1 + 3 * h + 2), 8);  // below it: the last cell
    Press(control, 1 + w + 2, 1 + 2);
    Release(control, 1 + w + 2, 1 + 2);
    EXPECT_EQ(s.gridSelection, 1);
    EXPECT_EQ(components(s.curColor), components(s.gridColors[1]));
    EXPECT_FALSE(taken(CCN_COLORCHANGED).empty());
    // A release outside the grid hands the colour to the host as a drop.
    Press(control, 5, 5);
    Release(control, 250, 5);
    EXPECT_EQ(taken(CCM_DROP).size(), 1u);

    // Selecting the selected cell again does nothing, except for cell 0.
    ::SendMessage(control, CCM_SELECTCELL, 2, 0);
    s.curColor = rgb(1, 2, 3);
    ::SendMessage(control, CCM_SELECTCELL, 2, 0);
    EXPECT_EQ(components(s.curColor), components(rgb(1, 2, 3)));
    ::SendMessage(control, CCM_SELECTCELL, 0, 0);
    s.curColor = rgb(1, 2, 3);
    ::SendMessage(control, CCM_SELECTCELL, 0, 0);
    EXPECT_EQ(components(s.curColor), components(s.gridColors[0]));
}

TEST_F(ColorCtrlTest, MarkersMoveWithoutRepaintingWhereThePictureStays)
{
    HWND control = make(30, {0, 0, 200, 100}, 9);
    const ColorValue first = colourOf(ClrModelYIQ, 128, 50, 50, 0);
    ClrCtrlSetColor(m_host, 30, &first, TRUE, TRUE);
    ::UpdateWindow(control);
    const ColorCtrlState& s = state(control);
    POINT oldPoint{}, newPoint{};
    ClrCtrlColorToPoint(&s, &oldPoint, &first);
    const COLORREF oldCorner = Pixel(control, oldPoint.x - 4, oldPoint.y + 4);
    EXPECT_EQ(oldCorner, picturePixel(s, oldPoint.x - 4, oldPoint.y + 4) ^ RGB(255, 255, 255));

    // Only I and Q change: the marker moves in exclusive-or, the plane is not painted again.
    const ColorValue second = colourOf(ClrModelYIQ, 128, 200, 200, 0);
    ClrCtrlSetColor(m_host, 30, &second, TRUE, TRUE);
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(control, &update, FALSE));
    ClrCtrlColorToPoint(&s, &newPoint, &second);
    EXPECT_EQ(Pixel(control, oldPoint.x - 4, oldPoint.y + 4), picturePixel(s, oldPoint.x - 4, oldPoint.y + 4));
    EXPECT_EQ(Pixel(control, newPoint.x - 4, newPoint.y + 4),
              picturePixel(s, newPoint.x - 4, newPoint.y + 4) ^ RGB(255, 255, 255));
    // Y changes the plane itself.
    const ColorValue third = colourOf(ClrModelYIQ, 30, 200, 200, 0);
    ClrCtrlSetColor(m_host, 30, &third, TRUE, TRUE);
    EXPECT_TRUE(::GetUpdateRect(control, &update, FALSE));
}

TEST_F(ColorCtrlTest, TheCmykCubeCountsEveryColourAsAChange)
{
    make(30, {0, 0, 200, 150}, 5);
    const ColorValue colour = cmyk255(10, 20, 30, 40);
    ClrCtrlSetColor(m_host, 30, &colour, TRUE, FALSE);
    ClrCtrlSetColor(m_host, 30, &colour, TRUE, FALSE);
    EXPECT_EQ(taken(CCN_COLORCHANGED).size(), 2u);
}

} // namespace
} // namespace colouruitest
