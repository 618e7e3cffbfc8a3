// The cell bar of the palette bars: cells laid out to the size it is given with a scroll bar
// when they do not all fit, the leading no-fill cell shown and hidden with the real cells kept,
// scrolling to either end, presses beside the cells handed to the owner, and a right press held
// on a cell opening the owner's menu while a short one only reports the click.
#include "tests/controls/grid_fixture.h"

#include "controls/celbar.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

namespace {

// The owner of the bar: keeps the mouse presses the bar hands on, besides the grid messages.
class CCelBarOwner : public CGridParentWnd {
public:
    std::vector<GridMessage> m_presses;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            m_presses.push_back({message, wParam, lParam});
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
        ASSERT_TRUE(m_owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 0, 400, 200), &m_parent, 77));
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_owner.DestroyWindow();
        GridFixture::TearDown();
    }
    void Make(int count, int rows, int columns, DWORD style = GPS_WELLS)
    {
        CelBarInit init{};
        init.style = style;
        init.cellWidth = init.cellHeight = 16;
        init.swatchWidth = init.swatchHeight = 16;
        init.rows = rows;
        init.columns = columns;
        init.count = count;
        init.orientation = 1;
        ASSERT_TRUE(m_bar.Create(&m_owner, init, WCelBar::IDC_CELBAR));
        Pump();
    }
    CPoint Centre(int position)
    {
        RECT cell;
        m_bar.GetCellRect(position, &cell);
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    int RightPresses() const
    {
        int n = 0;
        for (const GridMessage& m : m_owner.m_presses)
            n += m.message == WM_RBUTTONDOWN ? 1 : 0;
        return n;
    }

    CCelBarOwner m_owner;
    WCelBar m_bar;
};

TEST_F(CelBarTest, CellsThatDoNotFitScrollByRowsToEitherEnd)
{
    Make(40, 2, 10);
    EXPECT_EQ(m_bar.GetRowCount(), 2);
    EXPECT_EQ(m_bar.GetColumnCount(), 10);
    ASSERT_NE(m_bar.GetVScrollBar(), nullptr);
    EXPECT_TRUE(m_bar.GetVScrollBar()->IsWindowVisible());
    // Made narrower, the scroll bar takes its width from the cells.
    m_bar.SetWindowPos(nullptr, 0, 0, 16 * 10, 16 * 2, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_LT(m_bar.GetColumnCount(), 10);
    const int shown = m_bar.GetRowCount() * m_bar.GetColumnCount();
    EXPECT_EQ(m_bar.ScrollToEdge(FALSE), 40 - shown);
    EXPECT_EQ(m_bar.ScrollToEdge(TRUE), 0);

    // All of them fit: no scroll bar, and only the rows they need.
    m_bar.SetWindowPos(nullptr, 0, 0, 16 * 25, 16 * 3, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(m_bar.GetColumnCount(), 25);
    EXPECT_EQ(m_bar.GetRowCount(), 2);
    EXPECT_EQ(m_bar.GetOwnSize(), CSize(25 * 16 + 1, 2 * 16 + 1));
}

TEST_F(CelBarTest, TheNoFillCellComesAndGoesWithTheRealCellsKept)
{
    Make(10, 1, 20);
    EXPECT_FALSE(m_bar.HasNoFillCell());
    EXPECT_EQ(m_bar.GetCount(), 10);
    m_bar.SetCellLook(16, FALSE, TRUE);
    EXPECT_TRUE(m_bar.HasNoFillCell());
    EXPECT_EQ(m_bar.GetCount() - m_bar.GetLeadingCount(), 10);
    m_bar.SetCellLook(32, FALSE, FALSE);
    EXPECT_FALSE(m_bar.HasNoFillCell());
    EXPECT_EQ(m_bar.GetCount(), 10);
    EXPECT_EQ(m_bar.GetCellSize(), 32);
}

TEST_F(CelBarTest, APressBesideTheCellsGoesToTheOwner)
{
    Make(5, 1, 10);
    const CPoint empty(8 * 16 + 8, 8);
    ASSERT_EQ(m_bar.HitTest(empty.x, empty.y), -1);
    Press(m_bar.m_hWnd, empty.x, empty.y);
    Release(m_bar.m_hWnd, empty.x, empty.y);
    ASSERT_EQ(m_owner.m_presses.size(), 1u);
    EXPECT_EQ(m_owner.m_presses[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(static_cast<short>(LOWORD(m_owner.m_presses[0].lParam)), empty.x);
}

TEST_F(CelBarTest, ARightPressHeldOnACellOpensTheOwnersMenu)
{
    Make(12, 1, 12);
    const CPoint at = Centre(3);
    // A short press only reports the click, with button 0.
    Press(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);
    platform::ClockAdvance(200);
    Pump();
    Release(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);
    EXPECT_EQ(RightPresses(), 0);
    EXPECT_EQ(m_bar.GetRightChoice(), 3);
    ASSERT_FALSE(m_owner.m_log.empty());
    EXPECT_EQ(m_owner.m_log.back().message, static_cast<UINT>(WM_GRIDPICKER));
    EXPECT_EQ(m_owner.m_log.back().wParam, static_cast<WPARAM>(GPN_CLICKED));
    EXPECT_EQ(m_owner.m_log.back().lParam, MAKELPARAM(3, 0));

    // Held for 750 ms: the owner gets the press 5 pixels to the right.
    Press(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);
    platform::ClockAdvance(WCelBar::HOLD_MS + 10);
    Pump();
    ASSERT_EQ(RightPresses(), 1);
    EXPECT_EQ(static_cast<short>(LOWORD(m_owner.m_presses.back().lParam)), at.x + 5);
    Release(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);

    // With the pop-up flag every right press goes straight to the owner.
    m_bar.SetCellLook(16, TRUE, FALSE);
    Press(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);
    EXPECT_EQ(RightPresses(), 2);
    Release(m_bar.m_hWnd, at.x, at.y, VK_RBUTTON);
}

}  // namespace
