#include "controls/popupgridpicker.h"
#include "tests/controls/grid_fixture.h"

#include "platform/window/menu.h"

#include <functional>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

void fillRedCell(HDC hdc, const RECT* rect, int, DWORD)
{
    HBRUSH brush = ::CreateSolidBrush(kRed);
    ::FillRect(hdc, rect, brush);
    ::DeleteObject(brush);
}

// The centre of cell k of a 4-column grid of 20 x 16 cells, in the popup's client area.
POINT cellCentre(int k)
{
    return POINT{(k % 4) * 20 + 10, (k / 4) * 16 + 8};
}

class PopupGridTest : public GridFixture {
protected:
    struct Options {
        int columns = 4;
        int rows = 4;
        int count = 10;
        int current = 0;
        DWORD flags = 0;
        BOOL extraButton = FALSE;
        BOOL livePreview = FALSE;
        HWND preview = nullptr;
        HMENU menu = nullptr;
        RECT anchor{20, 20, 60, 40};
    };

    // Runs the popup (80 x 64 pixels of cells) with the steps, each run once the popup waits.
    int Run(const Options& o, std::vector<std::function<void(HWND)>> steps)
    {
        m_parent.m_steps = std::move(steps);
        const int result = PopupGridPick(m_parent.m_hWnd, o.preview, &o.anchor, 80, 64, o.columns, o.rows, fillRedCell, 0,
                                         o.count, o.current, o.livePreview, o.extraButton, o.menu, o.flags, FALSE);
        m_parent.m_steps.clear();
        return result;
    }

    static std::function<void(HWND)> ClickCell(int k)
    {
        return [k](HWND hDlg) {
            POINT pt = cellCentre(k);
            Inject(hDlg, pt.x, pt.y, true);
            Inject(hDlg, pt.x, pt.y, false);
        };
    }
    static std::function<void(HWND)> PressKey(int vk)
    {
        return [vk](HWND) { Key(vk); };
    }
};

TEST_F(PopupGridTest, ClickReturnsTheItem)
{
    struct Case {
        const char* name;
        DWORD flags;
        int cell;
        int expected;
    };
    const Case cases[] = {
        {"plain cell", 0, 3, 3},
        {"first cell", 0, 0, 0},
        {"with a none cell the items move by one", POPUPGRID_NONECELL, 3, 2},
        {"the none cell", POPUPGRID_NONECELL, 0, POPUPGRID_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.flags = c.flags;
        // Columns and rows of 0 mean 4 of each.
        o.columns = 0;
        o.rows = 0;
        EXPECT_EQ(Run(o, {ClickCell(c.cell)}), c.expected);
        platform::ClockAdvance(::GetDoubleClickTime() + 10);
    }
}

TEST_F(PopupGridTest, KeysTakeTheCurrentCellOrCancel)
{
    Options o;
    o.current = 5;
    EXPECT_EQ(Run(o, {PressKey(VK_RETURN)}), 5);
    EXPECT_EQ(Run(o, {PressKey(VK_ESCAPE)}), POPUPGRID_CANCEL);
    // Enter returns what a click on the current cell returns, none cell or not.
    o.flags = POPUPGRID_NONECELL;
    EXPECT_EQ(Run(o, {PressKey(VK_RETURN)}), 5);
    o.current = -1;
    EXPECT_EQ(Run(o, {PressKey(VK_RETURN)}), POPUPGRID_NONE);
}

TEST_F(PopupGridTest, ExtraButtonReturnsMinusFourLessTheCurrentCell)
{
    Options o;
    o.current = 5;
    o.extraButton = TRUE;
    const int result = Run(o, {[](HWND hDlg) {
        HWND button = ::GetDlgItem(hDlg, IDC_POPUPGRID_EXTRA);
        ASSERT_TRUE(::IsWindowVisible(button));
        RECT r;
        ::GetWindowRect(button, &r);
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ScreenToClient(hDlg, &pt);
        Inject(hDlg, pt.x, pt.y, true);
        Inject(hDlg, pt.x, pt.y, false);
    }});
    EXPECT_EQ(result, -9);
}

TEST_F(PopupGridTest, ReleaseOverAnEmptyCellOrOutsideKeepsItOpen)
{
    Options o;
    bool openAfterClicks = false;
    const int result = Run(o, {ClickCell(12),
                               [](HWND hDlg) {
                                   // Pressed on a cell, released over the scroll bar.
                                   POINT pt = cellCentre(1);
                                   Inject(hDlg, pt.x, pt.y, true);
                                   Inject(hDlg, 88, 8, false);
                               },
                               [&openAfterClicks](HWND hDlg) {
                                   openAfterClicks = ::IsWindowVisible(hDlg) != FALSE;
                                   Key(VK_ESCAPE);
                               }});
    EXPECT_TRUE(openAfterClicks);
    EXPECT_EQ(result, POPUPGRID_CANCEL);
}

TEST_F(PopupGridTest, ClickOutsideCloses)
{
    Options o;
    // The popup's owner is disabled while it runs: the click goes to another window.
    const int result = Run(o, {[this](HWND) {
        Inject(m_owner.m_hWnd, 580, 400, true);
        Inject(m_owner.m_hWnd, 580, 400, false);
    }});
    EXPECT_EQ(result, POPUPGRID_CANCEL);
}

TEST_F(PopupGridTest, ScrollRangeCountsWholeRows)
{
    struct Case {
        int count;
        int maximum;
    };
    for (const Case& c : {Case{10, 0}, Case{16, 1}, Case{25, 3}}) {
        Options o;
        o.count = c.count;
        int minimum = -1, maximum = -1;
        Run(o, {[&](HWND hDlg) {
            ::GetScrollRange(::GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL), SB_CTL, &minimum, &maximum);
            Key(VK_ESCAPE);
        }});
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, c.maximum) << c.count << " items";
        EXPECT_EQ(PopupGridMaxRow(c.count, 4, 4), c.maximum);
    }
}

TEST_F(PopupGridTest, CurrentCellBeyondTheFirstScreenIsOnTheLastVisibleRow)
{
    struct Case {
        int current;
        int top;
    };
    for (const Case& c : {Case{0, 0}, Case{15, 0}, Case{16, 4}, Case{21, 8}})
        EXPECT_EQ(PopupGridTopIndex(c.current, 4, 4), c.top) << "current " << c.current;
    // Scrolled so: a click on the first shown cell picks the cell at the top index.
    Options o;
    o.count = 30;
    o.current = 21;
    EXPECT_EQ(Run(o, {ClickCell(0)}), 8);
}

TEST_F(PopupGridTest, ScrollingMovesByRows)
{
    Options o;
    o.count = 30;
    int position = -1;
    const int result = Run(o, {[&position](HWND hDlg) {
        ::SendMessage(hDlg, WM_VSCROLL, SB_LINEDOWN, 0);
        ::SendMessage(hDlg, WM_VSCROLL, SB_PAGEDOWN, 0);
        position = ::GetScrollPos(::GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL), SB_CTL);
        POINT pt = cellCentre(1);
        Inject(hDlg, pt.x, pt.y, true);
        Inject(hDlg, pt.x, pt.y, false);
    }});
    // 30 items in 4 columns and 4 rows: the last row is 4.
    EXPECT_EQ(position, 4);
    EXPECT_EQ(result, 17);
}

TEST_F(PopupGridTest, OpensAboveTheAnchorWithoutRoomBelow)
{
    Options o;
    o.anchor = RECT{20, 720, 60, 740};
    RECT popup{0, 0, 0, 0};
    Run(o, {[&popup](HWND hDlg) {
        ::GetWindowRect(hDlg, &popup);
        Key(VK_ESCAPE);
    }});
    POINT anchorTop{0, 720};
    ::ClientToScreen(m_parent.m_hWnd, &anchorTop);
    EXPECT_EQ(popup.top, anchorTop.y - 64);
    EXPECT_EQ(popup.bottom - popup.top, 64 + 1);
    // Centred below the anchor when there is room.
    o.anchor = RECT{20, 20, 60, 40};
    Run(o, {[&popup](HWND hDlg) {
        ::GetWindowRect(hDlg, &popup);
        Key(VK_ESCAPE);
    }});
    POINT below{40, 40};
    ::ClientToScreen(m_parent.m_hWnd, &below);
    EXPECT_EQ(popup.left, below.x);
    EXPECT_EQ(popup.top, below.y);
}

TEST_F(PopupGridTest, CellsAreDrawnWithBlackLinesBetweenThem)
{
    Options o;
    o.current = 5;
    COLORREF inside = 0, between = 0, empty = 0;
    Run(o, {[&](HWND hDlg) {
        HWND cells = ::GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
        ::UpdateWindow(cells);
        inside = Pixel(cells, 25, 8);
        between = Pixel(cells, 39, 8);
        empty = Pixel(cells, 50, 40);
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(inside, kRed);
    EXPECT_EQ(between, RGB(0, 0, 0));
    EXPECT_EQ(empty, ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(PopupGridTest, LivePreviewDrawsThePressedCellAtTheCorner)
{
    HWND preview = ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 300, 200, 60, 40, m_parent.m_hWnd, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(preview, nullptr);
    ::UpdateWindow(preview);
    Options o;
    o.livePreview = TRUE;
    o.preview = preview;
    COLORREF corner = 0, inside = 0, outside = 0;
    const int result = Run(o, {[](HWND hDlg) {
                                   POINT pt = cellCentre(2);
                                   Inject(hDlg, pt.x, pt.y, true);
                               },
                               [&](HWND hDlg) {
                                   inside = Pixel(preview, 1, 1);
                                   corner = Pixel(preview, 0, 0);
                                   outside = Pixel(preview, 41, 21);
                                   POINT pt = cellCentre(2);
                                   Inject(hDlg, pt.x, pt.y, false);
                               }});
    EXPECT_EQ(result, 2);
    EXPECT_EQ(inside, kRed);
    EXPECT_NE(corner, kRed);
    EXPECT_NE(outside, kRed);
}

TEST_F(PopupGridTest, MenuBarCommandsGoToTheOwner)
{
    HMENU menu = ::CreateMenu();
    ::AppendMenu(menu, MF_STRING, 777, "&Edit");
    Options o;
    o.menu = menu;
    o.current = 2;
    // With a menu bar a single click only makes the cell current.
    EXPECT_EQ(Run(o, {ClickCell(6), PressKey(VK_RETURN)}), 6);
    Forget();
    const int result = Run(o, {ClickCell(7), [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, 777, 0); }});
    EXPECT_EQ(result, POPUPGRID_CANCEL);
    Pump();
    ASSERT_EQ(m_parent.m_log.size(), 1u);
    EXPECT_EQ(m_parent.m_log[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(m_parent.m_log[0].wParam, static_cast<WPARAM>(MAKEWPARAM(777, 7)));
    // The menu belongs to the caller and outlives the popup.
    EXPECT_TRUE(::IsMenu(menu));
    ::DestroyMenu(menu);
}

TEST_F(PopupGridTest, HotFrameMovesWithThePressedMouseAndLeavesNoTrace)
{
    // The pixels of cell 2 (x 40..58, y 0..14) of the cell area, clear of its neighbours' frames.
    auto cellPixels = [](HWND cells) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 40; x < 58; ++x)
                pixels.push_back(Pixel(cells, x, y));
        return pixels;
    };
    Options o;
    std::vector<COLORREF> plain, framed, left;
    const int result = Run(o, {[&](HWND hDlg) {
                                   HWND cells = ::GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
                                   ::UpdateWindow(cells);
                                   plain = cellPixels(cells);
                                   POINT pt = cellCentre(2);
                                   Inject(hDlg, pt.x, pt.y, true);
                               },
                               [&](HWND hDlg) {
                                   HWND cells = ::GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
                                   framed = cellPixels(cells);
                                   POINT pt = cellCentre(3);
                                   ::ClientToScreen(hDlg, &pt);
                                   platform::WinInjectMouseMove(pt.x, pt.y);
                               },
                               [&](HWND hDlg) {
                                   left = cellPixels(::GetDlgItem(hDlg, IDC_POPUPGRID_CELLS));
                                   POINT pt = cellCentre(3);
                                   Inject(hDlg, pt.x, pt.y, false);
                               }});
    EXPECT_EQ(result, 3);
    EXPECT_NE(framed, plain);
    EXPECT_EQ(left, plain);
}

TEST_F(PopupGridTest, OpeningAMenuTellsTheOwnerTheCellUnderTheMouse)
{
    HMENU menu = ::CreateMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 778, "&Delete");
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Edit");
    Options o;
    o.menu = menu;
    o.current = 4;
    Run(o, {[sub](HWND hDlg) {
        ::SendMessage(hDlg, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
        Key(VK_ESCAPE);
    }});
    bool told = false;
    for (const GridMessage& m : m_parent.m_log)
        if (m.message == WM_POPUPGRID_MENU) {
            told = true;
            EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(sub));
            EXPECT_EQ(m.lParam, 4);
        }
    EXPECT_TRUE(told);
    ::DestroyMenu(menu);
}

TEST_F(PopupGridTest, QueryAnswersZeroAndIgnoresANullPointer)
{
    Options o;
    int answer = 5;
    Run(o, {[&answer](HWND hDlg) {
        ::SendMessage(hDlg, WM_POPUPGRID_QUERY, 0, reinterpret_cast<LPARAM>(&answer));
        ::SendMessage(hDlg, WM_POPUPGRID_QUERY, 0, 0);
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(answer, 0);
}

} // namespace
