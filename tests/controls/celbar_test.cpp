// The cell bar of the palette bars: one line of cells between arrow buttons and a more button
// or several lines with a scroll bar, laid out from the size it is given; the arrow buttons
// scrolling by a cell or a page; a vertical bar running down its columns and scrolling them
// sideways; a bar without room for its lines turning round; the more button's glyph following
// the dock side; the pop-out grid opening beside the bar and reporting the cell chosen in it;
// the leading no-fill cell, presses beside the cells dragging the owner, arrow keys on a vertical bar, and a right press
// held on a cell opening the owner's menu, and a right press holding the mouse until its release.
#include "tests/controls/grid_fixture.h"

#include "controls/allcolorgrid.h"
#include "controls/celbar.h"
#include "controls/celbarowner.h"
#include "controls/glyphbutton.h"
#include "controls/repeatbutton.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/clock.h"
#include "tests/support/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Every cell is drawn in a colour that tells its index.
COLORREF CellColour(int index) { return RGB(index & 0xFF, 90, 200); }

// The index whose colour a point of a window shows, -1 for anything else.
int DrawnAt(HWND hWnd, CPoint point)
{
    HDC hdc = ::GetDC(hWnd);
    const COLORREF c = ::GetPixel(hdc, point.x, point.y);
    ::ReleaseDC(hWnd, hdc);
    return GetGValue(c) == 90 && GetBValue(c) == 200 ? GetRValue(c) : -1;
}

// The owner of the bar: draws the cells and keeps the mouse presses the bar hands on, besides
// the grid messages.
class CCelBarOwner : public CGridParentWnd, public WCelBarOwner {
public:
    std::vector<GridMessage> m_presses;
    std::vector<CPoint> m_drags;  // screen points
    HMENU m_menu = nullptr;       // when set, a right press opens it as the palette bars do
    UINT m_menuChoice = 0;

    void StartBarDrag(int x, int y) override { m_drags.emplace_back(x, y); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GRIDPICKER && wParam == CBN_DRAWCELL) {
            const auto* item = reinterpret_cast<const CelBarDrawItem*>(lParam);
            HBRUSH brush = ::CreateSolidBrush(CellColour(item->index));
            ::FillRect(item->hdc, &item->rect, brush);
            ::DeleteObject(brush);
            return 0;
        }
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            m_presses.push_back({message, wParam, lParam});
            if (message == WM_RBUTTONDOWN && m_menu != nullptr) {
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                ::ClientToScreen(m_hWnd, &at);
                m_menuChoice = static_cast<UINT>(
                    ::TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
            }
            return 0;
        }
        return CGridParentWnd::WindowProc(message, wParam, lParam);
    }
};

class CelBarTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(m_cellOwner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                         CRect(0, 0, 400, 200), &m_parent, 77));
    }
    void TearDown() override
    {
        m_bar.reset();
        m_cellOwner.DestroyWindow();
        GridFixture::TearDown();
    }
    void Make(int count, int rows, int columns, DWORD style = GPS_WELLS)
    {
        m_bar = std::make_unique<WCelBar>();
        CellBarInit init{};
        init.style = style;
        init.cellWidth = init.cellHeight = 16;
        init.buttonWidth = init.buttonHeight = 16;
        init.rows = rows;
        init.columns = columns;
        init.count = count;
        init.orientation = 1;
        ASSERT_TRUE(m_bar->Create(&m_cellOwner, init));
        Pump();
    }
    // Docks the bar at a side and proposes it a size at a place of the owner.
    void Fit(UINT side, CSize size, CPoint at = CPoint(0, 0))
    {
        m_bar->SetDockSide(side);
        m_bar->SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER);
        m_bar->UpdateWindow();
        Pump();
    }
    CPoint Centre(int position) const
    {
        RECT cell;
        m_bar->GetCellRect(position, &cell);
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // A child of the bar, in the bar's client coordinates.
    CRect PartRect(CWnd* part) const
    {
        CRect rect;
        part->GetWindowRect(&rect);
        m_bar->ScreenToClient(&rect);
        return rect;
    }
    CRect ButtonRect(UINT id) const { return PartRect(m_bar->GetButton(id)); }
    int Drawn(int position) const { return DrawnAt(m_bar->m_hWnd, Centre(position)); }
    int RightPresses() const
    {
        int n = 0;
        for (const GridMessage& m : m_cellOwner.m_presses)
            n += m.message == WM_RBUTTONDOWN ? 1 : 0;
        return n;
    }
    // The clicks the bar reported to the owner, as (index, button).
    std::vector<std::pair<int, int>> TakeClicks()
    {
        std::vector<std::pair<int, int>> clicks;
        for (const GridMessage& m : m_cellOwner.m_log)
            if (m.message == WM_GRIDPICKER && m.wParam == GPN_CLICKED)
                clicks.emplace_back(static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam)));
        m_cellOwner.m_log.clear();
        return clicks;
    }
    // Opens the pop-out with the more button's command; `step` runs while it is open and must
    // close it.
    void WithPopOut(const std::function<void(WCAllColorGrid&)>& step)
    {
        testing_support::RunFromTimer(10, [this, step] {
            ASSERT_NE(m_bar->GetPopOut(), nullptr);
            m_popOutWnd = m_bar->GetPopOut()->m_hWnd;
            m_bar->GetPopOut()->GetWindowRect(&m_popOutRect);
            step(*m_bar->GetPopOut());
        });
        const HWND more = m_bar->GetButton(WCelBar::IDC_MORE)->m_hWnd;
        m_bar->SendMessage(WM_COMMAND, MAKEWPARAM(WCelBar::IDC_MORE, BN_CLICKED), reinterpret_cast<LPARAM>(more));
        Pump();
    }
    static CPoint CellCentre(WGridPicker& grid, int position)
    {
        RECT cell;
        grid.GetCellRect(position, &cell);
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    CCelBarOwner m_cellOwner;
    std::unique_ptr<WCelBar> m_bar;
    HWND m_popOutWnd = nullptr;
    CRect m_popOutRect;
};

const CSize kRow(300, 16);
const CSize kColumn(16, 190);

TEST_F(CelBarTest, OneLineShowsTheArrowsTheCellsAndTheMoreButtonInOrder)
{
    const struct {
        UINT side;
        CSize proposed;
        CSize window;
        int rows, columns;
        UINT start, end, other1, other2;
    } cases[] = {
        {AFX_IDW_DOCKBAR_TOP, kRow, CSize(301, 17), 1, 15, RPB_LEFT, RPB_RIGHT, RPB_UP, RPB_DOWN},
        {AFX_IDW_DOCKBAR_LEFT, kColumn, CSize(17, 191), 8, 1, RPB_UP, RPB_DOWN, RPB_LEFT, RPB_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Make(40, 2, 10);
        Fit(c.side, c.proposed);
        EXPECT_TRUE(m_bar->IsOneLine());
        EXPECT_EQ(m_bar->GetRows(), c.rows);
        EXPECT_EQ(m_bar->GetColumns(), c.columns);
        CRect window;
        m_bar->GetWindowRect(&window);
        EXPECT_EQ(window.Size(), c.window);
        for (UINT id : {c.start, c.end, UINT{WCelBar::IDC_MORE}})
            EXPECT_TRUE(m_bar->GetButton(id)->IsWindowVisible()) << id;
        for (UINT id : {c.other1, c.other2})
            EXPECT_FALSE(m_bar->GetButton(id)->IsWindowVisible()) << id;
        EXPECT_FALSE(m_bar->GetVScrollBar()->IsWindowVisible());
        EXPECT_FALSE(m_bar->GetHScrollBar()->IsWindowVisible());
        // Along the bar: the start arrow, the cells, the more button, the end arrow.
        const bool across = c.side == AFX_IDW_DOCKBAR_TOP;
        auto from = [across](const RECT& r) { return across ? r.left : r.top; };
        auto to = [across](const RECT& r) { return across ? r.right : r.bottom; };
        const int last = c.rows * c.columns - 1;
        RECT first, final;
        m_bar->GetCellRect(0, &first);
        m_bar->GetCellRect(last, &final);
        EXPECT_LE(to(ButtonRect(c.start)), from(first));
        EXPECT_LE(to(final), from(ButtonRect(WCelBar::IDC_MORE)));
        EXPECT_LE(to(ButtonRect(WCelBar::IDC_MORE)), from(ButtonRect(c.end)));
        EXPECT_LE(to(ButtonRect(c.end)), across ? window.Width() : window.Height());
        EXPECT_EQ(Drawn(0), 0);
        EXPECT_EQ(Drawn(last), last);
        // The cell under a point is the one drawn there.
        EXPECT_EQ(m_bar->HitTest(Centre(last).x, Centre(last).y), last);
    }
}

TEST_F(CelBarTest, ArrowButtonsMoveACellWithTheLeftButtonAndAPageWithTheRight)
{
    Make(40, 1, 10, GPS_WELLS | GPS_LEADINGCELL);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow);
    ASSERT_EQ(m_bar->GetColumns(), 15);
    const CPoint right = ButtonRect(RPB_RIGHT).CenterPoint();
    Press(m_bar->m_hWnd, right.x, right.y);
    Release(m_bar->m_hWnd, right.x, right.y);
    EXPECT_EQ(m_bar->GetFirst(), 1);
    // The no-fill cell stays; the real cells move under it.
    EXPECT_EQ(Drawn(1), 1);
    Press(m_bar->m_hWnd, right.x, right.y, VK_RBUTTON);
    Release(m_bar->m_hWnd, right.x, right.y, VK_RBUTTON);
    EXPECT_EQ(m_bar->GetFirst(), 15);
    EXPECT_EQ(Drawn(1), 15);
    EXPECT_EQ(m_bar->HitTest(Centre(1).x, Centre(1).y) - m_bar->GetLeadingCount(), 15);
    const CPoint left = ButtonRect(RPB_LEFT).CenterPoint();
    Press(m_bar->m_hWnd, left.x, left.y);
    Release(m_bar->m_hWnd, left.x, left.y);
    EXPECT_EQ(m_bar->GetFirst(), 14);

    // 41 cells with the no-fill one, 15 in the row: its last page starts at 26; 8 in the
    // column: its last page starts at 33.
    const struct {
        UINT side;
        UINT id;
        int page;
        int from, to;
    } cases[] = {
        {AFX_IDW_DOCKBAR_TOP, RPB_RIGHT, 1, 20, 26},   {AFX_IDW_DOCKBAR_TOP, RPB_RIGHT, 0, 26, 26},
        {AFX_IDW_DOCKBAR_TOP, RPB_RIGHT, 0, 10, 11},   {AFX_IDW_DOCKBAR_TOP, RPB_LEFT, 1, 5, 0},
        {AFX_IDW_DOCKBAR_TOP, RPB_LEFT, 0, 3, 2},      {AFX_IDW_DOCKBAR_LEFT, RPB_DOWN, 1, 0, 7},
        {AFX_IDW_DOCKBAR_LEFT, RPB_DOWN, 1, 30, 33},   {AFX_IDW_DOCKBAR_LEFT, RPB_UP, 1, 20, 13},
        {AFX_IDW_DOCKBAR_LEFT, RPB_UP, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " page " << c.page << " from " << c.from);
        Fit(c.side, c.side == AFX_IDW_DOCKBAR_TOP ? kRow : kColumn);
        m_bar->SetFirstCell(c.from);
        ASSERT_EQ(m_bar->GetFirst(), c.from);
        EXPECT_EQ(m_bar->SendMessage(WM_REPEATBUTTON_STEP, c.page, c.id), 1);
        EXPECT_EQ(m_bar->GetFirst(), c.to);
        EXPECT_EQ(Drawn(1), c.to);
    }
}

TEST_F(CelBarTest, AVerticalBarRunsDownItsColumnsAndScrollsThemSideways)
{
    Make(80, 2, 10);
    Fit(AFX_IDW_DOCKBAR_LEFT, CSize(48, 200));
    EXPECT_FALSE(m_bar->IsOneLine());
    ASSERT_EQ(m_bar->GetColumns(), 3);
    ASSERT_EQ(m_bar->GetRows(), 11);
    CRect window;
    m_bar->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(49, 16 + 11 * 16 + 1));
    CScrollBar* scroll = m_bar->GetHScrollBar();
    ASSERT_TRUE(scroll->IsWindowVisible());
    EXPECT_TRUE(scroll->IsWindowEnabled());
    EXPECT_FALSE(m_bar->GetVScrollBar()->IsWindowVisible());
    EXPECT_FALSE(m_bar->GetButton(WCelBar::IDC_MORE)->IsWindowVisible());
    // Along the bottom, below the cells.
    const CRect bar = PartRect(scroll);
    EXPECT_EQ(bar.bottom, window.Height());
    RECT lowest;
    m_bar->GetCellRect(10, &lowest);
    EXPECT_LE(lowest.bottom, bar.top);
    // Row 2 of column 1 is cell 13.
    RECT cell;
    m_bar->GetCellRect(13, &cell);
    EXPECT_EQ(cell.left, 16 + 1);
    EXPECT_EQ(cell.top, 2 * 16 + 1);
    EXPECT_EQ(m_bar->HitTest(Centre(13).x, Centre(13).y), 13);
    EXPECT_EQ(Drawn(13), 13);

    // 80 cells in 8 columns of 11, 3 shown: the scroll range is 0 to 5.
    const struct {
        UINT code;
        int thumb;
        int position, first;
    } steps[] = {
        {SB_LINERIGHT, 0, 1, 11}, {SB_PAGERIGHT, 0, 5, 55}, {SB_LINERIGHT, 0, 5, 55},
        {SB_THUMBTRACK, 2, 2, 22}, {SB_PAGELEFT, 0, 0, 0},  {SB_LINELEFT, 0, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.code << " to " << s.position);
        m_bar->SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, s.thumb), reinterpret_cast<LPARAM>(scroll->m_hWnd));
        EXPECT_EQ(scroll->GetScrollPos(), s.position);
        EXPECT_EQ(m_bar->GetFirst(), s.first);
        EXPECT_EQ(Drawn(0), s.first);
        EXPECT_EQ(Drawn(12), s.first + 12);
    }
}

TEST_F(CelBarTest, ABarWithoutRoomForALineBesideItsScrollBarTurnsRound)
{
    const struct {
        UINT side;
        CSize proposed;
        int orientation;
        UINT newSide;
        int glyph;
        CSize window;
    } cases[] = {
        // Four rows asked, narrower than a cell and the scroll bar: one column at the left.
        {AFX_IDW_DOCKBAR_TOP, CSize(20, 64), 2, AFX_IDW_DOCKBAR_LEFT, 8, CSize(17, 4 * 16 + 3 * 16 + 1)},
        // Three columns asked, lower than a cell and a button: one row at the bottom.
        {AFX_IDW_DOCKBAR_LEFT, CSize(48, 20), 1, AFX_IDW_DOCKBAR_BOTTOM, 6, CSize(3 * 16 + 3 * 16 + 1, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Make(40, 2, 10);
        Fit(c.side, c.proposed);
        EXPECT_EQ(m_bar->GetOrientation(), c.orientation);
        EXPECT_EQ(m_bar->GetDockSide(), c.newSide);
        EXPECT_TRUE(m_bar->IsOneLine());
        EXPECT_EQ(static_cast<WGlyphButton*>(m_bar->GetButton(WCelBar::IDC_MORE))->GetGlyph(), c.glyph);
        CRect window;
        m_bar->GetWindowRect(&window);
        EXPECT_EQ(window.Size(), c.window);
    }
}

TEST_F(CelBarTest, TheMoreButtonShowsTheGlyphOfTheDockSide)
{
    Make(40, 1, 10);
    const struct {
        UINT side;
        int glyph;
        int orientation;
    } cases[] = {
        {AFX_IDW_DOCKBAR_TOP, 5, 1},
        {AFX_IDW_DOCKBAR_BOTTOM, 6, 1},
        {AFX_IDW_DOCKBAR_RIGHT, 7, 2},
        {AFX_IDW_DOCKBAR_LEFT, 8, 2},
    };
    std::set<std::vector<COLORREF>> looks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Fit(c.side, c.orientation == 1 ? kRow : kColumn);
        CWnd* more = m_bar->GetButton(WCelBar::IDC_MORE);
        EXPECT_EQ(static_cast<WGlyphButton*>(more)->GetGlyph(), c.glyph);
        EXPECT_EQ(m_bar->GetOrientation(), c.orientation);
        more->UpdateWindow();
        std::vector<COLORREF> look;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                look.push_back(Pixel(more->m_hWnd, x, y));
        looks.insert(look);
    }
    // Each side draws a glyph of its own.
    EXPECT_EQ(looks.size(), 4u);
    // Any other id changes nothing.
    m_bar->SetDockSide(AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_EQ(m_bar->GetDockSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(static_cast<WGlyphButton*>(m_bar->GetButton(WCelBar::IDC_MORE))->GetGlyph(), 8);
}

TEST_F(CelBarTest, ACellChosenInThePopOutIsSelectedReportedAndComesFirstInTheBar)
{
    // 40 colours and the no-fill cell in a line of 15: the pop-out shows 14 columns of 3 rows.
    const struct {
        int column, row;
        int cell, first;
    } cases[] = {
        {3, 1, 17, 17},
        {10, 2, 38, 26},  // the last page of the bar starts at 26
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Make(40, 1, 10, GPS_WELLS | GPS_LEADINGCELL);
        Fit(AFX_IDW_DOCKBAR_TOP, kRow, CPoint(20, 20));
        TakeClicks();
        // Opened by a click on the more button.
        const CPoint more = ButtonRect(WCelBar::IDC_MORE).CenterPoint();
        Press(m_bar->m_hWnd, more.x, more.y);
        testing_support::RunFromTimer(10, [&] {
            WCAllColorGrid* popOut = m_bar->GetPopOut();
            ASSERT_NE(popOut, nullptr);
            m_popOutWnd = popOut->m_hWnd;
            EXPECT_EQ(popOut->GetColumns(), 14);
            EXPECT_EQ(popOut->GetRows(), 3);
            RECT cell;
            popOut->GetCellRect(c.row * 14 + c.column, &cell);
            EXPECT_EQ(cell.left, c.column * 16 + 1);
            const CPoint at = CellCentre(*popOut, c.row * 14 + c.column);
            EXPECT_EQ(DrawnAt(popOut->m_hWnd, at), c.cell);
            Inject(popOut->m_hWnd, at.x, at.y, true);
            Inject(popOut->m_hWnd, at.x, at.y, false);
        });
        Release(m_bar->m_hWnd, more.x, more.y);
        ASSERT_NE(m_popOutWnd, nullptr);
        EXPECT_EQ(m_bar->GetPopOut(), nullptr);
        EXPECT_FALSE(::IsWindow(m_popOutWnd));
        EXPECT_EQ(TakeClicks(), (std::vector<std::pair<int, int>>{{c.cell, 1}}));
        EXPECT_EQ(m_bar->GetSelectedItem(), c.cell);
        EXPECT_EQ(m_bar->GetSelectedCell(), c.cell);
        EXPECT_EQ(m_bar->GetFirst(), c.first);
        EXPECT_EQ(Drawn(1), c.first);
        m_popOutWnd = nullptr;
    }
}

TEST_F(CelBarTest, ThePopOutOpensBesideTheBarAndAKeyClosesItWithoutChoosing)
{
    const struct {
        UINT side;
        CSize size;
        CPoint at;
    } cases[] = {
        {AFX_IDW_DOCKBAR_TOP, kRow, CPoint(20, 20)},
        {AFX_IDW_DOCKBAR_BOTTOM, kRow, CPoint(20, 150)},
        {AFX_IDW_DOCKBAR_LEFT, CSize(16, 150), CPoint(20, 20)},
        {AFX_IDW_DOCKBAR_RIGHT, CSize(16, 150), CPoint(300, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Make(40, 1, 10, GPS_WELLS | GPS_LEADINGCELL);
        Fit(c.side, c.size, c.at);
        m_bar->SelectCell(4);
        TakeClicks();
        WithPopOut([](WCAllColorGrid&) { Key(VK_ESCAPE); });
        EXPECT_EQ(m_bar->GetPopOut(), nullptr);
        EXPECT_FALSE(::IsWindow(m_popOutWnd));
        EXPECT_TRUE(TakeClicks().empty());
        EXPECT_EQ(m_bar->GetSelectedItem(), 4);
        CRect bar;
        m_bar->GetWindowRect(&bar);
        switch (c.side) {
        case AFX_IDW_DOCKBAR_TOP:
            EXPECT_EQ(m_popOutRect.top, bar.bottom - 2);
            EXPECT_EQ(m_popOutRect.left, bar.left + 2 * 16 - ::GetSystemMetrics(SM_CXDLGFRAME));
            break;
        case AFX_IDW_DOCKBAR_BOTTOM: EXPECT_EQ(m_popOutRect.bottom, bar.top - 2); break;
        case AFX_IDW_DOCKBAR_LEFT:
            EXPECT_EQ(m_popOutRect.left, bar.right + 2);
            EXPECT_EQ(m_popOutRect.top, bar.top + 2 * 16 - ::GetSystemMetrics(SM_CXDLGFRAME));
            break;
        default: EXPECT_EQ(m_popOutRect.right, bar.left - 2); break;
        }
    }
}

TEST_F(CelBarTest, ARightClickInThePopOutReportsTheCellAndAClickOutsideChoosesNothing)
{
    Make(40, 1, 10, GPS_WELLS | GPS_LEADINGCELL);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow, CPoint(20, 20));
    TakeClicks();
    WithPopOut([](WCAllColorGrid& popOut) {
        const CPoint at = CellCentre(popOut, 5);
        testing_support::MouseMoveTo(popOut.m_hWnd, at.x, at.y);
        Inject(popOut.m_hWnd, at.x, at.y, true, VK_RBUTTON);
        Inject(popOut.m_hWnd, at.x, at.y, false, VK_RBUTTON);
    });
    EXPECT_EQ(m_bar->GetPopOut(), nullptr);
    // Hovering over the cell told the owner first.
    std::set<LPARAM> hovered;
    for (const GridMessage& m : m_cellOwner.m_log)
        if (m.message == WM_GRIDPICKER && m.wParam == GPN_HOVER)
            hovered.insert(m.lParam);
    EXPECT_EQ(hovered, std::set<LPARAM>{5});
    EXPECT_EQ(TakeClicks(), (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(m_bar->GetRightClickedCell(), 5);

    WithPopOut([this](WCAllColorGrid&) {
        Inject(m_parent.m_hWnd, 450, 350, true);
        Inject(m_parent.m_hWnd, 450, 350, false);
    });
    EXPECT_EQ(m_bar->GetPopOut(), nullptr);
    EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(CelBarTest, DestroyingTheBarWhileThePopOutIsOpenClosesIt)
{
    Make(40, 1, 10);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow, CPoint(20, 20));
    WithPopOut([this](WCAllColorGrid&) { m_bar->DestroyWindow(); });
    ASSERT_NE(m_popOutWnd, nullptr);
    EXPECT_FALSE(::IsWindow(m_popOutWnd));
    EXPECT_EQ(m_bar->GetPopOut(), nullptr);
}

TEST_F(CelBarTest, ThePopOutBesideAVerticalBarRunsDownItsColumnsAndScrollsSideways)
{
    Make(40, 1, 10);
    // Six cells in the column; the pop-out shows three columns of six.
    Fit(AFX_IDW_DOCKBAR_LEFT, CSize(16, 150), CPoint(20, 20));
    ASSERT_EQ(m_bar->GetRows(), 6);
    WithPopOut([](WCAllColorGrid& popOut) {
        EXPECT_TRUE(popOut.IsHorizontal());
        EXPECT_EQ(popOut.GetRows(), 6);
        EXPECT_EQ(popOut.GetColumns(), 3);
        EXPECT_EQ(DrawnAt(popOut.m_hWnd, CellCentre(popOut, 8)), 8);
        RECT cell;
        popOut.GetCellRect(8, &cell);
        EXPECT_EQ(cell.left, 16 + 1);
        EXPECT_EQ(cell.top, 2 * 16 + 1);
        CScrollBar* scroll = popOut.GetVScrollBar();
        EXPECT_FALSE(scroll->IsWindowVisible());
        popOut.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        EXPECT_EQ(popOut.GetFirst(), 6);
        EXPECT_EQ(DrawnAt(popOut.m_hWnd, CellCentre(popOut, 0)), 6);
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(m_bar->GetPopOut(), nullptr);
}

TEST_F(CelBarTest, SeveralRowsScrollByRowsToEitherEnd)
{
    Make(40, 2, 10);
    Fit(AFX_IDW_DOCKBAR_TOP, CSize(160, 32));
    EXPECT_FALSE(m_bar->IsOneLine());
    EXPECT_EQ(m_bar->GetRows(), 2);
    EXPECT_EQ(m_bar->GetColumns(), 9);
    ASSERT_TRUE(m_bar->GetVScrollBar()->IsWindowVisible());
    EXPECT_TRUE(m_bar->GetVScrollBar()->IsWindowEnabled());
    EXPECT_FALSE(m_bar->GetButton(WCelBar::IDC_MORE)->IsWindowVisible());
    EXPECT_EQ(m_bar->ScrollToEnd(FALSE), 40 - 18);
    m_bar->UpdateWindow();
    EXPECT_EQ(Drawn(0), 22);
    EXPECT_EQ(m_bar->ScrollToEnd(TRUE), 0);

    // All of them fit: the scroll bar stays but cannot be used, and only the rows needed remain.
    Fit(AFX_IDW_DOCKBAR_TOP, CSize(16 * 25 + 16, 16 * 3));
    EXPECT_EQ(m_bar->GetColumns(), 25);
    EXPECT_EQ(m_bar->GetRows(), 2);
    EXPECT_FALSE(m_bar->GetVScrollBar()->IsWindowEnabled());
    EXPECT_EQ(m_bar->GetPreferredSize(), CSize(25 * 16 + 16 + 1, 2 * 16));
}

TEST_F(CelBarTest, TheNoFillCellComesAndGoesWithTheRealCellsKept)
{
    Make(10, 1, 20);
    EXPECT_EQ(m_bar->GetDlgCtrlID(), 150);
    EXPECT_FALSE(m_bar->HasNoFillCell());
    EXPECT_EQ(m_bar->GetCount(), 10);
    m_bar->SetCellSize(16, FALSE, TRUE);
    EXPECT_TRUE(m_bar->HasNoFillCell());
    EXPECT_EQ(m_bar->GetCount() - m_bar->GetLeadingCount(), 10);
    m_bar->SetCellSize(32, FALSE, FALSE);
    EXPECT_FALSE(m_bar->HasNoFillCell());
    EXPECT_EQ(m_bar->GetCount(), 10);
    EXPECT_EQ(m_bar->GetCellSize(), 32);
}

TEST_F(CelBarTest, TheChoiceQueriesCountWithoutTheLeadingCellAndTellWhenItWasChosen)
{
    Make(10, 1, 20, GPS_WELLS | GPS_LEADINGCELL);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow);
    const struct {
        int position;  // on the bar, the leading cell at 0
        bool right;
        int cell;
        BOOL leading;
    } cases[] = {
        {3, false, 2, FALSE},
        {0, false, -1, TRUE},
        {5, true, 4, FALSE},
        {0, true, -1, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const CPoint at = Centre(c.position);
        const UINT button = c.right ? VK_RBUTTON : VK_LBUTTON;
        Press(m_bar->m_hWnd, at.x, at.y, button);
        Release(m_bar->m_hWnd, at.x, at.y, button);
        EXPECT_EQ(c.right ? m_bar->GetRightClickedCell() : m_bar->GetSelectedCell(), c.cell);
        EXPECT_EQ(m_bar->IsLeadingChosen(), c.leading);
    }
    // A real cell asked for afterwards clears the flag again.
    Press(m_bar->m_hWnd, Centre(2).x, Centre(2).y);
    Release(m_bar->m_hWnd, Centre(2).x, Centre(2).y);
    EXPECT_EQ(m_bar->GetSelectedCell(), 1);
    EXPECT_FALSE(m_bar->IsLeadingChosen());

    // A right press beside the cells keeps the selection, which stands for the right-clicked cell.
    m_bar->SetCellSize(16, TRUE, TRUE);
    const CPoint empty(16 + 12 * 16 + 8, 8);
    ASSERT_EQ(m_bar->HitTest(empty.x, empty.y), -1);
    Press(m_bar->m_hWnd, empty.x, empty.y, VK_RBUTTON);
    EXPECT_EQ(m_bar->GetRightClickedCell(), 1);
    EXPECT_EQ(m_bar->GetSelectedCell(), 1);
    Release(m_bar->m_hWnd, empty.x, empty.y, VK_RBUTTON);

    // Without a leading cell the flag is never set.
    Make(10, 1, 20);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow);
    Press(m_bar->m_hWnd, Centre(0).x, Centre(0).y);
    Release(m_bar->m_hWnd, Centre(0).x, Centre(0).y);
    EXPECT_EQ(m_bar->GetSelectedCell(), 0);
    EXPECT_FALSE(m_bar->IsLeadingChosen());
}

TEST_F(CelBarTest, ArrowKeysOnAVerticalBarFollowItsColumns)
{
    const struct {
        const char* name;
        CSize size;
        int rows, columns;
        int start;
        std::vector<std::pair<UINT, std::pair<int, int>>> keys;  // key, (selected, first)
    } cases[] = {
        {"several columns", CSize(16 * 3, 4 * 16 + ::GetSystemMetrics(SM_CYHSCROLL)), 4, 3, 0,
         {{VK_DOWN, {1, 0}}, {VK_RIGHT, {5, 0}}, {VK_RIGHT, {9, 0}}, {VK_RIGHT, {13, 4}}, {VK_UP, {12, 4}},
          {VK_LEFT, {8, 4}}, {VK_LEFT, {4, 4}}, {VK_LEFT, {0, 0}}, {VK_UP, {0, 0}}}},
        {"one column", kColumn, 8, 1, 6, {{VK_DOWN, {7, 0}}, {VK_DOWN, {8, 1}}, {VK_UP, {7, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(40, 2, 10);
        Fit(AFX_IDW_DOCKBAR_LEFT, c.size);
        ASSERT_EQ(m_bar->GetRows(), c.rows);
        ASSERT_EQ(m_bar->GetColumns(), c.columns);
        m_bar->SelectCell(c.start);
        for (const auto& k : c.keys) {
            m_bar->SendMessage(WM_KEYDOWN, k.first, 0);
            EXPECT_EQ(std::make_pair(m_bar->GetSelectedItem(), m_bar->GetFirst()), k.second) << k.first;
        }
        // The selected cell is on the screen.
        m_bar->UpdateWindow();
        const int last = c.keys.back().second.first;
        EXPECT_EQ(Drawn(m_bar->PositionOf(last)), last);
    }
}

TEST_F(CelBarTest, APressBesideTheCellsStartsTheOwnersDrag)
{
    Make(5, 1, 10);
    const CPoint empty(8 * 16 + 8, 8);
    ASSERT_EQ(m_bar->HitTest(empty.x, empty.y), -1);
    Press(m_bar->m_hWnd, empty.x, empty.y);
    Release(m_bar->m_hWnd, empty.x, empty.y);
    CPoint screen = empty;
    m_bar->ClientToScreen(&screen);
    EXPECT_EQ(m_cellOwner.m_drags, std::vector<CPoint>{screen});
    EXPECT_TRUE(m_cellOwner.m_presses.empty());
    // A press on a cell selects it and drags nothing.
    Press(m_bar->m_hWnd, Centre(2).x, Centre(2).y);
    Release(m_bar->m_hWnd, Centre(2).x, Centre(2).y);
    EXPECT_EQ(m_cellOwner.m_drags.size(), 1u);
    EXPECT_EQ(m_bar->GetSelectedCell(), 2);
}

TEST_F(CelBarTest, ARightPressHeldOnACellOpensTheOwnersMenu)
{
    Make(12, 1, 12);
    const CPoint at = Centre(3);
    // A short press only reports the click, with button 0.
    Press(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
    platform::ClockAdvance(200);
    Pump();
    Release(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
    EXPECT_EQ(RightPresses(), 0);
    EXPECT_EQ(m_bar->GetRightClickedCell(), 3);
    const auto clicks = TakeClicks();
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back(), std::make_pair(3, 0));

    // Held for 750 ms: the owner gets the press 5 pixels to the right.
    Press(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
    platform::ClockAdvance(WCelBar::HOLD_MS + 10);
    Pump();
    ASSERT_EQ(RightPresses(), 1);
    EXPECT_EQ(static_cast<short>(LOWORD(m_cellOwner.m_presses.back().lParam)), at.x + 5);
    Release(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);

    // With the pop-up flag every right press goes straight to the owner.
    m_bar->SetCellSize(16, TRUE, FALSE);
    Press(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
    EXPECT_EQ(RightPresses(), 2);
    Release(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
}

TEST_F(CelBarTest, ARightPressHoldsTheMouseUntilTheRightRelease)
{
    Make(12, 1, 12);
    Fit(AFX_IDW_DOCKBAR_TOP, kRow);
    const CPoint at = Centre(3);
    // Released below the bar, the right button still comes back to it: no cell is reported.
    Press(m_bar->m_hWnd, at.x, at.y, VK_RBUTTON);
    EXPECT_EQ(::GetCapture(), m_bar->m_hWnd);
    TakeClicks();
    Release(m_bar->m_hWnd, at.x, 100, VK_RBUTTON);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(TakeClicks(), (std::vector<std::pair<int, int>>{{-1, 0}}));

    // A left click that ends while the right button is down tells so by its button, -2.
    const CPoint other = Centre(5);
    Press(m_bar->m_hWnd, Centre(2).x, Centre(2).y);
    Press(m_bar->m_hWnd, other.x, other.y, VK_RBUTTON);
    TakeClicks();
    Release(m_bar->m_hWnd, other.x, other.y);
    EXPECT_EQ(TakeClicks(), (std::vector<std::pair<int, int>>{{5, -2}}));
    Release(m_bar->m_hWnd, other.x, other.y, VK_RBUTTON);
    EXPECT_EQ(TakeClicks(), (std::vector<std::pair<int, int>>{{5, 0}}));

    // The owner's menu, opened for a press beside the cells, still runs and chooses.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 4321, "Item");
    m_cellOwner.m_menu = menu;
    const CPoint empty(16 + 12 * 16 + 8, 8);
    ASSERT_EQ(m_bar->HitTest(empty.x, empty.y), -1);
    testing_support::RunFromTimer(10, [] {
        testing_support::KeyStroke(VK_DOWN);
        testing_support::KeyStroke(VK_RETURN);
    });
    Press(m_bar->m_hWnd, empty.x, empty.y, VK_RBUTTON);
    EXPECT_EQ(m_cellOwner.m_menuChoice, 4321u);
    Release(m_bar->m_hWnd, empty.x, empty.y, VK_RBUTTON);
    EXPECT_EQ(::GetCapture(), nullptr);
    m_cellOwner.m_menu = nullptr;
    ::DestroyMenu(menu);
}

TEST_F(CelBarTest, APopOutWithALeadingCellShowsTheNoFillPictureBesideAVerticalBar)
{
    // The bar never gives its pop-out a leading cell; a grid made with one draws it as the
    // library's picture when its columns scroll, else as the grid's own crossed square.
    for (const BOOL horizontal : {TRUE, FALSE}) {
        SCOPED_TRACE(horizontal);
        WCAllColorGrid popOut;
        popOut.SetOwner(&m_cellOwner);
        popOut.SetHorizontal(horizontal);
        ASSERT_TRUE(popOut.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &m_cellOwner, 0));
        GridPickerInit init{};
        init.cellWidth = init.cellHeight = 24;
        init.style = GPS_FLATFRAMES | GPS_LEADINGCELL;
        init.count = 20;
        init.rows = 3;
        init.columns = 3;
        popOut.InitGrid(init);
        popOut.UpdateWindow();
        // The picture's red cross, two lines of 15 pixels inside its frame.
        RECT cell;
        popOut.GetCellRect(0, &cell);
        HDC hdc = ::GetDC(popOut.m_hWnd);
        int red = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                red += ::GetPixel(hdc, x, y) == RGB(255, 0, 0) ? 1 : 0;
        ::ReleaseDC(popOut.m_hWnd, hdc);
        if (horizontal)
            EXPECT_GE(red, 28);
        else
            EXPECT_EQ(red, 0);
        // The real cells follow, drawn by the owner.
        EXPECT_EQ(DrawnAt(popOut.m_hWnd, CellCentre(popOut, 1)), 0);
        popOut.DestroyWindow();
    }
}

}  // namespace
