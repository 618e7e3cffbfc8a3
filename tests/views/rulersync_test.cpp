// The page view on its desktop in the running application: the rulers stand beside the slide
// view, read zero at the page's bottom-left corner and keep that zero and the zoom's scale when
// the view zooms and scrolls; a line dragged out of the horizontal ruler adds a guideline as one
// undo step, drawn at once and taken off by its undo; Escape or a lost capture ends any drag on the rulers without a change.
#include "tests/views/rulerapptest.h"
#include "tests/support/input.h"

#include "app/mainframe.h"
#include "app/vistellestatusbar.h"
#include "document/preferences.h"
#include "controls/ruler.h"
#include "document/guideline.h"
#include "document/showdoc.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "views/behaviorgrid.h"
#include "views/desktopsite.h"
#include "views/rulermanager.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

class RulerSyncTest : public RulerAppTest {
protected:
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

    // The rulers command hides them and shows them again; the pane takes their room.
    RECT before;
    pView->GetWindowRect(&before);
    Command(ID_RULERS_TOGGLE);
    EXPECT_FALSE(pView->AreRulersShown());
    RECT wider;
    pView->GetWindowRect(&wider);
    EXPECT_LT(wider.left, before.left);
    EXPECT_LT(wider.top, before.top);
    Command(ID_RULERS_TOGGLE);
    EXPECT_TRUE(pView->AreRulersShown());
    RECT again;
    pView->GetWindowRect(&again);
    EXPECT_EQ(again.left, before.left);
    EXPECT_EQ(again.top, before.top);
}

// Each zoom, scroll and resize hands the rulers the new scale and puts their zero point back on
// its world point at once, before any paint: read straight after the step, the rulers show the
// point's new place and an inch at the new scale, and the view reads the zero point back as the
// same world point.
TEST_F(RulerSyncTest, EveryZoomScrollAndResizeKeepsTheRulersAtOnce)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    RulerSet* set = m_pRulers->GetRulerSet();
    const POINT zero{-300000, 250000};
    pView->SetRulerOrigin(zero);
    Command(0);
    const struct {
        const char* name;
        void (*step)(CSlideView* pView);
    } cases[] = {
        {"zoomed to a rectangle",
         [](CSlideView* pView) {
             const RECT rect{150, 120, 350, 260};
             pView->ZoomToRect(&rect);
         }},
        {"scrolled right", [](CSlideView* pView) { pView->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0); }},
        {"scrolled down", [](CSlideView* pView) { pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); }},
        {"zoomed out", [](CSlideView* pView) { pView->SendMessage(WM_COMMAND, ID_ZOOM_OUT, 0); }},
        {"actual size", [](CSlideView* pView) { pView->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL_SIZE, 0); }},
        {"resized",
         [](CSlideView* pView) {
             RECT rect;
             pView->GetWindowRect(&rect);
             pView->GetParent()->ScreenToClient(&rect);
             pView->MoveWindow(rect.left, rect.top, (rect.right - rect.left) * 3 / 4,
                               (rect.bottom - rect.top) * 3 / 4, FALSE);
         }},
        {"zoomed to the page", [](CSlideView* pView) { pView->SendMessage(WM_COMMAND, ID_ZOOM_TO_PAGE, 0); }},
    };
    for (const auto& c : cases) {
        const LONG nScale = pView->GetViewScale();
        const CPoint scroll = pView->GetDeviceScrollPosition();
        c.step(pView);
        ASSERT_TRUE(pView->GetViewScale() != nScale || pView->GetDeviceScrollPosition() != scroll)
            << c.name;
        // What the rulers show, read before anything converts a point for the view.
        POINT shown{0, 0};
        m_pRulers->GetOrigin(&shown);
        const int nInchRight = RulerPixelOfValue(set, 1, 1.0);
        const int nInchDown = RulerPixelOfValue(set, 2, 1.0);
        POINT world{0, 0};
        pView->GetRulerOrigin(world);
        POINT origin = zero;
        POINT inch{zero.x + 254000, zero.y - 254000};
        pView->LPtoDP(&origin);
        pView->LPtoDP(&inch);
        EXPECT_NEAR(shown.x, origin.x, 1) << c.name;
        EXPECT_NEAR(shown.y, origin.y, 1) << c.name;
        EXPECT_NEAR(nInchRight, inch.x, 1) << c.name;
        EXPECT_NEAR(nInchDown, inch.y, 1) << c.name;
        // The very point set, not the point of the pixel the rulers keep (the page's corner
        // read 0.007 inch off 0 in the grid sheet).
        EXPECT_EQ(world.x, zero.x) << c.name;
        EXPECT_EQ(world.y, zero.y) << c.name;
    }
}

// Moving the pointer over the view marks its place on both rulers.
TEST_F(RulerSyncTest, ThePointerIsMarkedOnTheRulers)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    RECT rect;
    ::GetClientRect(horizontal, &rect);
    // A point of the ruler's upper half, clear of ticks and labels' baseline, under x.
    const auto rulerPixel = [&](int viewX) {
        POINT at{viewX, 0};
        ::MapWindowPoints(pView->m_hWnd, horizontal, &at, 1);
        at.y = rect.top + 2;
        ::ClientToScreen(horizontal, &at);
        return ScreenPixel(at.x, at.y);
    };
    const int x = 157;
    const COLORREF before = rulerPixel(x);
    POINT screen{x, 100};
    pView->ClientToScreen(&screen);
    platform::WinInjectMouseMove(screen.x, screen.y);
    Command(0);
    EXPECT_NE(rulerPixel(x), before);
    // Moving on takes the mark away from the old place.
    platform::WinInjectMouseMove(screen.x + 40, screen.y);
    Command(0);
    EXPECT_EQ(rulerPixel(x), before);
    EXPECT_NE(rulerPixel(x + 40), rulerPixel(x + 41));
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
    // Every pixel of the view: the guideline is a dotted line one pixel wide.
    const RECT view = ClientOnScreen(pView->GetSafeHwnd());
    auto pixels = [&]() {
        std::vector<COLORREF> out;
        for (LONG y = view.top; y < view.bottom; ++y)
            for (LONG x = view.left; x < view.right; ++x)
                out.push_back(ScreenPixel(x, y));
        return out;
    };
    Command(0);
    const std::vector<COLORREF> before = pixels();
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
    // The guideline shows at once, as a repaint of the whole view draws it.
    const std::vector<COLORREF> dropped = pixels();
    EXPECT_NE(dropped, before) << "the new guideline is not drawn";
    pView->Invalidate(FALSE);
    Command(0);
    EXPECT_EQ(pixels(), dropped);
    // Its undo takes it off the screen.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pGuidelines->size(), nBefore);
    Command(0);
    EXPECT_EQ(pixels(), before) << "the undone guideline is still drawn";
}

// The horizontal ruler dragged into the page with Shift stands there, floating over the view,
// and the view takes the room along the top that the ruler left.
TEST_F(RulerSyncTest, ARulerMovedIntoThePageLeavesItsRoomToTheView)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CWnd* pDesktop = pView->GetParent();
    ASSERT_NE(pDesktop, nullptr);
    auto paneTop = [&]() {
        CRect pane;
        pView->GetWindowRect(&pane);
        pDesktop->ScreenToClient(&pane);
        return pane.top;
    };
    SIZE thickness{0, 0};
    m_pRulers->GetThickness(&thickness);
    ASSERT_GT(thickness.cy, 0);
    ASSERT_EQ(paneTop(), thickness.cy) << "the view starts below the ruler";

    HWND ruler = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    RECT rect;
    ::GetClientRect(ruler, &rect);
    POINT press{rect.right / 3, rect.bottom / 2};
    ::ClientToScreen(ruler, &press);
    const POINT to{press.x, press.y + 120};
    testing_support::PassDoubleClickTime();
    platform::WinInjectKey(VK_SHIFT, true);
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    platform::WinInjectKey(VK_SHIFT, false);
    platform::WinInjectMouseMove(press.x, press.y + 10);
    platform::WinInjectMouseMove(to.x, to.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
    Command(0);
    POINT position{0, 0};
    m_pRulers->GetPosition(&position);
    ASSERT_GT(position.y, 0) << "the ruler moved into the page";
    CRect moved;
    ::GetWindowRect(ruler, &moved);
    pDesktop->ScreenToClient(&moved);
    EXPECT_EQ(moved.top, position.y);
    EXPECT_EQ(paneTop(), 0) << "the view took the ruler's room";
}

// Escape during each drag on the rulers (a line out of either ruler, the zero point out of the
// corner, a ruler moved with Shift) ends it through the view's keys: no guideline, the zero
// point and the rulers where they were, the view's pixels as before the press, and the release
// that follows does nothing. A lost capture ends the same drags the same way.
TEST_F(RulerSyncTest, EscapeOrALostCaptureDuringARulerDragChangesNothing)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    pView->SetFocus();
    RulerSet* set = m_pRulers->GetRulerSet();
    CGuidelineArray* pGuidelines = pDoc->GetSlideGuidelines();
    const RECT view = ClientOnScreen(pView->GetSafeHwnd());
    auto pixels = [&]() {
        std::vector<COLORREF> out;
        for (LONG y = view.top; y < view.bottom; y += 3)
            for (LONG x = view.left; x < view.right; x += 3)
                out.push_back(ScreenPixel(x, y));
        return out;
    };
    const struct {
        const char* name;
        int which;
        bool bShift;
        bool bEscape; // else the capture goes to the main frame
    } cases[] = {
        {"horizontal line", RulerHorizontal, false, true},
        {"vertical line", RulerVertical, false, true},
        {"zero point", RulerCorner, false, true},
        {"ruler move", RulerHorizontal, true, true},
        {"horizontal line, capture lost", RulerHorizontal, false, false},
        {"zero point, capture lost", RulerCorner, false, false},
    };
    for (const auto& c : cases) {
        const size_t nGuidelines = pGuidelines->size();
        POINT origin{0, 0};
        m_pRulers->GetOrigin(&origin);
        POINT position{0, 0};
        m_pRulers->GetPosition(&position);
        const std::vector<COLORREF> before = pixels();
        HWND ruler = RulerGetWindow(set, c.which);
        RECT rect;
        ::GetClientRect(ruler, &rect);
        POINT press{c.which == RulerCorner ? rect.right / 2 : rect.right / 3, rect.bottom / 2};
        ::ClientToScreen(ruler, &press);
        const POINT to{view.left + 150, view.top + 120};
        testing_support::PassDoubleClickTime();
        if (c.bShift)
            platform::WinInjectKey(VK_SHIFT, true);
        platform::WinInjectMouseMove(press.x, press.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
        if (c.bShift)
            platform::WinInjectKey(VK_SHIFT, false);
        platform::WinInjectMouseMove(press.x + 5, press.y + 10);
        platform::WinInjectMouseMove(to.x, to.y);
        Command(0);
        ASSERT_EQ(RulerGetState(set), c.bShift ? 4 : 2) << c.name;
        EXPECT_NE(pixels(), before) << c.name;
        if (c.bEscape) {
            platform::WinInjectKey(VK_ESCAPE, true);
            platform::WinInjectKey(VK_ESCAPE, false);
        } else {
            ::SetCapture(MainFrame()->GetSafeHwnd());
        }
        Command(0);
        EXPECT_EQ(RulerGetState(set), 1) << c.name;
        EXPECT_EQ(pixels(), before) << c.name;
        ::ReleaseCapture();
        platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
        Command(0);
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
        EXPECT_EQ(pGuidelines->size(), nGuidelines) << c.name;
        POINT originAfter{0, 0};
        m_pRulers->GetOrigin(&originAfter);
        EXPECT_EQ(originAfter.x, origin.x) << c.name;
        EXPECT_EQ(originAfter.y, origin.y) << c.name;
        POINT positionAfter{0, 0};
        m_pRulers->GetPosition(&positionAfter);
        EXPECT_EQ(positionAfter.x, position.x) << c.name;
        EXPECT_EQ(positionAfter.y, position.y) << c.name;
        EXPECT_EQ(pixels(), before) << c.name;
    }
}

// The grid setup with a scripted user: the sheet's values are read as the load left them, the
// changes are made, and the sheet ends with OK.
class ScriptedGridSetup : public CVistGridSetupBehavior {
public:
    using CVistGridSetupBehavior::CVistGridSetupBehavior;
    BOOL DoModal() override
    {
        GetGridFrequency(&shownX, &shownY);
        GetOrigin(&origin.x, &origin.y);
        for (const auto& option : options)
            SetGridOption(option.first, option.second);
        if (units.first != -1)
            SetRulerUnits(units.first, units.second);
        return TRUE;
    }
    std::pair<UnitType, UnitType> units{-1, -1};
    double shownX = 0.0;
    double shownY = 0.0;
    POINT origin = {-1, -1};
    std::vector<std::pair<int, int>> options;
};

bool paintedSince(HWND hwnd)
{
    for (const platform::WinTestPaintRecord& record : platform::WinTestPaints())
        if (record.hwnd == hwnd)
            return true;
    return false;
}

TEST_F(RulerSyncTest, GridSetupShowsTheSpacingAsLinesPerUnitAndStoresTheFlags)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    pView->SetRulerUnits(UNIT_INCH, UNIT_INCH);
    pDoc->m_gridSpacing = POINT{127000, 254000};
    pDoc->m_bViewOption = 1;
    pDoc->m_bSnapToGrid = 1;
    const SIZE page = pView->GetPageSize();
    pView->SetRulerOrigin(POINT{-page.cx / 2, -page.cy / 2});
    Command(0);

    // OK without changes: the same spacing, no repaint.
    ScriptedGridSetup unchanged(pView);
    platform::WinTestClearPaints();
    EXPECT_TRUE(unchanged.Run());
    Command(0);
    EXPECT_DOUBLE_EQ(unchanged.shownX, 2.0);
    EXPECT_DOUBLE_EQ(unchanged.shownY, 1.0);
    // The origin at the page's bottom-left corner shows as (0, 0), within a pixel's rounding.
    EXPECT_NEAR(unchanged.origin.x, 0, 3000);
    EXPECT_NEAR(unchanged.origin.y, 0, 3000);
    EXPECT_EQ(pDoc->m_gridSpacing.x, 127000);
    EXPECT_EQ(pDoc->m_gridSpacing.y, 254000);
    EXPECT_FALSE(paintedSince(pView->m_hWnd));

    // Snap to grid off: stored, no repaint.
    ScriptedGridSetup snapOff(pView);
    snapOff.options = {{2, 0}};
    platform::WinTestClearPaints();
    EXPECT_TRUE(snapOff.Run());
    Command(0);
    EXPECT_EQ(pDoc->m_bSnapToGrid, 0);
    EXPECT_FALSE(paintedSince(pView->m_hWnd));

    // Margins off: stored and repainted.
    ScriptedGridSetup marginsOff(pView);
    marginsOff.options = {{4, 0}};
    platform::WinTestClearPaints();
    EXPECT_TRUE(marginsOff.Run());
    Command(0);
    EXPECT_EQ(pDoc->m_bViewOption, 0);
    EXPECT_TRUE(paintedSince(pView->m_hWnd));
}

// Millimetres chosen for both rulers in the grid setup become the presentation's unit: both
// rulers measure in it, and so do the status bar's mouse position and the next grid setup. The
// status bar used to stay in inches, with the document's own unit setting.
TEST_F(RulerSyncTest, UnitsChosenInTheGridSetupAreThePresentationsUnit)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    const POINT client{300, 200};
    const auto position = [&] {
        pBar->ShowCursorPosition(pView, client);
        double x = 0, y = 0;
        EXPECT_EQ(std::sscanf(pBar->CategoryText(CVistelleStatusBar::CatMousePosition), "%lf, %lf", &x, &y), 2);
        return std::make_pair(x, y);
    };
    const std::pair<double, double> inches = position();

    ScriptedGridSetup mm(pView);
    mm.units = {UNIT_MILLIMETRE, UNIT_MILLIMETRE};
    EXPECT_TRUE(mm.Run());
    Command(0);
    UnitType h = -1, v = -1;
    pView->GetRulerUnits(h, v);
    EXPECT_EQ(h, UNIT_MILLIMETRE);
    EXPECT_EQ(v, UNIT_MILLIMETRE);
    EXPECT_EQ(CPreferences::UnitOfIndex(pDoc->GetPreferences()->m_nDisplayUnit), UNIT_MILLIMETRE);
    const std::pair<double, double> millimetres = position();
    EXPECT_NEAR(millimetres.first, inches.first * 25.4, 0.2);
    EXPECT_NEAR(millimetres.second, inches.second * 25.4, 0.2);
    // The grid setup opens again in millimetres.
    ScriptedGridSetup again(pView);
    EXPECT_TRUE(again.Run());
    pView->GetRulerUnits(h, v);
    EXPECT_EQ(h, UNIT_MILLIMETRE);
}

// The guideline sheet with a scripted user.
class ScriptedGuideLineDlg : public WVistGuideLineDlg {
public:
    using WVistGuideLineDlg::WVistGuideLineDlg;
    INT_PTR DoModal() override
    {
        for (const auto& change : changes)
            OnGuidelineChange(change.first, &change.second);
        return answer;
    }
    std::vector<std::pair<int, Record>> changes;
    INT_PTR answer = IDOK;
};

TEST_F(RulerSyncTest, TheGuidelineSheetReplacesTheGuidelinesOnlyAfterOk)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    CGuidelineArray* pGuidelines = pDoc->GetSlideGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    CShowDoc::AddGuideline(pGuidelines, 1, 100000);
    CShowDoc::AddGuideline(pGuidelines, 1, 200000);
    const WGuideLineDlg::Record first{100000, 0, UNIT_INCH};

    for (INT_PTR answer : {static_cast<INT_PTR>(IDCANCEL), static_cast<INT_PTR>(IDOK)}) {
        ScriptedGuideLineDlg dialog(pView, pView, UnitGetUnitList(1), UNIT_INCH, UNIT_INCH, 1, 0);
        dialog.changes = {{WGuideLineDlg::ChangeDeleted, first}};
        dialog.answer = answer;
        EXPECT_EQ(dialog.RunDialog(), answer);
        // The sheet listed both horizontal guidelines on its first page.
        ASSERT_EQ(dialog.GetGuidelines().size(), 2u);
        EXPECT_EQ(dialog.GetGuidelines()[0].page, 0);
    }
    ASSERT_EQ(pGuidelines->size(), 1u);
    EXPECT_EQ(pGuidelines->at(0)->GetPosition(), 200000);
    EXPECT_EQ(pGuidelines->at(0)->GetOrientation(), 1);
}

} // namespace

namespace {

// A change of the system's button face colour reaches the rulers through the main frame: they
// take the new face brush and paint with it.
TEST_F(RulerSyncTest, ASystemColourChangeRepaintsTheRulersInTheNewFace)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    HWND horizontal = RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal);
    ASSERT_NE(horizontal, nullptr);
    const RECT ruler = ClientOnScreen(horizontal);
    const INT index = COLOR_BTNFACE;
    const COLORREF old = GetSysColor(index);
    const COLORREF face = RGB(20, 200, 40);
    EXPECT_FALSE(HasPixelOf(ruler, face));
    SetSysColors(1, &index, &face);
    Command(0);
    EXPECT_TRUE(HasPixelOf(ruler, face));
    Shoot("face");
    SetSysColors(1, &index, &old);
    Command(0);
    EXPECT_FALSE(HasPixelOf(ruler, face));
}

} // namespace
