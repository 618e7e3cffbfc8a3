// Flyouts and tool tips: a flyout button opens its flyout beside or below its bar, a press slid
// into the flyout chooses by releasing over a button, a last-used flyout button posts the
// command it shows (or opens its flyout from its corner or after a hold), and a resting pointer
// shows an item's tip and its status text in the status line.
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/framework/dockbar.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

#include <gtest/gtest.h>

namespace {

using bars_test::BarFrameTest;

int IndexOf(WOrvexToolBar* bar, int id)
{
    for (int i = 0; i < bar->GetItemCount(); ++i) {
        if (bar->GetItem(i)->GetItemId() == id)
            return i;
    }
    return -1;
}

class FlyoutTest : public BarFrameTest {
protected:
    void Press(CPoint at)
    {
        platform::WinInjectMouseMove(at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        Pump();
    }
    void Release(CPoint at)
    {
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        Pump();
        platform::ClockAdvance(1000);
        Pump();
    }
    WOrvexToolBar* Toolbox() const { return Bar(32992); }
};

TEST_F(FlyoutTest, SlidingIntoAFlyoutChoosesByReleasing)
{
    WOrvexToolBar* toolbox = Toolbox();
    const int index = IndexOf(toolbox, 32980);
    ASSERT_GE(index, 0);
    TakeCommands();
    Press(ItemCentre(toolbox, index));
    WFlyoutBar* flyout = BarModule().flyout.bar;
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->m_sourceBarId, 32986);
    ASSERT_EQ(flyout->GetItemCount(), 6);
    // Beside a vertical bar the six items stand in one row of six columns.
    EXPECT_EQ(flyout->m_floatWrapWidth, 6 * 24 + 12);
    CRect button, rcFlyout;
    toolbox->GetItem(index)->GetRect(button);
    toolbox->ClientToScreen(&button);
    flyout->GetWindowRect(&rcFlyout);
    EXPECT_GE(rcFlyout.left, button.right - 1);
    // Slide onto the flyout's third button and let go there.
    const CPoint target = ItemCentre(flyout, 2);
    platform::WinInjectMouseMove(button.right + 2, button.top + 2);
    platform::WinInjectMouseMove(target.x, target.y);
    Release(target);
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<UINT, UINT>>{{32836, 1}}));
    EXPECT_EQ(BarModule().flyout.bar, nullptr);
    EXPECT_FALSE(dynamic_cast<WToolBarButton*>(toolbox->GetItem(index))->IsDown());
}

TEST_F(FlyoutTest, ReleasingOutsideClosesTheFlyoutWithoutACommand)
{
    WOrvexToolBar* toolbox = Toolbox();
    const int index = IndexOf(toolbox, 32980);
    TakeCommands();
    Press(ItemCentre(toolbox, index));
    ASSERT_NE(BarModule().flyout.bar, nullptr);
    const CPoint away = ScreenOf(Frame(), CPoint(500, 400));
    platform::WinInjectMouseMove(away.x, away.y);
    Release(away);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(BarModule().flyout.bar, nullptr);
}

TEST_F(FlyoutTest, FlyoutColumnsFollowTheOwnersOrientation)
{
    WOrvexToolBar* standard = Bar(11550);
    struct Case {
        BOOL horizontalOwner;
        int items;
        int columns;
    } cases[] = {{TRUE, 12, 2}, {FALSE, 12, 6}, {TRUE, 5, 1}, {FALSE, 5, 5}};
    for (const Case& c : cases) {
        std::vector<int> ids(static_cast<size_t>(c.items), 57600);
        WFlyoutBar* flyout =
            standard->CreateFlyout(standard->GetItem(0), 100, 100, 32986, c.horizontalOwner, 0, "Flyout", ids);
        ASSERT_NE(flyout, nullptr);
        EXPECT_EQ(flyout->m_floatWrapWidth, c.columns * 24 + 12) << c.items << " " << c.horizontalOwner;
        CloseFlyout();
    }
    // Near the bottom of the screen a flyout below a horizontal bar opens above the button.
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    WFlyoutBar* flyout = standard->CreateFlyout(standard->GetItem(0), 100, screenHeight - 10, 32986, TRUE, 0, "Flyout",
                                                std::vector<int>(6, 57600));
    ASSERT_NE(flyout, nullptr);
    CRect rect;
    flyout->GetWindowRect(&rect);
    EXPECT_LT(rect.bottom, screenHeight - 10);
    CloseFlyout();
}

TEST_F(FlyoutTest, LastUsedButtonPostsItsCommandOrOpensItsFlyout)
{
    WOrvexToolBar* toolbox = Toolbox();
    const int index = IndexOf(toolbox, 32981);
    auto* button = dynamic_cast<WToolBarLastUsedButton*>(toolbox->GetItem(index));
    ASSERT_NE(button, nullptr);
    TakeCommands();
    // A quick click posts the shown command and checks the button; a second one posts nothing.
    Click(ItemCentre(toolbox, index));
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<UINT, UINT>>{{32891, 1}}));
    EXPECT_EQ(button->GetCheck(), 1);
    Click(ItemCentre(toolbox, index));
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(BarModule().flyout.bar, nullptr);

    // A press in the bottom-right corner opens the flyout at once.
    CRect rect;
    button->GetRect(rect);
    CPoint corner(rect.right - 2, rect.bottom - 2);
    toolbox->ClientToScreen(&corner);
    Press(corner);
    EXPECT_NE(BarModule().flyout.bar, nullptr);
    Release(corner);
    CloseFlyout();

    // A press held for 250 ms opens it too.
    button->SetCheck(0);
    Press(ItemCentre(toolbox, index));
    EXPECT_EQ(BarModule().flyout.bar, nullptr);
    platform::ClockAdvance(300);
    Pump();
    ASSERT_NE(BarModule().flyout.bar, nullptr);
    EXPECT_EQ(BarModule().flyout.bar->m_sourceBarId, 32987);
    Release(ItemCentre(toolbox, index));
    CloseFlyout();
}

TEST_F(FlyoutTest, TheShownCommandFollowsTheUpdateAndRefusesUnknownIds)
{
    auto* button = dynamic_cast<WToolBarLastUsedButton*>(Toolbox()->GetItem(IndexOf(Toolbox(), 32981)));
    button->SetCurrentCommand(32913);
    EXPECT_EQ(button->ShownCommand(), 32913);
    button->SetCurrentCommand(12345);
    EXPECT_EQ(button->ShownCommand(), 32913);
}

// An update handler tells a last-used flyout button which command to show and checks it.
class CShownCommandTarget : public CCmdTarget {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == 32981 && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pHandlerInfo == nullptr) {
            auto* state = static_cast<CCmdUI*>(pExtra);
            if (auto* update = dynamic_cast<WToolBarCmdUI*>(state))
                update->SetCommand(32913);
            state->SetCheck(1);
            return TRUE;
        }
        return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

TEST_F(FlyoutTest, TheUpdateSetsTheShownCommandOfALastUsedButton)
{
    auto* button = dynamic_cast<WToolBarLastUsedButton*>(Toolbox()->GetItem(IndexOf(Toolbox(), 32981)));
    CShownCommandTarget target;
    WToolBarCmdUI state;
    state.m_pItem = button;
    state.m_nID = 32981;
    state.DoUpdate(&target, TRUE);
    EXPECT_EQ(button->ShownCommand(), 32913);
    EXPECT_EQ(button->GetCheck(), 1);
}

TEST_F(FlyoutTest, ARestingPointerShowsTheTipAndTheStatusText)
{
    WOrvexToolBar* standard = Bar(11550);
    const int launcher = IndexOf(standard, 551);
    ASSERT_GE(launcher, 0);
    const CPoint over = ItemCentre(standard, launcher);
    platform::WinInjectMouseMove(over.x, over.y);
    Pump();
    // What the bar's message filter sees of the move.
    standard->TipFilter(WM_MOUSEMOVE, over.x, over.y);
    EXPECT_EQ(standard->m_hWndTip, nullptr);
    platform::ClockAdvance(650);
    Pump();
    ASSERT_NE(standard->m_hWndTip, nullptr);
    char text[80] = {};
    ::GetWindowText(standard->m_hWndTip, text, sizeof(text));
    EXPECT_STREQ(text, "Launch a Program");
    EXPECT_TRUE(::IsWindowVisible(standard->m_hWndTip));
    // The status line shows the item's status text.
    EXPECT_TRUE(Frame()->m_wndStatusBar.PromptShown());
    EXPECT_TRUE(standard->m_bTipStatusShown);

    // Leaving the bar removes the tip and brings back the idle prompt.
    const CPoint away = ScreenOf(Frame(), CPoint(450, 350));
    platform::WinInjectMouseMove(away.x, away.y);
    Pump();
    standard->TipFilter(WM_MOUSEMOVE, away.x, away.y);
    EXPECT_EQ(standard->m_hWndTip, nullptr);
    EXPECT_FALSE(Frame()->m_wndStatusBar.PromptShown());
}

}  // namespace
