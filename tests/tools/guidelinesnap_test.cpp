// In the running application: a guideline dragged out of the horizontal ruler and dropped on the
// slide view lies at the dropped position, and with snapping to guidelines on, a rectangle drawn
// next to it afterwards takes it as its edge; with snapping off the same drag does not.
#include "tests/views/rulerapptest.h"
#include "tests/support/input.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/ruler.h"
#include "document/guideline.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/units.h"
#include "platform/window/display.h"
#include "tools/drawingscaledlg.h"
#include "tools/rulergriddlg.h"
#include "views/behaviorgrid.h"
#include "views/desktopsite.h"
#include "views/rulermanager.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <cstdlib>
#include <functional>
#include <string>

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

// The modal windows that a sheet owns tell the sheet when they wait for input, not the frame:
// for the life of this object the sheet runs the step on the first one.
class SheetOwnedStep {
public:
    SheetOwnedStep(HWND hSheet, std::function<void(HWND)> step) : m_hSheet(hSheet)
    {
        s_step = std::move(step);
        s_next = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hSheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SheetOwnedStep::proc)));
    }
    ~SheetOwnedStep()
    {
        if (::IsWindow(m_hSheet))
            ::SetWindowLongPtr(m_hSheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_next));
        s_step = nullptr;
    }
    SheetOwnedStep(const SheetOwnedStep&) = delete;
    SheetOwnedStep& operator=(const SheetOwnedStep&) = delete;

private:
    static LRESULT CALLBACK proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            HWND hDialog = reinterpret_cast<HWND>(lParam);
            if (!s_step) {
                ADD_FAILURE() << "a second modal window of the sheet";
                ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
                return 0;
            }
            const std::function<void(HWND)> step = std::move(s_step);
            s_step = nullptr;
            step(hDialog);
            return 0;
        }
        return ::CallWindowProc(s_next, hWnd, message, wParam, lParam);
    }

    HWND m_hSheet;
    static inline std::function<void(HWND)> s_step;
    static inline WNDPROC s_next = nullptr;
};

class GridSnapTest : public GuidelineSnapTest {
protected:
// The grid page of an open ruler and grid sheet takes the frequency typed into both boxes;
    // then OK.
    static void typeFrequencyAndOk(HWND hSheet, const char* frequency)
    {
        auto* pSheet = dynamic_cast<WRulerGridDlg*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetActivePage(1);
        HWND hPage = pSheet->GetGridPage().GetSafeHwnd();
        TypeInNumbox(hPage, WGridPage::IdFrequencyX, frequency);
        TypeInNumbox(hPage, WGridPage::IdFrequencyY, frequency);
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    }
    CSlideView* openWithGridSnapping()
    {
        CSlideView* pView = OpenSlideView();
        m_pDoc = pView ? dynamic_cast<CShowDoc*>(pView->GetDocument()) : nullptr;
        if (!m_pDoc)
            return nullptr;
        m_pDoc->m_bSnapToGrid = 1;
        m_pDoc->m_bSnapToGuidelines = 0;
        m_pDoc->m_bSnapToObjects = 0;
        return pView;
    }
    // The rectangle drawn by the same drag every time.
    WorldRect drawRectangle(CSlideView* pView)
    {
        WorldRect r{0, 0, 0, 0};
        CPageFrame* pSlide = pView->GetActivePage();
        if (!pSlide)
            return r;
        Command(ID_TOOL_RECTANGLE);
        const int nChildren = pSlide->GetChildCount();
        screenDrag({onScreen(pView, POINT{123, 111}), onScreen(pView, POINT{170, 150}),
                    onScreen(pView, POINT{247, 209})});
        EXPECT_EQ(pSlide->GetChildCount(), nChildren + 1);
        if (pSlide->GetChildCount() == nChildren + 1)
            pSlide->GetChildAt(nChildren)->GetRectAtTime(&r, nullptr);
        return r;
    }
    static void expectOnGrid(const WorldRect& r, LONG nSpacing, const char* step)
    {
        for (LONG value : {r.left, r.top, r.right, r.bottom})
            EXPECT_EQ(value % nSpacing, 0) << step << " " << value;
    }

    CShowDoc* m_pDoc = nullptr;
};

// A frequency typed on the grid page of the sheet that the grid setup command opens is the
// grid that the next rectangle snaps to. The page view's sheet offers no drawing scale.
TEST_F(GridSnapTest, TheGridSetupCommandsFrequencyIsTheGridTheNextRectangleSnapsTo)
{
    CSlideView* pView = openWithGridSnapping();
    ASSERT_NE(pView, nullptr);
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    ASSERT_GE(h, 0);
    for (const char* frequency : {"0.75", "3"}) {
        bool bScaleButtonShown = true;
        RunInNextDialog([&](HWND hSheet) {
            auto* pSheet = dynamic_cast<WRulerGridDlg*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            HWND hButton = ::GetDlgItem(pSheet->GetRulerPage().GetSafeHwnd(), WRulerPage::IdScale);
            bScaleButtonShown = ::IsWindowVisible(hButton) != 0;
            typeFrequencyAndOk(hSheet, frequency);
        });
        Command(ID_GRID_SETUP);
        EXPECT_FALSE(bScaleButtonShown);
        const LONG nSpacing = static_cast<LONG>(UnitToInternal(h, 0.0, 1.0 / std::atof(frequency)));
        EXPECT_EQ(m_pDoc->m_gridSpacing.x, nSpacing) << frequency;
        EXPECT_EQ(m_pDoc->m_gridSpacing.y, static_cast<LONG>(UnitToInternal(v, 0.0, 1.0 / std::atof(frequency))))
            << frequency;
        expectOnGrid(drawRectangle(pView), nSpacing, frequency);
    }
}

// With the drawing-scale button of the ruler page shown, a scale of 1 : 4 chosen in the drawing
// scale dialog makes the grid page count lines per scaled unit: one line per unit is a grid of
// a quarter unit on the page, and the next rectangle snaps to it.
TEST_F(GridSnapTest, ADrawingScaleChosenInItsDialogIsTheScaleOfTheGridTheNextRectangleSnapsTo)
{
    CSlideView* pView = openWithGridSnapping();
    ASSERT_NE(pView, nullptr);
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    ASSERT_GE(h, 0);
    const LONG nUnit = static_cast<LONG>(UnitToInternal(h, 0.0, 1.0));
    WorldRect unscaled{0, 0, 0, 0};
    for (bool bScaled : {false, true}) {
        const char* step = bScaled ? "1 : 4" : "1 : 1";
        CVistGridSetupBehavior setup(pView);
        setup.SetGridOption(3, 1);
        double dDialogScale = 0.0;
        RunInNextDialog([&](HWND hSheet) {
            if (bScaled) {
                auto* pSheet = dynamic_cast<WRulerGridDlg*>(CWnd::FromHandlePermanent(hSheet));
                ASSERT_NE(pSheet, nullptr);
                HWND hRuler = pSheet->GetRulerPage().GetSafeHwnd();
                SheetOwnedStep scaleStep(hSheet, [&](HWND hDialog) {
                    HWND hPresets = ::GetDlgItem(hDialog, WDrawingScaleDlg::IdPresets);
                    ::SendMessage(hPresets, CB_SETCURSEL, 2, 0);
                    ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(WDrawingScaleDlg::IdPresets, CBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(hPresets));
                    ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
                });
                HWND hButton = ::GetDlgItem(hRuler, WRulerPage::IdScale);
                ASSERT_TRUE(::IsWindowVisible(hButton));
                ::SendMessage(hRuler, WM_COMMAND, MAKEWPARAM(WRulerPage::IdScale, BN_CLICKED),
                              reinterpret_cast<LPARAM>(hButton));
                if (WNumbox* pOrigin = NbxFromItem(hRuler, WRulerPage::IdOriginX))
                    dDialogScale = pOrigin->GetScale(WNumbox::SCALE_FACTOR);
            }
            typeFrequencyAndOk(hSheet, "1");
        });
        EXPECT_TRUE(setup.Run()) << step;
        const LONG nSpacing = bScaled ? nUnit / 4 : nUnit;
        if (bScaled) {
            EXPECT_DOUBLE_EQ(dDialogScale, 4.0);
        }
        EXPECT_EQ(m_pDoc->m_gridSpacing.x, nSpacing) << step;
        const WorldRect r = drawRectangle(pView);
        expectOnGrid(r, nSpacing, step);
        if (!bScaled) {
            unscaled = r;
            continue;
        }
        // The finer grid holds the same drag's rectangle elsewhere.
        EXPECT_FALSE(r.left == unscaled.left && r.top == unscaled.top && r.right == unscaled.right
                     && r.bottom == unscaled.bottom);
    }
    Shoot("scaled");
}

// The rulers switched to millimetres on the ruler page, as the user did: the grid page names
// millimetres across and keeps inches down (the vertical ruler kept its unit), counts the same
// quarter inch as 0.157 lines per millimetre rather than 4, and the ruler page shown again still
// offers its unit combos, with the unit's whole name beside the origin. OK keeps the grid, and
// so does OK of the next run, which loads the count per millimetre that three decimals cannot
// show.
TEST_F(GridSnapTest, RulersSwitchedToMillimetresKeepTheGridAndTheSheetsUnitChoices)
{
    CSlideView* pView = openWithGridSnapping();
    ASSERT_NE(pView, nullptr);
    const POINT spacing = m_pDoc->m_gridSpacing;
    ASSERT_EQ(spacing.x, 63500);
    std::string across;
    std::string down;
    std::string countAcross;
    std::string countDown;
    bool bCombosBack = false;
    std::string labelText;
    LONG labelSpare = -1;
    auto text = [](HWND hWnd) {
        char buffer[64] = {};
        ::GetWindowText(hWnd, buffer, sizeof buffer);
        return std::string(buffer);
    };
    RunInNextDialog([&](HWND hSheet) {
        auto* pSheet = dynamic_cast<WRulerGridDlg*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        HWND hRuler = pSheet->GetRulerPage().GetSafeHwnd();
        HWND hCombo = ::GetDlgItem(hRuler, WRulerPage::IdUnitX);
        const LRESULT nRow = ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(UnitGetName(UNIT_MILLIMETRE, 1)));
        ASSERT_GE(nRow, 0);
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        ::SendMessage(hRuler, WM_COMMAND, MAKEWPARAM(WRulerPage::IdUnitX, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hCombo));
        pSheet->SetActivePage(1);
        HWND hGrid = pSheet->GetGridPage().GetSafeHwnd();
        across = text(::GetDlgItem(hGrid, WGridPage::IdUnitNameX));
        down = text(::GetDlgItem(hGrid, WGridPage::IdUnitNameY));
        CString shown;
        NbxFromItem(hGrid, WGridPage::IdFrequencyX)->GetText(shown);
        countAcross = static_cast<LPCSTR>(shown);
        NbxFromItem(hGrid, WGridPage::IdFrequencyY)->GetText(shown);
        countDown = static_cast<LPCSTR>(shown);
        Shoot("grid page");
        pSheet->SetActivePage(0);
        bCombosBack = ::IsWindowVisible(::GetDlgItem(hRuler, WRulerPage::IdUnitX))
                      && ::IsWindowVisible(::GetDlgItem(hRuler, WRulerPage::IdUnitY));
        // The unit label beside the origin holds the whole name of the unit.
        HWND hLabel = ::GetDlgItem(hRuler, WRulerPage::IdUnitLabelX);
        labelText = text(hLabel);
        RECT label{0, 0, 0, 0};
        ::GetClientRect(hLabel, &label);
        HDC hdc = ::GetDC(hLabel);
        HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(::SendMessage(hLabel, WM_GETFONT, 0, 0)));
        SIZE extent{0, 0};
        ::GetTextExtentPoint32(hdc, labelText.c_str(), static_cast<int>(labelText.size()), &extent);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(hLabel, hdc);
        labelSpare = label.right - extent.cx;
        Shoot("ruler page again");
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    Command(ID_GRID_SETUP);
    EXPECT_EQ(across, UnitGetName(UNIT_MILLIMETRE, 2));
    EXPECT_EQ(down, UnitGetName(UNIT_INCH, 2));
    EXPECT_EQ(countAcross, "0.157");
    EXPECT_EQ(countDown, "4.000");
    EXPECT_TRUE(bCombosBack) << "the ruler page lost its unit combos";
    EXPECT_EQ(labelText, UnitGetName(UNIT_MILLIMETRE, 1));
    EXPECT_GE(labelSpare, 0) << "the unit label cuts its name";
    UnitType h = -1;
    UnitType v = -1;
    pView->GetRulerUnits(h, v);
    EXPECT_EQ(h, UNIT_MILLIMETRE);
    EXPECT_EQ(v, UNIT_INCH);
    EXPECT_EQ(m_pDoc->m_gridSpacing.x, spacing.x);
    EXPECT_EQ(m_pDoc->m_gridSpacing.y, spacing.y);
    RunInNextDialog([](HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDOK, 0); });
    Command(ID_GRID_SETUP);
    EXPECT_EQ(m_pDoc->m_gridSpacing.x, spacing.x) << "a second OK";
    expectOnGrid(drawRectangle(pView), spacing.x, "millimetre rulers");
}

} // namespace
