#include "controls/gridpicker.h"
#include "controls/gridzoomwnd.h"
#include "tests/controls/grid_fixture.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

constexpr int kGridId = 500;
constexpr int kCell = 20;  // cell width
constexpr int kRow = 16;   // cell height
constexpr COLORREF kRed = RGB(255, 0, 0);

std::set<int>& drawnIndices()
{
    static std::set<int> drawn;
    return drawn;
}

void fillRed(HDC hdc, const RECT* rect, int index, DWORD)
{
    drawnIndices().insert(index);
    HBRUSH brush = ::CreateSolidBrush(kRed);
    ::FillRect(hdc, rect, brush);
    ::DeleteObject(brush);
}

// The centre of the cell at a position counted from the top-left.
POINT centre(int position, int columns = 4)
{
    return POINT{(position % columns) * kCell + kCell / 2, (position / columns) * kRow + kRow / 2};
}

class GridPickerTest : public GridFixture {
protected:
    void TearDown() override
    {
        m_pGrid.reset();
        GridFixture::TearDown();
    }

    // A grid of 20 x 16 cells made at a window size that fits columns x rows (plus the scroll
    // bar when the cells do not all fit).
    void Make(int columns, int rows, int count, DWORD style, int marginX = 0, int marginY = 0)
    {
        int width = columns * kCell + 2 + (rows * columns < count + ((style & GPS_LEADINGCELL) ? 1 : 0) || rows == 1 ? 16 : 0);
        RECT rect{10, 10, 10 + width, 10 + rows * kRow};
        m_pGrid = std::make_unique<WGridPicker>();
        ASSERT_TRUE(Grid().Create(nullptr, WS_CHILD | WS_VISIBLE, rect, &m_parent, kGridId));
        GridPickerInit init{fillRed, 7, nullptr, 0, kCell, style, count, rows, columns, kRow, 0, 0, marginX, marginY};
        ASSERT_EQ(Grid().InitGrid(init), 1);
        Grid().UpdateWindow();
        Pump();
        Forget();
    }

    void ClickPosition(int position, int columns = 4)
    {
        POINT pt = centre(position, columns);
        Press(Grid().m_hWnd, pt.x, pt.y);
        Release(Grid().m_hWnd, pt.x, pt.y);
    }

    // The grid messages without the hover reports.
    std::vector<std::pair<WPARAM, LPARAM>> TakeReports()
    {
        auto all = TakeGridMessages();
        all.erase(std::remove_if(all.begin(), all.end(), [](const auto& m) { return m.first == WM_USER + 12; }), all.end());
        return all;
    }

    std::vector<int> TakeNonHoverCodes()
    {
        std::vector<int> codes = TakeCodes(kGridId);
        codes.erase(std::remove(codes.begin(), codes.end(), 2), codes.end());
        return codes;
    }

    std::unique_ptr<WGridPicker> m_pGrid;
    WGridPicker& Grid() { return *m_pGrid; }
};

TEST_F(GridPickerTest, CellFromPoint)
{
    struct Case {
        const char* name;
        int columns, rows, count;
        DWORD style;
        int marginX;
        int scrollRows;
        POINT pt;
        int expected;
    };
    const Case cases[] = {
        {"top-left corner", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {0, 0}, 0},
        {"right edge belongs to the cell", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {20, 0}, 0},
        {"next column", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {21, 0}, 1},
        {"bottom-right of the first row", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {80, 16}, 3},
        {"right of the last column", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {81, 5}, -1},
        {"second row", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {5, 17}, 4},
        {"last cell", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {25, 40}, 9},
        {"empty place after the last cell", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {45, 40}, -1},
        {"below the last row", 4, 3, 10, GPS_FLATFRAMES, 0, 0, {5, 49}, -1},
        {"single row: margin before the first cell", 5, 1, 5, GPS_FLATFRAMES, 4, 0, {24, 5}, 0},
        {"single row: after the margin", 5, 1, 5, GPS_FLATFRAMES, 4, 0, {25, 5}, 1},
        {"leading cell stays pinned when scrolled", 4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL, 0, 1, {5, 5}, 0},
        {"scrolled with the leading cell: first moves by 3", 4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL, 0, 1, {25, 5}, 4},
        {"scrolled, second row", 4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL, 0, 1, {5, 20}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.columns, c.rows, c.count, c.style, c.marginX);
        ASSERT_EQ(Grid().GetColumns(), c.columns);
        ASSERT_EQ(Grid().GetRows(), c.rows);
        for (int i = 0; i < c.scrollRows; ++i)
            Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(Grid().HitTest(c.pt.x, c.pt.y), c.expected);
        Grid().DestroyWindow();
    }
}

TEST_F(GridPickerTest, ScrollBarOnlyWhenTheCellsDoNotFit)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    EXPECT_FALSE(Grid().GetVScrollBar()->IsWindowVisible());
    Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Grid().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Grid().GetFirst(), 0);
    Grid().DestroyWindow();

    // 13 cells with the leading one in 4 x 2: each row scrolled moves first by 3, up to 2 rows.
    Make(4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL);
    ASSERT_TRUE(Grid().GetVScrollBar()->IsWindowVisible());
    int minimum = -1, maximum = -1;
    Grid().GetVScrollBar()->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 2);
    Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().GetFirst(), 3);
    EXPECT_EQ(Grid().GetScrollPosition(), 1);
    EXPECT_EQ(Grid().GetVScrollBar()->GetScrollPos(), 1);
    Grid().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Grid().GetFirst(), 6);
    EXPECT_EQ(Grid().GetScrollPosition(), 2);
    Grid().SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Grid().GetFirst(), 0);
}

TEST_F(GridPickerTest, ResizingRefitsColumnsAndRows)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    // Room for 3 columns and 2 rows: 12 cells do not fit in 6, so the scroll bar takes its
    // place at the right of the laid-out grid.
    Grid().SetWindowPos(nullptr, 0, 0, 3 * kCell + 2 + 16, 2 * kRow, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Grid().GetColumns(), 3);
    EXPECT_EQ(Grid().GetRows(), 2);
    RECT window;
    Grid().GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 3 * kCell + 2 + 16 + 1);
    EXPECT_EQ(window.bottom - window.top, 2 * kRow + 1);
    EXPECT_TRUE(Grid().GetVScrollBar()->IsWindowVisible());
    EXPECT_EQ(Grid().HitTest(45, 20), 5);
}

TEST_F(GridPickerTest, SetCountStartsOver)
{
    Make(4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL);
    Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_EQ(Grid().GetFirst(), 3);
    Grid().SetCount(5);
    EXPECT_EQ(Grid().GetFirst(), 0);
    EXPECT_EQ(Grid().GetCount(), 6);
    EXPECT_EQ(Grid().GetSelectedItem(), 0);
    // 5 real cells need 2 rows of 4; all 6 cells fit, so nothing scrolls any more.
    EXPECT_EQ(Grid().GetRows(), 2);
    EXPECT_FALSE(Grid().GetVScrollBar()->IsWindowVisible());
}

TEST_F(GridPickerTest, ClickReportsTheCellToParentAndOwner)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    ClickPosition(5);
    auto reports = TakeGridMessages();
    ASSERT_FALSE(reports.empty());
    // Hovering over the cell was reported before the click.
    EXPECT_EQ(reports.front().first, static_cast<WPARAM>(WM_USER + 12));
    EXPECT_EQ(LOWORD(reports.front().second), 5);
    EXPECT_EQ(reports.back().first, static_cast<WPARAM>(WM_USER + 13));
    EXPECT_EQ(reports.back().second, MAKELPARAM(5, 1));
    ClickPosition(6);
    EXPECT_EQ(TakeNonHoverCodes(), std::vector<int>({1}));
    EXPECT_EQ(Grid().GetSelectedItem(), 6);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(GridPickerTest, LeadingCellIsReportedAsMinusOneWithoutAChoice)
{
    Make(4, 3, 9, GPS_FLATFRAMES | GPS_LEADINGCELL);
    ClickPosition(0);
    auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, MAKELPARAM(0xFFFF, 1));
    ClickPosition(0);
    EXPECT_EQ(TakeNonHoverCodes(), std::vector<int>({3}));
    EXPECT_EQ(Grid().GetSelectedItem(), -1);
    // A real cell: the owner sees it counted without the leading cell.
    ClickPosition(3);
    EXPECT_EQ(TakeReports().back().second, MAKELPARAM(2, 1));
}

TEST_F(GridPickerTest, PressOutsideEveryCellDoesNothing)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    ClickPosition(2);
    Forget();
    Press(Grid().m_hWnd, 45, 40);
    EXPECT_EQ(::GetCapture(), nullptr);
    Release(Grid().m_hWnd, 45, 40);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(Grid().GetSelectedItem(), 2);
}

TEST_F(GridPickerTest, RightClickOutsideTheCellsStillReportsTheClick)
{
    Make(4, 3, 9, GPS_FLATFRAMES | GPS_LEADINGCELL);
    Press(Grid().m_hWnd, 45, 40, VK_RBUTTON);
    Release(Grid().m_hWnd, 45, 40, VK_RBUTTON);
    auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, static_cast<WPARAM>(WM_USER + 13));
    EXPECT_EQ(LOWORD(reports[0].second), 0xFFFE);
    EXPECT_EQ(HIWORD(reports[0].second), 0);
}

TEST_F(GridPickerTest, RightClickOnACellReportsOnlyWithItsStyle)
{
    for (DWORD style : {DWORD(GPS_FLATFRAMES), DWORD(GPS_FLATFRAMES | GPS_RIGHTCLICK)}) {
        Make(4, 3, 10, style);
        POINT pt = centre(6);
        Press(Grid().m_hWnd, pt.x, pt.y, VK_RBUTTON);
        Release(Grid().m_hWnd, pt.x, pt.y, VK_RBUTTON);
        EXPECT_EQ(Grid().GetRightClicked(), 6);
        EXPECT_EQ(TakeNonHoverCodes(), (style & GPS_RIGHTCLICK) ? std::vector<int>({3}) : std::vector<int>());
        Grid().DestroyWindow();
    }
}

TEST_F(GridPickerTest, DragOntoAnotherCellReportsTheMoveThenTheClick)
{
    Make(4, 3, 10, GPS_FLATFRAMES | GPS_DRAGMOVE);
    POINT from = centre(2);
    POINT to = centre(5);
    Press(Grid().m_hWnd, from.x, from.y);
    MoveTo(Grid().m_hWnd, to.x, to.y);
    // The selection does not follow the mouse while dragging.
    EXPECT_EQ(Grid().GetSelectedItem(), 2);
    Release(Grid().m_hWnd, to.x, to.y);
    auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, static_cast<WPARAM>(WM_USER + 11));
    EXPECT_EQ(reports[0].second, MAKELPARAM(2, 5));
    EXPECT_EQ(reports[1].first, static_cast<WPARAM>(WM_USER + 13));
    EXPECT_EQ(reports[1].second, MAKELPARAM(5, 1));
    EXPECT_EQ(Grid().GetSelectedItem(), 5);
}

TEST_F(GridPickerTest, ArrowKeysStopAtTheEnds)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    Grid().SetFocus();
    struct Case {
        int from;
        int key;
        int expected;
    };
    const Case cases[] = {
        {0, VK_LEFT, 0}, {5, VK_LEFT, 4}, {9, VK_RIGHT, 9}, {3, VK_RIGHT, 4},
        {1, VK_UP, 0},   {6, VK_UP, 2},   {8, VK_DOWN, 9},  {4, VK_DOWN, 8},
    };
    for (const Case& c : cases) {
        Grid().SelectCell(c.from);
        Key(c.key);
        Pump();
        EXPECT_EQ(Grid().GetSelectedItem(), c.expected) << "from " << c.from << " key " << c.key;
    }
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(TakeCodes(kGridId).empty());
}

TEST_F(GridPickerTest, ArrowKeysScrollPastTheLeadingCell)
{
    // 4 x 2 with the leading cell: a row scrolled moves the cells by 3, so a vertical step out
    // of the page lands one cell nearer the leading cell's column.
    Make(4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL);
    ClickPosition(7);
    ASSERT_EQ(Grid().GetSelectedItem(), 6);
    Grid().SetFocus();
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(Grid().GetSelectedItem(), 9);
    EXPECT_EQ(Grid().GetFirst(), 3);
    Key(VK_UP);
    Pump();
    EXPECT_EQ(Grid().GetSelectedItem(), 5);
    EXPECT_EQ(Grid().GetFirst(), 3);
    Key(VK_UP);
    Pump();
    EXPECT_EQ(Grid().GetSelectedItem(), 2);
    EXPECT_EQ(Grid().GetFirst(), 0);
}

TEST_F(GridPickerTest, PageDownStopsWhenTheLastRowIsShown)
{
    Make(4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL);
    Grid().SetFocus();
    Key(VK_NEXT);
    Pump();
    EXPECT_EQ(Grid().GetFirst(), 6);
    Key(VK_NEXT);
    Pump();
    EXPECT_EQ(Grid().GetFirst(), 6);
    Key(VK_PRIOR);
    Pump();
    EXPECT_EQ(Grid().GetFirst(), 0);
}

TEST_F(GridPickerTest, SelectCellTakesOnlyRealCells)
{
    Make(4, 2, 12, GPS_FLATFRAMES | GPS_LEADINGCELL);
    Grid().SelectCell(11);
    EXPECT_EQ(Grid().GetSelectedItem(), 11);
    // One past the last real cell and negative indices are refused.
    Grid().SelectCell(12);
    EXPECT_EQ(Grid().GetSelectedItem(), 11);
    Grid().SelectCell(-1);
    EXPECT_EQ(Grid().GetSelectedItem(), 11);
}

TEST_F(GridPickerTest, PaintingSelectsTheFirstCellAndMarksIt)
{
    RECT rect{10, 10, 92, 58};
    m_pGrid = std::make_unique<WGridPicker>();
    ASSERT_TRUE(Grid().Create(nullptr, WS_CHILD | WS_VISIBLE, rect, &m_parent, kGridId));
    GridPickerInit init{fillRed, 0, nullptr, 0, kCell, GPS_FLATFRAMES, 10, 3, 4, kRow, 0, 0, 0, 0};
    Grid().InitGrid(init);
    EXPECT_EQ(Grid().GetSelectedItem(), -1);
    Grid().Invalidate();
    Grid().UpdateWindow();
    EXPECT_EQ(Grid().GetSelectedItem(), 0);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Cell 0 spans x 1..20, y 1..15: a black outline around it, the pixels inside it inverted.
    EXPECT_EQ(Pixel(Grid().m_hWnd, 1, 8), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(Grid().m_hWnd, 2, 8), RGB(0, 255, 255));
    EXPECT_EQ(Pixel(Grid().m_hWnd, 5, 8), kRed);
    EXPECT_EQ(Pixel(Grid().m_hWnd, 41, 8), face);
    // Moving the selection restores the old cell exactly.
    ClickPosition(2);
    EXPECT_EQ(Pixel(Grid().m_hWnd, 2, 8), kRed);
    EXPECT_EQ(Pixel(Grid().m_hWnd, 1, 8), face);
    EXPECT_EQ(Pixel(Grid().m_hWnd, 41, 8), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(Grid().m_hWnd, 42, 8), RGB(0, 255, 255));
}

TEST_F(GridPickerTest, WithoutACallbackStyleOneShowsTheNumbers)
{
    auto darkPixels = [this](int position) {
        int dark = 0;
        POINT c = centre(position);
        for (int y = c.y - 6; y <= c.y + 6; ++y)
            for (int x = c.x - 8; x <= c.x + 8; ++x)
                if (GetRValue(Pixel(Grid().m_hWnd, x, y)) < 128)
                    ++dark;
        return dark;
    };
    for (DWORD style : {DWORD(GPS_NUMBERS), DWORD(GPS_NUMBERS | GPS_FLATFRAMES)}) {
        m_pGrid = std::make_unique<WGridPicker>();
        RECT rect{10, 10, 92, 58};
        ASSERT_TRUE(Grid().Create(nullptr, WS_CHILD | WS_VISIBLE, rect, &m_parent, kGridId));
        GridPickerInit init{nullptr, 0, nullptr, 0, kCell, style, 10, 3, 4, kRow, 0, 0, 0, 0};
        Grid().InitGrid(init);
        // A white background first, so that only a number can darken the cell.
        HDC hdc = ::GetDC(Grid().m_hWnd);
        RECT all{0, 0, 100, 100};
        ::FillRect(hdc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::ReleaseDC(Grid().m_hWnd, hdc);
        ::ValidateRect(Grid().m_hWnd, nullptr);
        ::InvalidateRect(Grid().m_hWnd, nullptr, FALSE);
        Grid().UpdateWindow();
        if (style == GPS_NUMBERS)
            EXPECT_GT(darkPixels(6), 3);
        else
            EXPECT_EQ(darkPixels(6), 0);
        Grid().DestroyWindow();
    }
}

TEST_F(GridPickerTest, DisabledGridShowsEmptyCells)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    ASSERT_EQ(Pixel(Grid().m_hWnd, 25, 8), kRed);
    Grid().EnableWindow(FALSE);
    Grid().UpdateWindow();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(Pixel(Grid().m_hWnd, 25, 8), face);
    // No selection mark on cell 0.
    EXPECT_EQ(Pixel(Grid().m_hWnd, 2, 8), face);
}

TEST_F(GridPickerTest, CallbackSeesIndicesWithoutTheLeadingCell)
{
    drawnIndices().clear();
    Make(4, 2, 12, GPS_WELLS | GPS_LEADINGCELL);
    Grid().Invalidate();
    Grid().UpdateWindow();
    EXPECT_EQ(drawnIndices(), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // The leading cell is the white square with a cross, not the callback's red.
    EXPECT_EQ(Pixel(Grid().m_hWnd, 11, 4), RGB(255, 255, 255));
}

TEST_F(GridPickerTest, ZoomOnlyWithItsStyleAndAtLeastTheCellSize)
{
    Make(4, 3, 10, GPS_FLATFRAMES);
    Grid().SetZoom(TRUE, 200);
    ClickPosition(1);
    EXPECT_FALSE(Grid().IsZoomShown());
    Grid().DestroyWindow();

    Make(4, 3, 10, GPS_FLATFRAMES | GPS_ZOOM);
    Grid().SetZoom(TRUE, 50);
    POINT pt = centre(1);
    MoveTo(Grid().m_hWnd, pt.x, pt.y);
    Press(Grid().m_hWnd, pt.x, pt.y);
    ASSERT_TRUE(Grid().IsZoomShown());
    // The zoom window lies over the cell it magnifies.
    POINT screen = pt;
    ::ClientToScreen(Grid().m_hWnd, &screen);
    HWND zoom = ::WindowFromPoint(screen);
    ASSERT_NE(zoom, Grid().m_hWnd);
    ASSERT_TRUE(::IsWindowVisible(zoom));
    RECT r;
    ::GetWindowRect(zoom, &r);
    EXPECT_EQ(r.right - r.left, kCell);
    EXPECT_EQ(r.bottom - r.top, kRow - 1);
    Release(Grid().m_hWnd, pt.x, pt.y);
    EXPECT_FALSE(Grid().IsZoomShown());
    EXPECT_FALSE(::IsWindow(zoom));
}

} // namespace
