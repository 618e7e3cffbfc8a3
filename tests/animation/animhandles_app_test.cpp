// The animation view in the running application, driven with the mouse as a user does: a frame
// dragged at a later time gets a motion key, and a second click on it shows the rotate handles
// all round the frame where it then stands, its centre among them; a turn or sizing made there
// becomes keys of the frame's animation at that time and leaves its shape as it is.
#include "tests/app/apptestsupport.h"

#include "document/anim/animobject.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "foundation/wtime.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "views/animview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr UINT kHandlesFileNew = 33040;
constexpr UINT kHandlesViewAnimation = 32866;
constexpr UINT kHandlesPickTool = 32834;
// How far the handles stand outside the frame, in pixels.
constexpr int kHandlesMargin = 5;

class AnimHandlesTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        Command(kHandlesFileNew);
        auto* pSlideView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pSlideView, nullptr);
        // A rectangle drawn with the rectangle tool, left of the page's middle.
        RECT drawn{-1000000, 600000, -500000, 200000};
        pSlideView->LPtoDPRect(&drawn);
        Command(ID_TOOL_RECTANGLE);
        drag(pSlideView, {POINT{drawn.left, drawn.top}, POINT{drawn.right, drawn.bottom}});
        Command(kHandlesPickTool);
        CPageFrame* pPage = pSlideView->GetActivePage();
        ASSERT_NE(pPage, nullptr);
        ASSERT_EQ(pPage->GetChildCount(), 1);
        m_pFrame = pPage->GetChildAt(0);
        Command(kHandlesViewAnimation);
        m_pView = dynamic_cast<WAnimView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        const WTime later(0, 0, 2);
        m_pView->SetCurrentTime(&later, TRUE);
        Pump();
    }

    static void Pump() { platform::WinPumpMessages(); }
    // Presses at the first client point of the view, moves through the others and releases at
    // the last; the input is queued whole, as the tools' drags read it in loops of their own.
    void drag(CWnd* pView, std::initializer_list<POINT> points)
    {
        testing_support::PassDoubleClickTime();
        const POINT first = *points.begin();
        testing_support::MousePress(pView->m_hWnd, first.x, first.y);
        POINT last = first;
        for (POINT p : points) {
            if (p.x == last.x && p.y == last.y)
                continue;
            testing_support::MouseMoveTo(pView->m_hWnd, p.x, p.y);
            last = p;
        }
        testing_support::MouseRelease(pView->m_hWnd, last.x, last.y);
        Pump();
        AfxGetApp()->OnIdle(0);
        Pump();
    }
    // The frame's rectangle in world units (left, top, right, bottom) where it stands at the
    // time, or unanimated without one.
    std::vector<LONG> worldAt(const WTime* pTime) const
    {
        WorldRect w{0, 0, 0, 0};
        if (pTime)
            m_pFrame->GetRectAtTime(&w, pTime);
        else
            m_pFrame->GetRect(&w, nullptr);
        return {w.left, w.top, w.right, w.bottom};
    }
    // The frame's rectangle in client pixels, where it stands at the view's time or unanimated.
    RECT onView(bool bAtTime) const
    {
        const std::vector<LONG> w = worldAt(bAtTime ? m_pView->GetCurrentTime() : nullptr);
        RECT r{w[0], w[1], w[2], w[3]};
        m_pView->LPtoDPRect(&r);
        return r;
    }
    static POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The screen pixels of the view around a client point that are not the page's white.
    int inkAround(POINT client, int nHalf) const
    {
        const RECT screen = ClientOnScreen(m_pView->m_hWnd);
        int nInk = 0;
        for (int y = client.y - nHalf; y <= client.y + nHalf; ++y)
            for (int x = client.x - nHalf; x <= client.x + nHalf; ++x)
                nInk += ScreenPixel(screen.left + x, screen.top + y) != RGB(255, 255, 255);
        return nInk;
    }

    WAnimView* m_pView = nullptr;
    CFrame* m_pFrame = nullptr;
};

TEST_F(AnimHandlesTest, TheRotateHandlesOfAFrameWithAMotionKeyStandRoundItWhereItIsThen)
{
    // The frame selected and dragged at 2 seconds: a motion key puts it there at that time.
    const RECT own = onView(false);
    const POINT from = centreOf(own);
    drag(m_pView, {from, {from.x + 60, from.y}, {from.x + 200, from.y}});
    ASSERT_NE(m_pFrame->GetAnimObject(), nullptr) << "the drag made no motion key";
    const RECT then = onView(true);
    ASSERT_GT(then.left - own.left, 100);
    // Nothing but the page where the frame stands unanimated: no handle of the frame is left
    // behind there, before and after a second click gives the rotate handles.
    EXPECT_EQ(inkAround(centreOf(own), 8), 0);
    drag(m_pView, {centreOf(then)});
    Shoot("rotate-handles");
    EXPECT_EQ(inkAround(centreOf(own), 8), 0) << "a stray handle at the frame's own place";
    // The centre handle flips the two top bits of each component of the frame's blue.
    const POINT centre = centreOf(then);
    const RECT screen = ClientOnScreen(m_pView->m_hWnd);
    const RECT around{screen.left + centre.x - 4, screen.top + centre.y - 4, screen.left + centre.x + 5,
                      screen.top + centre.y + 5};
    EXPECT_TRUE(HasPixelOf(around, RGB(192, 192, 63))) << "no centre handle amid the frame";
}

// The outcome of a turn or sizing made on the frame's handles at the view's time: keys at that
// time, the frame's own rectangle unchanged, the frame as before at the start, and one undo
// step that takes the keys back.
TEST_F(AnimHandlesTest, ATurnOrSizingAtTheViewsTimeSetsKeysAndLeavesTheShape)
{
    struct Gesture {
        const char* name;
        // Clicks on the selected frame before the drag: one switches to the rotate handles.
        int nClicks;
        // The drag from the top right handle, in pixels.
        POINT by;
    };
    const Gesture gestures[] = {
        {"sizing", 0, {40, -30}},
        {"turn", 1, {-20, -50}},
    };
    const RECT own = onView(false);
    const POINT from = centreOf(own);
    drag(m_pView, {from, {from.x + 60, from.y}, {from.x + 200, from.y}});
    WAnimObject* pAnimation = m_pFrame->GetAnimObject();
    ASSERT_NE(pAnimation, nullptr) << "the drag made no motion key";
    const std::vector<LONG> ownWorld = worldAt(nullptr);
    const WTime start(0, 0, 0);
    const WTime* pNow = m_pView->GetCurrentTime();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        const std::vector<LONG> before = worldAt(pNow);
        const RECT then = onView(true);
        for (int i = 0; i < g.nClicks; ++i)
            drag(m_pView, {centreOf(then)});
        RECT handles = then;
        ::InflateRect(&handles, kHandlesMargin, kHandlesMargin);
        const POINT corner = g.nClicks ? POINT{handles.right, handles.top} : POINT{then.right, then.top};
        drag(m_pView, {corner, {corner.x + g.by.x / 2, corner.y + g.by.y / 2}, {corner.x + g.by.x, corner.y + g.by.y}});
        Shoot(g.name);

        const std::vector<LONG> after = worldAt(pNow);
        EXPECT_NE(after[2] - after[0], before[2] - before[0]) << "nothing changed at the time";
        EXPECT_EQ(pAnimation->Orientation().FindKey(WTime(0, 0, 2), WOrientation::TrackScale), 1)
            << "no scale key at the time";
        EXPECT_EQ(worldAt(nullptr), ownWorld) << "the shape itself changed";
        const std::vector<LONG> atStart = worldAt(&start);
        EXPECT_EQ(atStart[2] - atStart[0], ownWorld[2] - ownWorld[0]);
        EXPECT_EQ(atStart[1] - atStart[3], ownWorld[1] - ownWorld[3]);

        Command(ID_EDIT_UNDO);
        Pump();
        EXPECT_EQ(worldAt(pNow), before) << "undo left the keys";
    }
}

} // namespace
