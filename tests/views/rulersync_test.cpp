// The page view on its desktop in the running application: the rulers stand beside the slide
// view, read zero at the page's bottom-left corner and keep that zero and the zoom's scale when
// the view zooms and scrolls; a line dragged out of the horizontal ruler adds a guideline as one
// undo step.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "document/guideline.h"
#include "document/showdoc.h"
#include "platform/window/display.h"
#include "tools/ruler.h"
#include "tools/rulermanager.h"
#include "views/desktopsite.h"
#include "views/slideview.h"
#include "views/viewids.h"

namespace {

constexpr UINT kFileNew = 33040;

class RulerSyncTest : public ShowAppTest {
protected:
    CSlideView* OpenSlideView()
    {
        if (!Start())
            return nullptr;
        Command(kFileNew);
        auto* pView = dynamic_cast<CSlideView*>(MainFrame()->GetActiveChildView());
        auto* pSite = pView ? dynamic_cast<WDesktopSite*>(pView->GetParent()) : nullptr;
        m_pRulers = pSite ? pSite->GetRulerManager() : nullptr;
        return m_pRulers ? pView : nullptr;
    }
    // The rulers' zero point and one inch along the horizontal ruler, against the view's mapping
    // of the page's bottom-left corner and of the point an inch to its right.
    void ExpectRulersOnTheMapping(CSlideView* pView, const char* step)
    {
        const SIZE page = pView->GetPageSize();
        POINT corner{-page.cx / 2, -page.cy / 2};
        POINT inch{-page.cx / 2 + 254000, -page.cy / 2};
        pView->LPtoDP(&corner);
        pView->LPtoDP(&inch);
        POINT origin{0, 0};
        m_pRulers->GetOrigin(&origin);
        EXPECT_NEAR(origin.x, corner.x, 1) << step;
        EXPECT_NEAR(origin.y, corner.y, 1) << step;
        EXPECT_NEAR(RulerPixelOfValue(m_pRulers->GetRulerSet(), 1, 1.0), inch.x, 1) << step;
    }

    WDesktopRulers* m_pRulers = nullptr;
};

TEST_F(RulerSyncTest, TheRulersFollowTheZoomAndTheScrollPosition)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->AreRulersShown());
    // The view stands right of and below the rulers.
    RECT ruler;
    m_pRulers->GetHorizontalRulerRect(&ruler);
    RECT view;
    pView->GetWindowRect(&view);
    RECT vertical;
    ::GetWindowRect(RulerGetWindow(m_pRulers->GetRulerSet(), RulerVertical), &vertical);
    EXPECT_GE(view.left, vertical.right);
    Shoot("page");
    ExpectRulersOnTheMapping(pView, "zoomed to the page");

    Command(ID_ZOOM_ACTUAL_SIZE);
    Shoot("actual");
    EXPECT_EQ(pView->GetViewScale(), 254000);
    ExpectRulersOnTheMapping(pView, "actual size");

    const CPoint scroll = pView->GetDeviceScrollPosition();
    pView->ScrollToPosition(CPoint(scroll.x + 60, scroll.y + 40));
    Command(0);
    Shoot("scrolled");
    ExpectRulersOnTheMapping(pView, "scrolled");

    // Units and the world origin go through the view.
    pView->SetRulerOrigin(POINT{0, 0});
    POINT world{1, 1};
    pView->GetRulerOrigin(world);
    EXPECT_NEAR(world.x, 0, 3000);
    EXPECT_NEAR(world.y, 0, 3000);
    EXPECT_TRUE(pView->SetRulerUnits(UNIT_MILLIMETRE, UNIT_POINT));
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    EXPECT_EQ(h, UNIT_MILLIMETRE);
    EXPECT_EQ(v, UNIT_POINT);

    EXPECT_TRUE(pView->HideRulers());
    EXPECT_FALSE(pView->AreRulersShown());
    EXPECT_TRUE(pView->ShowRulers());
    EXPECT_TRUE(pView->AreRulersShown());
}

TEST_F(RulerSyncTest, ALineDraggedOutOfTheRulerIsAnUndoableGuideline)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    CGuidelineArray* pGuidelines = pDoc->GetSlideGuidelines();
    const size_t nBefore = pGuidelines->size();
    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    RECT rect;
    ::GetClientRect(horizontal, &rect);
    POINT press{(rect.left + rect.right) / 2, rect.bottom / 2};
    ::ClientToScreen(horizontal, &press);
    POINT drop{200, 180};
    POINT dropScreen = drop;
    pView->ClientToScreen(&dropScreen);
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    platform::WinInjectMouseMove(press.x, press.y + 10);
    platform::WinInjectMouseMove(dropScreen.x, dropScreen.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, dropScreen.x, dropScreen.y);
    Command(0);
    Shoot("guideline");
    ASSERT_EQ(pGuidelines->size(), nBefore + 1);
    POINT world = drop;
    pView->DPtoLP(&world);
    EXPECT_EQ(pGuidelines->back()->GetOrientation(), 1);
    EXPECT_EQ(pGuidelines->back()->GetPosition(), world.y);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pGuidelines->size(), nBefore);
}

} // namespace
