// The preview control: selection by click and Shift-click, the image rectangle a handle drag
// gives (sides, corners with and without proportions, the minimum size, the printable area),
// and drags made with the mouse on the control, also on a mirrored page.
#include "tests/printman/preview/previewjob.h"

#include "controls/ruler.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "printman/imposition.h"
#include "printman/sheetlayout.h"

#include <cstring>
#include <string>

namespace previewtest {
namespace {

class DragRectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeLetterJob(&m_job, 1);
        ASSERT_EQ(PrnPreviewAddItem(&m_state, WorldRect{0, 10, 10, 0}, 0, 0), 1);
        m_state.NaturalRect = RECT{0, 0, 4 * kInch, 3 * kInch};
        m_state.DragRect = RECT{kInch, kInch, 4 * kInch, 3 * kInch}; // left, top, width, height
    }

    PrintJobBlock m_job;
    PreviewState m_state;
};

TEST_F(DragRectTest, HandlesChangeTheirEdges)
{
    struct Case {
        const char* name;
        LONG code;
        DWORD flags;
        LONG dx, dy;
        RECT expected;
    } cases[] = {
        {"right edge", PrnHandleRight, 0, kInch, 0, {kInch, kInch, 6 * kInch, 4 * kInch}},
        {"left edge", PrnHandleLeft, 0, kInch, 0, {2 * kInch, kInch, 5 * kInch, 4 * kInch}},
        {"top edge up", PrnHandleTop, 0, 0, kInch, {kInch, 0, 5 * kInch, 4 * kInch}},
        {"bottom edge down", PrnHandleBottom, 0, 0, -kInch, {kInch, kInch, 5 * kInch, 5 * kInch}},
        {"move", PrnHandleMove, 0, kInch, kInch, {2 * kInch, 0, 6 * kInch, 3 * kInch}},
        // A corner keeps the dragged rectangle's proportions: the side that grows less follows.
        {"corner", PrnHandleBottomRight, 0, 2 * kInch, -kInch, {kInch, kInch, kInch + 1354666, 5 * kInch}},
        // With proportions kept the page's own proportions rule (percents of the natural size).
        {"corner kept", PrnHandleBottomRight, 4, 2 * kInch, -kInch, {kInch, kInch, kInch + 1351280, 5 * kInch}},
        {"side kept", PrnHandleRight, 4, kInch, 0, {kInch, kInch, 6 * kInch, kInch + 952500}},
        {"top-left kept keeps the right edge", PrnHandleTopLeft, 4, kInch, -kInch,
         {5 * kInch - 680720, 2 * kInch, 5 * kInch, 4 * kInch}},
        {"minimum size", PrnHandleRight, 0, -4 * kInch - 1000, 0, {kInch, kInch, kInch + 2540, 4 * kInch}},
        {"minimum size on the left keeps the right", PrnHandleLeft, 0, 4 * kInch + 1000, 0,
         {5 * kInch - 2540, kInch, 5 * kInch, 4 * kInch}},
        {"a move stops where the image leaves the printable area", PrnHandleMove, 0, -20 * kInch, 0,
         {kInch / 4 - 4 * kInch, kInch, kInch / 4, 4 * kInch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.Pages[0].EntryFlags = c.flags;
        RECT out{};
        ASSERT_EQ(PrnPreviewDragRect(&m_job, &m_state, c.code, c.dx, c.dy, &out), 1);
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.top, c.expected.top);
        EXPECT_EQ(out.right, c.expected.right);
        EXPECT_EQ(out.bottom, c.expected.bottom);
    }
}

TEST_F(DragRectTest, AResizePastThePrintableAreaShrinksOrWithProportionsIsRefused)
{
    // The image reaches beyond the printable right edge (8.25 inches); its left edge is dragged
    // two inches further right.
    m_state.DragRect = RECT{7 * kInch, kInch, 4 * kInch, 3 * kInch};
    RECT out{1, 2, 3, 4};
    ASSERT_EQ(PrnPreviewDragRect(&m_job, &m_state, PrnHandleLeft, 2 * kInch, 0, &out), 1);
    EXPECT_EQ(out.left, 33 * kInch / 4);
    EXPECT_EQ(out.right, 11 * kInch);
    m_job.Pages[0].EntryFlags = 4;
    out = RECT{1, 2, 3, 4};
    EXPECT_EQ(PrnPreviewDragRect(&m_job, &m_state, PrnHandleLeft, 2 * kInch, 0, &out), 0);
    EXPECT_EQ(out.left, 1);
}

TEST_F(DragRectTest, ClicksSelectAndShiftToggles)
{
    ASSERT_EQ(PrnPreviewAddItem(&m_state, WorldRect{20, 10, 30, 0}, 1, 0), 1);
    m_state.Items[0].DeviceRect = RECT{0, 0, 10, 10};
    m_state.Items[1].DeviceRect = RECT{20, 0, 30, 10};
    m_state.Selected = 0;
    // A click on the second selects it alone.
    EXPECT_EQ(PrnPreviewSelectAt(&m_state, POINT{25, 5}, 0), 1);
    EXPECT_EQ(m_state.Items[0].IsSelected, 0);
    EXPECT_EQ(m_state.Items[1].IsSelected, 1);
    EXPECT_EQ(m_state.Selected, 1);
    EXPECT_EQ(PrnPreviewSelectAt(&m_state, POINT{25, 5}, 0), 0);
    // Shift-clicking the only selected cell deselects it: none is current.
    EXPECT_EQ(PrnPreviewSelectAt(&m_state, POINT{25, 5}, 1), 1);
    EXPECT_EQ(m_state.Items[1].IsSelected, 0);
    EXPECT_EQ(m_state.Selected, -1);
    // Shift adds; taking the current one out makes the first still selected current.
    PrnPreviewSelectAt(&m_state, POINT{5, 5}, 1);
    PrnPreviewSelectAt(&m_state, POINT{25, 5}, 1);
    EXPECT_EQ(m_state.Selected, 1);
    PrnPreviewSelectAt(&m_state, POINT{25, 5}, 1);
    EXPECT_EQ(m_state.Selected, 0);
    // A click beside every cell deselects them all.
    EXPECT_EQ(PrnPreviewSelectAt(&m_state, POINT{15, 5}, 0), 1);
    EXPECT_EQ(m_state.Items[0].IsSelected, 0);
    EXPECT_EQ(m_state.Selected, -1);
}

class PreviewMouseTest : public PreviewJobTest {
protected:
    static LPARAM at(POINT p) { return MAKELPARAM(p.x, p.y); }
    // The control painted once with its one page; the state of the control.
    PreviewState* Shown()
    {
        CreateControl(400, 400);
        UpdateWindow(m_control);
        PreviewState* state = State();
        EXPECT_EQ(state->ItemCount, 1);
        return state;
    }
    LONG World(int pixels) const { return MulDiv(pixels, State()->Mapping.Extent, State()->Mapping.Pixels); }
    void Drag(POINT from, POINT to)
    {
        SendMessage(m_control, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
        SendMessage(m_control, WM_MOUSEMOVE, MK_LBUTTON, at(to));
        SendMessage(m_control, WM_LBUTTONUP, 0, at(to));
    }
};

TEST_F(PreviewMouseTest, DraggingTheImageMovesItsPlacement)
{
    StartJob(1);
    PreviewState* state = Shown();
    const RECT before = state->ImageRect;
    const RECT& r = state->Items[0].DeviceRect;
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Drag(centre, POINT{centre.x + 20, centre.y + 10});
    EXPECT_EQ(state->ImageRect.left, before.left + World(20));
    EXPECT_EQ(state->ImageRect.top, before.top + World(10));
    EXPECT_EQ(state->ImageRect.right - state->ImageRect.left, before.right - before.left);
    EXPECT_EQ(m_job->Pages[0].Placement.left, state->ImageRect.left); // stored in the page
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(state->Dragging, 0);
}

TEST_F(PreviewMouseTest, DraggingAPlacedCellMovesItOnTheSheetLayout)
{
    // Pages per sheet: two cells, upper left and lower right; the second is picked and dragged.
    StartJob(2, 1, 1, 9);
    CreateControl(400, 400);
    ASSERT_EQ(LaySetCellCount(m_job->Layout.get(), 2), 1);
    ASSERT_EQ(LaySetCellRect(m_job->Layout.get(), 0, WorldRect{-4 * kInch, 5 * kInch, 0, 2 * kInch}), 1);
    ASSERT_EQ(LaySetCellRect(m_job->Layout.get(), 1, WorldRect{0, -kInch, 4 * kInch, -4 * kInch}), 1);
    InvalidateRect(m_control, nullptr, FALSE);
    UpdateWindow(m_control);
    PreviewState* state = State();
    ASSERT_EQ(state->ItemCount, 2);
    const RECT r = state->Items[1].DeviceRect;
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMessage(m_control, WM_LBUTTONDOWN, MK_LBUTTON, at(centre));
    SendMessage(m_control, WM_LBUTTONUP, 0, at(centre));
    ASSERT_EQ(state->Selected, 1);
    Drag(centre, POINT{centre.x + 10, centre.y + 5});
    WorldRect moved, kept;
    ASSERT_EQ(LayGetCellRect(m_job->Layout.get(), 1, &moved), 1);
    ASSERT_EQ(LayGetCellRect(m_job->Layout.get(), 0, &kept), 1);
    EXPECT_EQ(moved.left, World(10));
    EXPECT_EQ(moved.top, -kInch - World(5));
    EXPECT_EQ(moved.right - moved.left, 4 * kInch);
    EXPECT_EQ(kept.left, -4 * kInch);
    // The sheet's bounds follow the cells.
    WorldRect bounds;
    ASSERT_EQ(LayGetCellRect(m_job->Layout.get(), 4, &bounds), 1);
    EXPECT_EQ(bounds.right, moved.right);
}

// Free cells of a client that places its own pages take their pages' proportions about their
// top-left corners: a 4 x 4 inch cell of a page twice as wide as high becomes 4 x 2 inches, one
// of a page twice as high as wide 2 x 4 inches. Every page then fits without its proportions.
TEST_F(PreviewMouseTest, FittedCellsTakeTheirPagesProportions)
{
    StartJob(2, 1, 1, 9);
    m_job->ClientKind = 5;
    CreateControl(400, 400);
    m_job->Pages[0].Bounds = WorldRect{-2 * kInch, kInch, 2 * kInch, -kInch};
    m_job->Pages[1].Bounds = WorldRect{-kInch / 2, kInch, kInch / 2, -kInch};
    m_job->Pages[0].EntryFlags = m_job->Pages[1].EntryFlags = 4;
    ASSERT_EQ(LaySetCellCount(m_job->Layout.get(), 2), 1);
    ASSERT_EQ(LaySetCellRect(m_job->Layout.get(), 0, WorldRect{-4 * kInch, 5 * kInch, 0, kInch}), 1);
    ASSERT_EQ(LaySetCellRect(m_job->Layout.get(), 1, WorldRect{0, 0, 4 * kInch, -4 * kInch}), 1);
    PrnPlaceFitCells(m_job, State(), m_control);
    ASSERT_EQ(State()->ItemCount, 2);
    const WorldRect expected[2] = {{-4 * kInch, 5 * kInch, 0, 3 * kInch}, {0, 0, 2 * kInch, -4 * kInch}};
    for (LONG i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        WorldRect cell;
        ASSERT_EQ(LayGetCellRect(m_job->Layout.get(), i, &cell), 1);
        EXPECT_EQ(cell.left, expected[i].left);
        EXPECT_EQ(cell.top, expected[i].top);
        EXPECT_EQ(cell.right, expected[i].right);
        EXPECT_EQ(cell.bottom, expected[i].bottom);
        EXPECT_EQ(m_job->Pages[i].EntryFlags, 2u);
    }
    EXPECT_EQ(m_job->Layout->PageCount, 2);
}

TEST_F(PreviewMouseTest, OnAMirroredPageTheRightHandleMovesTheLeftEdge)
{
    StartJob(1);
    m_job->Flags2 |= PrnFlag2Mirror;
    m_job->Pages[0].EntryFlags = 0; // sides are offered without kept proportions
    PreviewState* state = Shown();
    const RECT before = state->ImageRect;
    const RECT& r = state->Items[0].DeviceRect;
    // The handle on the drawn right edge.
    const POINT handle{r.right, (r.top + r.bottom) / 2};
    ASSERT_EQ(PrnPreviewHandleAt(state, handle), PrnHandleRight);
    Drag(handle, POINT{handle.x + 10, handle.y});
    EXPECT_EQ(state->ImageRect.right, before.right);
    EXPECT_EQ(state->ImageRect.left, before.left - World(10));
}

TEST_F(PreviewMouseTest, AClickBesideTheOnlyPageSelectsNothing)
{
    StartJob(1);
    Shown();
    SendMessage(m_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessage(m_control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(State()->Items[0].IsSelected, 0);
    EXPECT_EQ(State()->Selected, -1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PreviewMouseTest, CaptionNamesTheSheetAndItsPage)
{
    StartJob(2);
    std::strcpy(m_job->DocName, "C:\\talks\\harbour.vst");
    // The page kinds count as the print dialogs' other texts do: 2 notes pages.
    m_request->PageKind = 2;
    Shown();
    HWND caption = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(caption, nullptr);
    auto text = [caption] {
        char buffer[256] = {};
        GetWindowText(caption, buffer, sizeof buffer);
        return std::string(buffer);
    };
    PrnPreviewCaption(caption, m_job, State());
    EXPECT_EQ(text(), "Sheet 1 of 2 (Notes page 1)");
    State()->CurrentSheet = 1;
    InvalidateRect(m_control, nullptr, FALSE);
    UpdateWindow(m_control);
    PrnPreviewCaption(caption, m_job, State());
    EXPECT_EQ(text(), "Sheet 2 of 2 (Notes page 2)");
    // Pages named by the request show their names; a single sheet shows the document's name.
    // Named pages are counted from 0, as the print dialog's list of names makes them.
    static char first[] = "Harbour", second[] = "Lighthouse";
    static char* names[] = {first, second};
    m_request->NameList = names;
    m_request->NameCount = 2;
    m_request->DialogOptions |= 1u << 7;
    for (LONG i = 0; i < m_job->PageCount; ++i)
        m_job->Pages[i].PageNumber = i;
    PrnPreviewCaption(caption, m_job, State());
    EXPECT_EQ(text(), "Sheet 2 of 2 (Lighthouse)");
    for (LONG i = 0; i < m_job->PageCount; ++i)
        m_job->Pages[i].PageNumber = i + 1;
    m_request->NameList = nullptr;
    m_request->NameCount = 0;
    m_request->DialogOptions &= ~(1u << 7);
    m_job->Layout->SheetCount = 1;
    PrnPreviewCaption(caption, m_job, State());
    EXPECT_EQ(text(), "harbour.vst (Notes page 2)");
}

TEST_F(PreviewMouseTest, ContentsCommandFlipsThePageImages)
{
    StartJob(1);
    CreateControl(200, 200);
    const DWORD before = m_job->Flags2;
    SendMessage(m_control, WM_COMMAND, 20480, 0);
    EXPECT_EQ(m_job->Flags2 ^ before, 1u << 23);
}

// The host of the control hears the help request of the context menu's What's This.
int g_helpControl = 0;
LRESULT CALLBACK helpHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP)
        g_helpControl = reinterpret_cast<const HELPINFO*>(lParam)->iCtrlId;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(PreviewMouseTest, WhatsThisAsksTheHostForTheControlsHelp)
{
    StartJob(1);
    CreateControl(200, 200);
    SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(helpHost));
    g_helpControl = 0;
    SendMessage(m_control, WM_COMMAND, 20484, 0);
    EXPECT_EQ(g_helpControl, 5055);
}

// The rulers along the control's top and left edges.
class PreviewRulerTest : public PreviewMouseTest {
protected:
    void ShowAll()
    {
        InvalidateRect(m_control, nullptr, FALSE);
        RedrawWindow(m_control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    COLORREF ScreenPixel(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(m_control, &p);
        HDC hdc = GetDC(nullptr);
        const COLORREF colour = GetPixel(hdc, p.x, p.y);
        ReleaseDC(nullptr, hdc);
        return colour;
    }
    // Pixels of a length on the drawn sheet.
    int Pixels(LONG world) const { return MulDiv(world, State()->Mapping.Pixels, State()->Mapping.Extent); }
};

TEST_F(PreviewRulerTest, RulersMeasureFromThePaperCornerAtThePreviewsScale)
{
    StartJob(1);
    CreateControl(400, 400);
    ShowAll();
    PreviewState* state = State();
    ASSERT_NE(state->Rulers, nullptr);
    const int t = PrnPreviewRulerThickness(state);
    HWND horizontal = RulerGetWindow(state->Rulers, RulerHorizontal);
    HWND vertical = RulerGetWindow(state->Rulers, RulerVertical);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_TRUE(IsWindowVisible(horizontal));
    RECT r;
    GetClientRect(horizontal, &r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, t);
    // The sheet lies beside the rulers, and they stay on top of the picture: the desk's grey
    // shows below them, the rulers' face on them.
    EXPECT_GT(state->SheetCorner.x, t);
    EXPECT_GT(state->SheetCorner.y, t);
    EXPECT_EQ(ScreenPixel(t + 4, t + 2), RGB(128, 128, 128));
    EXPECT_EQ(ScreenPixel(t + 4, 2), GetSysColor(COLOR_BTNFACE));
    // Zero at the paper's top-left corner, an inch as long as an inch of the drawn sheet.
    EXPECT_EQ(RulerPixelOfValue(state->Rulers, 1, 0.0), state->SheetCorner.x);
    EXPECT_EQ(RulerPixelOfValue(state->Rulers, 2, 0.0), state->SheetCorner.y);
    EXPECT_NEAR(RulerPixelOfValue(state->Rulers, 1, 2.0), state->SheetCorner.x + Pixels(2 * kInch), 1);
    EXPECT_NEAR(RulerPixelOfValue(state->Rulers, 2, 3.0), state->SheetCorner.y + Pixels(3 * kInch), 1);
}

// The host hears the full-screen command.
int g_fullScreenCommands = 0;
LRESULT CALLBACK commandHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == 5071)
        ++g_fullScreenCommands;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(PreviewRulerTest, APressOnTheCornerAsksForTheFullScreenPreviewAndOnARulerNot)
{
    StartJob(1);
    CreateControl(300, 300);
    ShowAll();
    SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(commandHost));
    g_fullScreenCommands = 0;
    RulerSet* set = State()->Rulers;
    HWND horizontal = RulerGetWindow(set, RulerHorizontal);
    SendMessage(horizontal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
    SendMessage(horizontal, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(g_fullScreenCommands, 0);
    HWND corner = RulerGetWindow(set, RulerCorner);
    SendMessage(corner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessage(corner, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(g_fullScreenCommands, 1);
}

TEST_F(PreviewRulerTest, TwoAcrossShowsTheColumnsAsSegmentsAndAGutterDragRebuildsTheSheet)
{
    StartJob(2, 2, 1);
    CreateControl(400, 400);
    ShowAll();
    PreviewState* state = State();
    RulerSet* set = state->Rulers;
    RulerBands across;
    RulerBands down;
    ASSERT_TRUE(RulerGetHorizontalBands(set, &across) && RulerGetVerticalBands(set, &down));
    ASSERT_EQ(across.Count, 2);
    EXPECT_EQ(down.Count, 1);
    const LONG gutter = m_job->GutterX;
    EXPECT_EQ(across.Pairs[0].Gap, gutter);
    ASSERT_EQ(state->ItemCount, 2);
    const LONG spacing = state->Items[1].CellRect.left - state->Items[0].CellRect.right;

    // The gap's left edge, dragged right by three pixels: every column widens as the gutters
    // narrow, and the sheet is laid out again with the new gutter.
    RECT band;
    RulerGetBandRect(set, 1, &band);
    const int gapStart = band.left + Pixels(across.Pairs[0].Size);
    HWND horizontal = RulerGetWindow(set, RulerHorizontal);
    const int y = (band.top + band.bottom) / 2;
    SendMessage(horizontal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(gapStart + 1, y));
    EXPECT_EQ(RulerGetState(set), 11);
    SendMessage(horizontal, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(gapStart + 4, y));
    SendMessage(horizontal, WM_LBUTTONUP, 0, MAKELPARAM(gapStart + 4, y));
    EXPECT_LT(m_job->GutterX, gutter);
    ASSERT_TRUE(RulerGetHorizontalBands(set, &across));
    EXPECT_EQ(across.Pairs[0].Gap, m_job->GutterX);
    ShowAll();
    ASSERT_EQ(state->ItemCount, 2);
    EXPECT_LT(state->Items[1].CellRect.left - state->Items[0].CellRect.right, spacing);
    EXPECT_EQ(state->RulersStale, 0);
}

} // namespace
} // namespace previewtest
