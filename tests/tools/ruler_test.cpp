// The measuring rulers on the headless display: the scale arithmetic, the ticks drawn where a
// slide view's mapping puts the ruler's values at two zoom levels and after scrolling, and the
// gestures: a line dragged out of a ruler runs the guideline behaviour with the drop point, the
// corner dragged moves the zero point, a press without moving does nothing.
#include "tests/views/viewtest.h"

#include "controls/ruler.h"
#include "document/guideline.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/window/display.h"
#include "views/behaviordesktop.h"
#include "views/rulermanager.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cmath>
#include <vector>

namespace viewtest {
namespace {

// ---------------------------------------------------------------------------------------------
// Scale arithmetic

TEST(RulerScale, MajorIntervalAndSubdivisions)
{
    const struct {
        const char* name;
        UnitType unit;
        double resolution;
        double scale;
        double interval;
        double pixels;
        int parts;
    } cases[] = {
        // 300 pixels an inch at scale 1: 40 pixels are 0.133 inch, so 0.2 inch of 60 pixels; 0.2
        // is not reproduced by 0.1 x 10 nor by 0.2 x 5 in doubles: 16 parts, halved to 8.
        {"inch at 300 dpi", UNIT_INCH, kRulerDefaultResolution, 1.0, 0.2, 60.0, 8},
        // Actual size on a 96 dpi screen: 0.5 inch of 48 pixels, ten parts halved to five.
        {"inch at actual size", UNIT_INCH, 1000000.0, 960000.0 / 254000.0, 0.5, 48.0, 5},
        // A third of actual size: 40 pixels are 1.25 inches, so two inches of 64 pixels in ten parts.
        {"inch at a third", UNIT_INCH, 1000000.0, 960000.0 / 762000.0, 2.0, 64.0, 10},
        // 40 pixels are 2.5 inches: above one the step is the ceiling, 3 inches of 48 pixels;
        // 3 inches start with 16 parts, halved to 8.
        {"inch far out", UNIT_INCH, 1000000.0, 0.63, 3.0, 48.0, 8},
        // 40 pixels are 2.3 millimetres: an interval of 3, not 5.
        {"millimetre", UNIT_MILLIMETRE, kRulerDefaultResolution, 40.0 / (2.3 * 300.0 / 25.4), 3.0,
         40.0 * 3.0 / 2.3, 10},
    };
    for (const auto& c : cases) {
        double pixels = 0.0;
        const double interval = RulerMajorInterval(c.unit, c.resolution, c.scale, &pixels);
        EXPECT_NEAR(interval, c.interval, 1e-9) << c.name;
        EXPECT_NEAR(pixels, c.pixels, 0.01) << c.name;
        EXPECT_EQ(RulerSubdivisions(c.unit, interval, pixels), c.parts) << c.name;
    }
    // Picas with 20 pixels: twelve parts, halved twice to three.
    EXPECT_EQ(RulerSubdivisions(UNIT_PICA, 1.0, 20.0), 3);
    // Intervals that 0.1 x 10 reproduces start with ten parts, the others with sixteen.
    EXPECT_EQ(RulerSubdivisions(UNIT_INCH, 1.0, 1000.0), 10);
    EXPECT_EQ(RulerSubdivisions(UNIT_INCH, 5.0, 1000.0), 10);
    EXPECT_EQ(RulerSubdivisions(UNIT_INCH, 3.0, 1000.0), 16);
    EXPECT_EQ(RulerSubdivisions(UNIT_INCH, 7.0, 1000.0), 16);
    // A tiny scale gives an interval of one.
    EXPECT_EQ(RulerMajorInterval(UNIT_INCH, 1000000.0, 1e-9, nullptr), 1.0);
}

TEST(RulerSetTest, NullSetAndMissingWindowsChangeNothing)
{
    EXPECT_EQ(RulerSetScale(nullptr, 1.0, 1.0), 0);
    EXPECT_EQ(RulerMoveTo(nullptr, POINT{0, 0}, 3), 0);
    RulerSet* set = RulerCreate();
    ASSERT_NE(set, nullptr);
    // No windows yet: the units stay inches, so the ruler still counts in inches.
    RulerSetUnits(set, UNIT_MILLIMETRE, 3);
    RulerSetResolution(set, 1000000.0, 0.5);
    RulerSetOriginValues(set, 10.0, 20.0, 3);
    EXPECT_EQ(RulerPixelOfValue(set, 1, 1.0), 10 + 25);
    // A resolution below one is the default of 300 pixels an inch.
    EXPECT_EQ(RulerPixelOfValue(set, 2, 1.0), 20 + 300);
    POINT origin{0, 0};
    RulerSetOriginValues(set, -2.5, 3.5, 3);
    RulerGetOrigin(set, &origin);
    EXPECT_EQ(origin.x, -3);
    EXPECT_EQ(origin.y, 4);
    RulerDestroy(set);
}

// ---------------------------------------------------------------------------------------------
// Rulers over a slide view

// A slide view with the desktop rulers along its top and left edges, given the view's scale and
// zero point the way the desktop page window gives them.
class RulerTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pRulers = new WDesktopRulers;
        ASSERT_TRUE(m_pRulers->Create(m_pFrame, m_pView));
        SIZE thickness;
        m_pRulers->GetThickness(&thickness);
        m_t = thickness.cx;
        // The view moves right and down by the rulers' thickness.
        RECT client;
        m_pFrame->GetClientRect(&client);
        m_pView->MoveWindow(m_t, m_t, client.right - m_t, client.bottom - m_t);
        m_pRulers->SetHorizontalResolution(1000000.0);
        m_pRulers->SetVerticalResolution(1000000.0);
        Pump();
        Sync();
    }
    void TearDown() override
    {
        delete m_pRulers;
        ViewTest::TearDown();
    }
    // The page's bottom-left corner is the zero point; the scale follows the zoom.
    void Sync()
    {
        const double scale = 960000.0 / m_pView->GetViewScale();
        m_pRulers->SetHorizontalScale(scale);
        m_pRulers->SetVerticalScale(scale);
        const SIZE page = m_pView->GetPageSize();
        POINT origin{-page.cx / 2, -page.cy / 2};
        m_pView->LPtoDP(&origin);
        m_pRulers->SetOrigin(origin.x, origin.y);
        m_pRulers->Redraw(1);
        Pump();
    }
    // The screen x of the horizontal ruler's tick at a world x, on the row just above the
    // ticks' foot.
    bool TickAtWorldX(LONG worldX)
    {
        POINT device{worldX, 0};
        m_pView->LPtoDP(&device);
        return TickNearDeviceX(device.x);
    }
    // Ink on the horizontal ruler above the view's client x.
    bool InkAtDeviceX(int x)
    {
        HWND ruler = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
        RECT rect;
        ::GetClientRect(ruler, &rect);
        POINT at{x, rect.bottom - 4};
        ::MapWindowPoints(m_pView->GetSafeHwnd(), ruler, &at, 1);
        at.y = rect.bottom - 4;
        ::ClientToScreen(ruler, &at);
        return isInk(at);
    }
    // A tick within a pixel of the view's x: the ruler and the view round on their own.
    bool TickNearDeviceX(int x) { return InkAtDeviceX(x - 1) || InkAtDeviceX(x) || InkAtDeviceX(x + 1); }
    bool TickAtWorldY(LONG worldY)
    {
        POINT device{0, worldY};
        m_pView->LPtoDP(&device);
        HWND ruler = RulerGetWindow(m_pRulers->GetRulerSet(), RulerVertical);
        RECT rect;
        ::GetClientRect(ruler, &rect);
        for (int dy = -1; dy <= 1; ++dy) {
            POINT at{0, device.y + dy};
            ::MapWindowPoints(m_pView->GetSafeHwnd(), ruler, &at, 1);
            at.x = rect.right - 4;
            ::ClientToScreen(ruler, &at);
            if (isInk(at))
                return true;
        }
        return false;
    }
    bool isInk(POINT screen)
    {
        HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
        const COLORREF colour = GetPixel(hdc, screen.x, screen.y);
        ReleaseDC(nullptr, hdc);
        return colour == GetSysColor(COLOR_BTNTEXT);
    }
    // World x of whole inches from the page's left edge, and the half-inch points between them.
    std::vector<LONG> inchesX(double step)
    {
        const SIZE page = m_pView->GetPageSize();
        std::vector<LONG> xs;
        for (double inch = 0.0; inch <= 10.0; inch += step)
            xs.push_back(static_cast<LONG>(-page.cx / 2 + inch * 254000.0));
        return xs;
    }
    // How many of the world points show a tick that lies inside the view.
    int ticksSeen(const std::vector<LONG>& xs, int* pInside)
    {
        RECT client;
        m_pView->GetClientRect(&client);
        int seen = 0;
        *pInside = 0;
        for (LONG x : xs) {
            POINT device{x, 0};
            m_pView->LPtoDP(&device);
            if (device.x <= 2 || device.x >= client.right - 60)
                continue;
            ++*pInside;
            seen += TickAtWorldX(x) ? 1 : 0;
        }
        return seen;
    }

    CSlideView* m_pView = nullptr;
    WDesktopRulers* m_pRulers = nullptr;
    int m_t = 0;
};

TEST_F(RulerTest, TicksFollowTheZoomAndTheScrollPosition)
{
    SavePng("fit");
    int inside = 0;
    // Zoomed to the page: a tick at every inch from the page's left edge.
    EXPECT_EQ(ticksSeen(inchesX(1.0), &inside), inside);
    EXPECT_GE(inside, 3);
    // Ticks stand at least five pixels apart: beside an inch tick there is bare face.
    POINT inch{inchesX(1.0)[3], 0};
    m_pView->LPtoDP(&inch);
    EXPECT_TRUE(TickNearDeviceX(inch.x));
    EXPECT_FALSE(InkAtDeviceX(inch.x + 2) && InkAtDeviceX(inch.x - 2));
    EXPECT_FALSE(InkAtDeviceX(inch.x + 3) || InkAtDeviceX(inch.x - 3));

    m_pView->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL_SIZE, 0);
    Pump();
    Sync();
    SavePng("actual");
    // Actual size: ticks every tenth of an inch too (half inches of five parts).
    EXPECT_EQ(ticksSeen(inchesX(0.1), &inside), inside);
    EXPECT_GE(inside, 20);

    // Scrolled right by 50 pixels: the same world points still carry ticks, at new places.
    const CPoint before = m_pView->GetDeviceScrollPosition();
    m_pView->ScrollToPosition(CPoint(before.x + 50, before.y + 30));
    Pump();
    Sync();
    SavePng("scrolled");
    EXPECT_EQ(m_pView->GetDeviceScrollPosition().x, before.x + 50);
    EXPECT_EQ(ticksSeen(inchesX(0.5), &inside), inside);
    EXPECT_GE(inside, 8);
    // The vertical ruler ticks each inch above the page's bottom edge.
    const SIZE page = m_pView->GetPageSize();
    RECT client;
    m_pView->GetClientRect(&client);
    int vertical = 0;
    for (double inch = 0.0; inch <= 7.5; inch += 0.5) {
        POINT device{0, static_cast<LONG>(-page.cy / 2 + inch * 254000.0)};
        const LONG worldY = device.y;
        m_pView->LPtoDP(&device);
        if (device.y <= 2 || device.y >= client.bottom - 2)
            continue;
        EXPECT_TRUE(TickAtWorldY(worldY)) << inch;
        ++vertical;
    }
    EXPECT_GE(vertical, 3);
}

// A line dragged out of the horizontal ruler into the view adds a horizontal guideline where
// it is dropped; a press that moves less than three pixels adds nothing.
TEST_F(RulerTest, DraggingFromARulerRunsTheGuidelineBehaviour)
{
    m_pRulers->SetBehaviors(new CVistGuidelineBehavior(WGuidelineBehavior::ModeVertical, m_pView),
                            new CVistGuidelineBehavior(WGuidelineBehavior::ModeHorizontal, m_pView), nullptr,
                            nullptr, nullptr, nullptr);
    CGuidelineArray* pGuidelines = m_pDoc->GetSlideGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    POINT press{200, m_t / 2};
    ::ClientToScreen(horizontal, &press);

    // Pressed and released in place: nothing.
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    platform::WinInjectMouseMove(press.x + 1, press.y + 1);
    platform::WinInjectMouseButton(VK_LBUTTON, false, press.x + 1, press.y + 1);
    Pump();
    EXPECT_TRUE(pGuidelines->empty());
    EXPECT_EQ(RulerGetState(m_pRulers->GetRulerSet()), 1);

    // Pressed again further along, so that the two presses make no double click.
    press.x += 120;
    POINT drop{250, 150};
    POINT dropScreen = drop;
    m_pView->ClientToScreen(&dropScreen);
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    platform::WinInjectMouseMove(press.x, press.y + 20);
    platform::WinInjectMouseMove(dropScreen.x, dropScreen.y);
    Pump();
    EXPECT_EQ(RulerGetState(m_pRulers->GetRulerSet()), 2);
    platform::WinInjectMouseButton(VK_LBUTTON, false, dropScreen.x, dropScreen.y);
    Pump();
    POINT world = drop;
    m_pView->DPtoLP(&world);
    ASSERT_EQ(pGuidelines->size(), 1u);
    EXPECT_EQ(pGuidelines->at(0)->GetOrientation(), 1);
    EXPECT_EQ(pGuidelines->at(0)->GetPosition(), world.y);
    POINT dropped{0, 0};
    RulerGetDropPoint(m_pRulers->GetRulerSet(), &dropped);
    EXPECT_EQ(dropped.x, drop.x);
    EXPECT_EQ(dropped.y, drop.y);
    SavePng("guideline");
}

// The corner dragged into the view moves the rulers' zero point there before the origin
// behaviour runs.
class RecordingOrigin : public WDropPointBehavior {
public:
    explicit RecordingOrigin(POINT* pSeen) : m_pSeen(pSeen) {}
    BOOL Run() override
    {
        *m_pSeen = GetPoint();
        return TRUE;
    }

private:
    POINT* m_pSeen;
};

TEST_F(RulerTest, DraggingTheCornerMovesTheZeroPoint)
{
    POINT seen{-1, -1};
    m_pRulers->SetOriginBehavior(new RecordingOrigin(&seen), nullptr);
    HWND corner = RulerGetWindow(m_pRulers->GetRulerSet(), RulerCorner);
    POINT press{m_t / 2, m_t / 2};
    ::ClientToScreen(corner, &press);
    POINT drop{120, 90};
    POINT dropScreen = drop;
    m_pView->ClientToScreen(&dropScreen);
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    platform::WinInjectMouseMove(press.x + 10, press.y + 10);
    platform::WinInjectMouseMove(dropScreen.x, dropScreen.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, dropScreen.x, dropScreen.y);
    Pump();
    EXPECT_EQ(seen.x, drop.x);
    EXPECT_EQ(seen.y, drop.y);
    POINT origin{0, 0};
    m_pRulers->GetOrigin(&origin);
    EXPECT_EQ(origin.x, drop.x);
    EXPECT_EQ(origin.y, drop.y);
    // The horizontal ruler now reads zero at the drop point: a major tick there.
    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    RECT rect;
    ::GetClientRect(horizontal, &rect);
    POINT at{drop.x, 0};
    ::MapWindowPoints(m_pView->GetSafeHwnd(), horizontal, &at, 1);
    at.y = rect.bottom - 4;
    ::ClientToScreen(horizontal, &at);
    EXPECT_TRUE(isInk(at));
}

} // namespace
} // namespace viewtest
