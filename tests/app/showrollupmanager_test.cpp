// The program's roll-ups in the running application: the first group and the node-editing
// roll-up made at start-up, the command that opens it at the cursor, rolling up and down,
// grouping two roll-ups, floating and docking, and the arrangement coming back after an exit
// and a second start; a damaged layout file gives the defaults and a message.
#include "apptestsupport.h"

#include "app/nodeeditrollup.h"
#include "app/showrollupmanager.h"
#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wgroup_internal.h"
#include "bars/rollups/wrollup.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kNodeEditTemplate = 25348;

class ShowRollupTest : public ShowAppTest {
protected:
    CShowRollupManager* Manager() const { return m_app->GetRollupManager(); }
    static RECT Window(CWnd* wnd)
    {
        RECT r{};
        wnd->GetWindowRect(&r);
        return r;
    }
    static void Pump() { platform::WinPumpMessages(); }
    // A press at `from`, the moves, a release at the last point, with Ctrl held when asked.
    static void Drag(CPoint from, std::initializer_list<CPoint> path, bool ctrl = false)
    {
        if (ctrl)
            platform::WinInjectKey(VK_CONTROL, true);
        platform::WinInjectMouseMove(from.x, from.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        CPoint last = from;
        for (CPoint point : path) {
            platform::WinInjectMouseMove(point.x, point.y);
            last = point;
        }
        platform::WinInjectMouseButton(VK_LBUTTON, false, last.x, last.y);
        if (ctrl)
            platform::WinInjectKey(VK_CONTROL, false);
        Pump();
    }
};

TEST_F(ShowRollupTest, StartupMakesGroupOneWithTheNodeEditingRollup)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->m_appValue1, 1);
    EXPECT_EQ(Manager()->m_appValue2, 1);
    WGroup* group = Manager()->FindGroup(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_docked, 1);
    EXPECT_EQ(group->m_rolledUp, 1);
    EXPECT_EQ(group->m_side, WGroup::SideLeft);
    EXPECT_FALSE(group->HasWindow());
    auto* rollup = dynamic_cast<WNodeEditRollup*>(Manager()->FindRollup(1));
    ASSERT_NE(rollup, nullptr);
    EXPECT_EQ(rollup->m_pGroup, group);
    EXPECT_EQ(rollup->m_commandId, 53430);
    EXPECT_EQ(rollup->m_keepFocus, 0);
    EXPECT_EQ(rollup->GetButtonCache(), m_app->m_buttonCache);
    EXPECT_FALSE(Manager()->IsRollupOpen(1));
}

TEST_F(ShowRollupTest, RollupsOpenRollUpGroupFloatDockAndComeBackAfterARestart)
{
    ASSERT_TRUE(Start());
    // The command opens the roll-up with its group's corner at the cursor.
    ::SetCursorPos(300, 220);
    Command(53430);
    WGroup* first = Manager()->FindGroup(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->HasWindow());
    EXPECT_TRUE(Manager()->IsRollupOpen(1));
    EXPECT_EQ(first->m_docked, 0);
    EXPECT_EQ(Window(first).left, 300);
    EXPECT_EQ(Window(first).top, 220);
    WRollup* nodeEdit = Manager()->FindRollup(1);
    ASSERT_TRUE(nodeEdit->HasWindow());
    EXPECT_NE(nodeEdit->GetDlgItem(53440), nullptr);
    Shoot("opened");
    // The buttons show the caption colour of the group and the face of the buttons.
    RECT captionBand = Window(first);
    captionBand.bottom = captionBand.top + WGroup::kCaptionHeight;
    EXPECT_TRUE(HasPixelOf(captionBand, ::GetSysColor(COLOR_INACTIVECAPTION)) ||
                HasPixelOf(captionBand, ::GetSysColor(COLOR_ACTIVECAPTION)));
    // A second press of the command leaves the open roll-up where it is.
    ::SetCursorPos(600, 400);
    Command(53430);
    EXPECT_EQ(Window(first).left, 300);

    // Roll up to the caption band and down again.
    const int fullHeight = Window(first).bottom - Window(first).top;
    first->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLUP);
    Pump();
    const RECT caption = RollupSharedCaptionRect(first);
    EXPECT_EQ(first->m_rolledUp, 1);
    EXPECT_EQ(Window(first).bottom - Window(first).top, caption.bottom - caption.top);
    EXPECT_FALSE(Manager()->IsRollupOpen(1));
    first->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLDOWN);
    Pump();
    EXPECT_EQ(first->m_rolledUp, 0);
    EXPECT_TRUE(Manager()->IsRollupOpen(1));
    EXPECT_EQ(Window(first).bottom - Window(first).top, fullHeight);

    // A second roll-up in a group of its own, grouped with the first by a Ctrl-drag of its
    // caption onto the first group.
    auto* second = new WGroup(Manager(), MainFrame(), 2, 0, 1, 0, 0, 1, WGroup::SideLeft);
    Manager()->AddGroup(second, -1);
    auto* extra = new WRollup(nullptr, 2, kNodeEditTemplate, 40002, 0, 0, 0, 1);
    // Members are told apart by their titles.
    extra->m_title = "Second";
    ASSERT_TRUE(Manager()->AttachRollup(extra, 2));
    Manager()->OpenRollup(2, TRUE, nullptr, TRUE, 520, 300);
    Pump();
    ASSERT_TRUE(second->HasWindow());
    RECT from = Window(second);
    RECT onto = Window(first);
    Drag(CPoint(from.left + 12, from.top + 8), {CPoint(onto.left + 14, onto.top + 8), CPoint(onto.left + 12, onto.top + 8)},
         /*ctrl=*/true);
    ASSERT_EQ(Manager()->GetGroupCount(), 1);
    EXPECT_EQ(first->GetMemberCount(), 2);
    EXPECT_EQ(extra->m_pGroup, first);
    EXPECT_EQ(first->m_pCurrent, extra);
    Shoot("grouped");

    // The second roll-up is taken out again into a group of its own, which the user floats
    // further by its caption; the first group is docked into the left column.
    first->SendMessage(WM_COMMAND, ID_ROLLUP_TAKEOUT);
    Pump();
    ASSERT_EQ(Manager()->GetGroupCount(), 2);
    WGroup* taken = extra->m_pGroup;
    ASSERT_NE(taken, first);
    ASSERT_TRUE(taken->HasWindow());
    first->SendMessage(WM_COMMAND, ID_ROLLUP_DOCK);
    Pump();
    EXPECT_EQ(first->m_docked, 1);
    RECT area{};
    Manager()->GetArea(&area);
    EXPECT_EQ(Window(first).left, area.left);
    EXPECT_EQ(Window(first).top, area.top);
    RECT takenAt = Window(taken);
    CPoint grip(takenAt.left + 20, takenAt.top + 8);
    Drag(grip, {CPoint(grip.x + 30, grip.y + 10), CPoint(grip.x + 60, grip.y + 40)});
    EXPECT_EQ(Window(taken).left, takenAt.left + 60);
    EXPECT_EQ(Window(taken).top, takenAt.top + 40);
    Shoot("arranged");

    const RECT firstAt = Window(first);
    const RECT takenFinal = Window(taken);
    EXPECT_EQ(first->m_rolledUp, 0);
    EXPECT_TRUE(Manager()->IsRollupOpen(1));
    EXPECT_EQ(Exit(), 0);
    EXPECT_TRUE(std::filesystem::exists(HostPath("user/vstrollups.cfg")));

    // The second start shows both groups where they were, as they were.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Manager()->GetGroupCount(), 2);
    WGroup* firstAgain = Manager()->FindGroup(1);
    ASSERT_NE(firstAgain, nullptr);
    ASSERT_TRUE(firstAgain->HasWindow());
    EXPECT_EQ(firstAgain->m_docked, 1);
    EXPECT_EQ(firstAgain->m_rolledUp, 0);
    const RECT firstNow = Window(firstAgain);
    EXPECT_TRUE(::EqualRect(&firstNow, &firstAt))
        << firstNow.left << "," << firstNow.top << " " << firstNow.right << "," << firstNow.bottom;
    EXPECT_TRUE(Manager()->IsRollupOpen(1));
    WRollup* extraAgain = Manager()->FindRollup(2);
    ASSERT_NE(extraAgain, nullptr);
    WGroup* takenAgain = extraAgain->m_pGroup;
    ASSERT_NE(takenAgain, nullptr);
    EXPECT_EQ(takenAgain->m_groupId, -1);
    EXPECT_EQ(takenAgain->m_docked, 0);
    ASSERT_TRUE(takenAgain->HasWindow());
    const RECT takenNow = Window(takenAgain);
    EXPECT_TRUE(::EqualRect(&takenNow, &takenFinal))
        << takenNow.left << "," << takenNow.top << " " << takenNow.right << "," << takenNow.bottom;
    EXPECT_TRUE(extraAgain->HasWindow());
    // The node-editing roll-up came back as itself, with the program's button images.
    auto* nodeEditAgain = dynamic_cast<WNodeEditRollup*>(Manager()->FindRollup(1));
    ASSERT_NE(nodeEditAgain, nullptr);
    EXPECT_EQ(nodeEditAgain->GetButtonCache(), m_app->m_buttonCache);
    Shoot("restored");
}

TEST_F(ShowRollupTest, ADamagedLayoutFileGivesTheDefaultsWithAMessage)
{
    std::filesystem::create_directories(HostPath("user"));
    const std::string path = HostPath("user/vstrollups.cfg");
    const std::string garbage("\x0f" "Orvex Vistelle!\x04" "6.00\x02\x00\x01\x00\x01\x00\xff\xff", 28);
    std::ofstream(path, std::ios::binary) << garbage;
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(SawMessageBox("roll-up layout"));
    WGroup* group = Manager()->FindGroup(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_docked, 1);
    EXPECT_NE(dynamic_cast<WNodeEditRollup*>(Manager()->FindRollup(1)), nullptr);
    // The file is left as it was.
    std::ifstream in(path, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

// A double click on the toolbox's shape tool button opens the node-editing roll-up at the
// pointer, which lies on the toolbox: the roll-up moves clear of the bars into the free part
// of the window, so that it does not cover the toolbox.
TEST_F(ShowRollupTest, TheRollupOpenedFromTheToolboxLeavesTheToolboxUncovered)
{
    ASSERT_TRUE(Start());
    Command(33040);
    WOrvexToolBar* toolbox = BarFindById(32992, MainFrame());
    ASSERT_NE(toolbox, nullptr);
    WToolBarItem* shapeTool = toolbox->GetItem(1);
    ASSERT_NE(shapeTool, nullptr);
    ASSERT_EQ(shapeTool->GetItemId(), 32892);
    CRect button;
    shapeTool->GetRect(button);
    toolbox->ClientToScreen(&button);
    const CPoint at = button.CenterPoint();
    platform::WinInjectMouseMove(at.x, at.y);
    for (int i = 0; i < 2; ++i) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
    }
    Pump();
    WGroup* group = Manager()->FindGroup(1);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->HasWindow());
    EXPECT_TRUE(Manager()->IsRollupOpen(1)) << "the double click opened the roll-up";
    const RECT bar = Window(toolbox);
    const RECT placed = Window(group);
    RECT overlap{};
    EXPECT_FALSE(::IntersectRect(&overlap, &bar, &placed))
        << "roll-up at " << placed.left << "," << placed.top << ", toolbox right edge " << bar.right;
    Shoot("clear of the toolbox");
    EXPECT_EQ(Exit(), 0);
}

} // namespace
