// The configurable status bar in a main frame: its first arrangement, pane counts and width
// shares, dividers that push their neighbours, categories in slots (the two-row swatches), the
// clock, prompts that cover the panes, notifications to the owner, and the arrangement kept in
// the profile file (a damaged one ignored as a whole).
#include "tests/bars/barframe_fixture.h"

#include "bars/statusbar/statusbar.h"
#include "platform/system/clock.h"
#include "platform/system/profile.h"
#include "platform/window/display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bars_test::BarFrameTest;

class StatusBarTest : public BarFrameTest {
protected:
    WStatusBar& Status() const { return Frame()->m_wndStatusBar; }
    CPoint SlotCentre(int slot) const
    {
        CPoint point = Status().SlotRect(slot).CenterPoint();
        Status().ClientToScreen(&point);
        return point;
    }
    // Any pixel of a slot that is not the button face.
    bool SlotHasInk(int slot)
    {
        CRect rect = Status().SlotRect(slot);
        Status().ClientToScreen(&rect);
        Pump();
        HDC hdc = ::GetDC(nullptr);
        bool ink = false;
        for (int y = rect.top; y < rect.bottom && !ink; ++y) {
            for (int x = rect.left + 3; x < rect.right - 3 && !ink; ++x)
                ink = ::GetPixel(hdc, x, y) != ::GetSysColor(COLOR_BTNFACE);
        }
        ::ReleaseDC(nullptr, hdc);
        return ink;
    }
};

TEST_F(StatusBarTest, AFirstStartHasThreePanesOnTwoRowsAtTheBottom)
{
    EXPECT_EQ(Status().PaneCount(), 3);
    EXPECT_TRUE(Status().TwoRows());
    EXPECT_EQ(Status().Style(), 0x50);
    for (int pane = 0; pane < 3; ++pane)
        EXPECT_DOUBLE_EQ(Status().Share(pane), 1.0 / 3);
    const UINT slots[] = {116, 11532, 117, 118, 120, 53302};
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(Status().SlotCategory(slot), slots[slot]) << slot;
    EXPECT_FALSE(Status().CategoryShown(53302));
    // At the bottom of the frame, two rows high.
    CRect client, bar;
    Frame()->GetClientRect(&client);
    Status().GetWindowRect(&bar);
    Frame()->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_FALSE(Status().SlotRect(1).IsRectEmpty());
    EXPECT_LT(Status().SlotRect(0).bottom, Status().SlotRect(1).top);
}

TEST_F(StatusBarTest, CategoryTextsAreDrawnInTheirSlots)
{
    EXPECT_FALSE(SlotHasInk(0));
    EXPECT_TRUE(Status().SetCategoryText(116, "Slide 1 of 3"));
    EXPECT_TRUE(SlotHasInk(0));
    // An unregistered category is refused, a hidden one leaves its slot empty.
    EXPECT_FALSE(Status().SetCategoryText(4242, "nothing"));
    EXPECT_EQ(Status().ShowCategory(116, FALSE), TRUE);
    EXPECT_FALSE(SlotHasInk(0));
    EXPECT_EQ(Status().ShowCategory(4242, TRUE), FALSE);
}

TEST_F(StatusBarTest, PaneCountsResetTheSharesAndDividersPushTheirNeighbours)
{
    EXPECT_FALSE(Status().SetPaneCount(0));
    EXPECT_FALSE(Status().SetPaneCount(7));
    ASSERT_TRUE(Status().SetPaneCount(4));
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_DOUBLE_EQ(Status().Share(pane), 0.25);
    EXPECT_DOUBLE_EQ(Status().Share(4), 0.0);

    // Divider 0 dragged onto divider 1 pushes it along, 30 pixels apart.
    const int second = Status().DividerX(1);
    Status().MoveDivider(0, second + 5);
    EXPECT_EQ(Status().DividerX(0), second + 5);
    EXPECT_EQ(Status().DividerX(1), second + 35);
    // Never closer than 30 pixels to the bar's edge.
    CRect client;
    Status().GetClientRect(&client);
    Status().MoveDivider(0, client.left + 10);
    EXPECT_EQ(Status().DividerX(0), second + 5);
    // The drag's end turns the positions into shares; the pane count stays.
    Status().SharesFromDividers();
    EXPECT_EQ(Status().PaneCount(), 4);
    EXPECT_GT(Status().Share(0), 0.25);
    EXPECT_LT(Status().Share(2), 0.25);
}

TEST_F(StatusBarTest, TheTwoRowSwatchesTakeBothSlotsOfTheirPane)
{
    Status().ChooseCategory(2, SB_CAT_SWATCHES_TWO_ROWS);
    EXPECT_EQ(Status().SlotCategory(3), SB_CAT_SWATCHES_TWO_ROWS);
    // Another category in one row leaves the swatches in the other row ...
    Status().ChooseCategory(2, 116);
    EXPECT_EQ(Status().SlotCategory(3), SB_CAT_SWATCHES);
    // ... or an empty row when the other category is the swatches themselves.
    Status().ChooseCategory(3, SB_CAT_SWATCHES_TWO_ROWS);
    Status().ChooseCategory(3, SB_CAT_SWATCHES);
    EXPECT_EQ(Status().SlotCategory(2), SB_CAT_NONE);
}

TEST_F(StatusBarTest, TheClockChangesAtTheStartOfEachMinute)
{
    Status().ChooseCategory(1, SB_CAT_CLOCK);
    EXPECT_EQ(std::string(Status().ClockText()), "09:30 AM  Monday, December 14, 2026");
    platform::ClockAdvance(39000);
    Pump();
    EXPECT_EQ(std::string(Status().ClockText()), "09:30 AM  Monday, December 14, 2026");
    platform::ClockAdvance(1000);
    Pump();
    EXPECT_EQ(std::string(Status().ClockText()), "09:31 AM  Monday, December 14, 2026");
    platform::ClockAdvance(60000);
    Pump();
    EXPECT_EQ(std::string(Status().ClockText()), "09:32 AM  Monday, December 14, 2026");
}

TEST_F(StatusBarTest, APromptCoversThePanesUntilTheMouseMoves)
{
    Status().SetCategoryText(116, "Slide 1");
    Status().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Opens a presentation"));
    EXPECT_TRUE(Status().PromptShown());
    // The idle prompt brings the panes back.
    Status().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"));
    EXPECT_FALSE(Status().PromptShown());
    Status().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Opens a presentation"));
    const CPoint over = SlotCentre(0);
    platform::WinInjectMouseMove(over.x, over.y);
    Pump();
    EXPECT_FALSE(Status().PromptShown());
    // The move told the owner which category lies under the mouse.
    ASSERT_FALSE(Frame()->m_statusNotes.empty());
    EXPECT_EQ(Frame()->m_statusNotes.back().first, 116u);
}

TEST_F(StatusBarTest, TheArrangementIsKeptInTheProfile)
{
    ASSERT_TRUE(Status().SetPaneCount(4));
    Status().ChooseCategory(0, SB_CAT_KEYS);
    Status().SendMessage(WM_COMMAND, 53285, 0); // one row
    Status().SendMessage(WM_COMMAND, 53287, 0); // at the top
    EXPECT_FALSE(Status().TwoRows());
    CloseFrame(FALSE);
    OpenFrame();
    EXPECT_EQ(Status().PaneCount(), 4);
    EXPECT_EQ(Status().SlotCategory(0), SB_CAT_KEYS);
    EXPECT_FALSE(Status().TwoRows());
    EXPECT_TRUE(Status().GetBarStyle() & CBRS_ALIGN_TOP);
    EXPECT_DOUBLE_EQ(Status().Share(3), 0.25);
}

TEST_F(StatusBarTest, ADamagedProfileGivesTheDefaults)
{
    CloseFrame(FALSE);
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    } cases[] = {
        {"share of one", "WIDTH1", "1.000000"},
        {"negative share", "WIDTH2", "-0.500000"},
        {"shares above the whole", "WIDTH0", "0.900000"},
        {"zero first share", "WIDTH0", "0"},
        {"too many panes", "COUNT", "9"},
    };
    for (const Case& c : cases) {
        const char* file = "D:\\vistelle.ini";
        ::WritePrivateProfileString("ORVEX STATUS BAR", "STYLE", "40", file);
        ::WritePrivateProfileString("ORVEX STATUS BAR", "COUNT", "2", file);
        ::WritePrivateProfileString("ORVEX STATUS BAR", "WIDTH0", "0.500000", file);
        ::WritePrivateProfileString("ORVEX STATUS BAR", "WIDTH1", "0.500000", file);
        ::WritePrivateProfileString("ORVEX STATUS BAR", "WIDTH2", "0", file);
        ::WritePrivateProfileString("ORVEX STATUS BAR", c.key, c.value, file);
        OpenFrame();
        EXPECT_EQ(Status().PaneCount(), 3) << c.name;
        EXPECT_EQ(Status().Style(), 0x50) << c.name;
        CloseFrame(FALSE);
        ::WritePrivateProfileString("ORVEX STATUS BAR", nullptr, nullptr, file);
    }
    OpenFrame();
}

TEST_F(StatusBarTest, KeyIndicatorsAndSwatchesAreHitBySubItem)
{
    Status().ChooseCategory(0, SB_CAT_KEYS);
    CRect slot = Status().SlotRect(0);
    // The first pane is left-aligned: the boxes start at the slot's left, 36 pixels each.
    const CPoint caps(slot.left + 3 + 18, slot.CenterPoint().y);
    const CPoint insert(slot.left + 3 + 2 * 36 + 18, slot.CenterPoint().y);
    EXPECT_EQ(Status().HitTestSlot(caps, 0, FALSE), VK_CAPITAL);
    EXPECT_EQ(Status().HitTestSlot(insert, 0, FALSE), VK_INSERT);
    EXPECT_EQ(Status().HitTestSlot(caps, 0, TRUE), 21542);
    EXPECT_EQ(Status().OnToolHitTest(CPoint(slot.right - 4, slot.CenterPoint().y), nullptr),
              static_cast<int>(SB_CAT_KEYS));
    EXPECT_EQ(Status().SendMessage(WM_HELPHITTEST, 0, 0), 0x54010001);
}

}  // namespace
