// In the running application: a guideline dragged out of the horizontal ruler and dropped on the
// slide view lies at the dropped position, and with snapping to guidelines on, a rectangle drawn
// next to it afterwards takes it as its edge; with snapping off the same drag does not.
#include "tests/views/rulerapptest.h"
#include "tests/support/input.h"

#include "document/guideline.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/window/display.h"
#include "tools/ruler.h"
#include "tools/showtool.h"
#include "tools/rulermanager.h"
#include "tools/toolids.h"
#include "views/desktopsite.h"
#include "views/slideview.h"
#include "views/viewids.h"
#include "foundation/units.h"
#include "controls/nbx.h"
#include "tools/rulergriddlg.h"
#include "views/behaviorgrid.h"

namespace {

class GuidelineSnapTest : public RulerAppTest {
protected:
    // Presses at the screen point, moves through the others and releases at the last.
    void screenDrag(std::initializer_list<POINT> points)
    {
        testing_support::PassDoubleClickTime();
        const POINT first = *points.begin();
        platform::WinInjectMouseMove(first.x, first.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, first.x, first.y);
        POINT last = first;
        for (POINT p : points) {
            platform::WinInjectMouseMove(p.x, p.y);
            last = p;
        }
        platform::WinInjectMouseButton(VK_LBUTTON, false, last.x, last.y);
        Command(0);
    }
    POINT onScreen(CSlideView* pView, POINT client)
    {
        pView->ClientToScreen(&client);
        return client;
    }

};

TEST_F(GuidelineSnapTest, ARulerGuidelineIsWhereItWasDroppedAndSnapsTheNextRectangle)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    CGuidelineArray* pGuidelines = pDoc->GetSlideGuidelines();
    const size_t nBefore = pGuidelines->size();

    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    RECT ruler;
    ::GetClientRect(horizontal, &ruler);
    POINT press{(ruler.left + ruler.right) / 2, ruler.bottom / 2};
    ::ClientToScreen(horizontal, &press);
    const POINT drop{200, 180};
    screenDrag({press, {press.x, press.y + 10}, onScreen(pView, drop)});
    ASSERT_EQ(pGuidelines->size(), nBefore + 1);
    POINT dropWorld = drop;
    pView->DPtoLP(&dropWorld);
    const LONG nGuide = pGuidelines->back()->GetPosition();
    EXPECT_EQ(pGuidelines->back()->GetOrientation(), 1);
    EXPECT_EQ(nGuide, dropWorld.y);

    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    for (LONG bSnap : {0, 1}) {
        pDoc->m_bSnapToGuidelines = bSnap;
        pDoc->m_bSnapToGrid = 0;
        Command(ID_TOOL_RECTANGLE);
        EXPECT_EQ(GetCurrentToolType(pView), ToolRectangle);
        const int nChildren = pSlide->GetChildCount();
        // The rectangle's bottom edge ends 3 pixels below the guideline.
        screenDrag({onScreen(pView, POINT{120, 120}), onScreen(pView, POINT{170, 150}),
                    onScreen(pView, POINT{240, drop.y + 3})});
        ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1) << bSnap;
        WorldRect r{0, 0, 0, 0};
        pSlide->GetChildAt(nChildren)->GetRectAtTime(&r, nullptr);
        if (bSnap) {
            EXPECT_EQ(r.bottom, nGuide);
        } else {
            EXPECT_LT(r.bottom, nGuide);
        }
    }
    Shoot("snapped");
}

// A position typed into the guideline sheet (its horizontal page opens with the focus in the
// position edit; Tab reaches Add, which the typing enabled, and Enter is OK) becomes a guideline
// that snaps the next rectangle drawn beside it.
TEST_F(GuidelineSnapTest, AGuidelineTypedIntoTheSheetSnapsTheNextRectangle)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    CGuidelineArray* pGuidelines = pDoc->GetSlideGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    pDoc->m_bSnapToGuidelines = 1;
    pDoc->m_bSnapToGrid = 0;
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    ASSERT_GE(v, 0);
    testing_support::KeyText("0.5");
    testing_support::KeyStroke(VK_TAB);
    testing_support::KeyStroke(VK_SPACE);
    testing_support::KeyStroke(VK_RETURN);
    Command(ID_GUIDELINES);
    ASSERT_EQ(pGuidelines->size(), 1u);
    const LONG nGuide = pGuidelines->back()->GetPosition();
    EXPECT_EQ(nGuide, static_cast<LONG>(UnitToInternal(v, 0.0, 0.5)));
    EXPECT_EQ(pGuidelines->back()->GetOrientation(), 1);

    POINT guide{0, nGuide};
    pView->LPtoDP(&guide);
    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    Command(ID_TOOL_RECTANGLE);
    const int nChildren = pSlide->GetChildCount();
    screenDrag({onScreen(pView, POINT{120, guide.y - 60}), onScreen(pView, POINT{170, guide.y - 30}),
                onScreen(pView, POINT{240, guide.y + 3})});
    ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1);
    WorldRect r{0, 0, 0, 0};
    pSlide->GetChildAt(nChildren)->GetRectAtTime(&r, nullptr);
    EXPECT_EQ(r.bottom, nGuide);
}

// The page view's grid setup with its sheet run as a user would: the frequency typed on the
// grid page, then OK.
class TypedGridSetup : public CVistGridSetupBehavior {
public:
    TypedGridSetup(CPageView* pView, double dFrequency)
        : CVistGridSetupBehavior(pView), m_dFrequency(dFrequency)
    {
    }
    BOOL DoModal() override
    {
        WRulerGridDlg* pSheet = GetDialog();
        if (!pSheet->Create(nullptr))
            return FALSE;
        pSheet->SetActivePage(1);
        HWND hPage = pSheet->GetGridPage().GetSafeHwnd();
        NbxSetValue(hPage, WGridPage::IdFrequencyX, m_dFrequency, -1);
        NbxSetValue(hPage, WGridPage::IdFrequencyY, m_dFrequency, -1);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(pSheet->GetSafeHwnd(), IDOK)));
        pSheet->DestroyWindow();
        return TRUE;
    }

private:
    double m_dFrequency;
};

// A frequency given on the grid page of the ruler and grid sheet is the grid that the next
// rectangle snaps to.
TEST_F(GuidelineSnapTest, TheGridPagesFrequencyIsTheGridTheNextRectangleSnapsTo)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_bSnapToGrid = 1;
    pDoc->m_bSnapToGuidelines = 0;
    pDoc->m_bSnapToObjects = 0;
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    ASSERT_GE(h, 0);
    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    for (double dFrequency : {0.75, 3.0}) {
        TypedGridSetup setup(pView, dFrequency);
        EXPECT_TRUE(setup.Run()) << dFrequency;
        const LONG nSpacing = static_cast<LONG>(UnitToInternal(h, 0.0, 1.0 / dFrequency));
        EXPECT_EQ(pDoc->m_gridSpacing.x, nSpacing) << dFrequency;
        Command(ID_TOOL_RECTANGLE);
        const int nChildren = pSlide->GetChildCount();
        screenDrag({onScreen(pView, POINT{123, 111}), onScreen(pView, POINT{170, 150}),
                    onScreen(pView, POINT{247, 209})});
        ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1) << dFrequency;
        WorldRect r{0, 0, 0, 0};
        pSlide->GetChildAt(nChildren)->GetRectAtTime(&r, nullptr);
        for (LONG value : {r.left, r.top, r.right, r.bottom})
            EXPECT_EQ(value % nSpacing, 0) << dFrequency << " " << value;
    }
}

} // namespace
