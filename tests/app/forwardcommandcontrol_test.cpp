// The toolbox's pick and shape tool buttons: a double click forwards their own commands to the
// main window; the pick tool's selects everything on the slide.
#include "apptestsupport.h"

#include "app/forwardcommandcontrol.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "document/frameselection.h"
#include "foundation/worldrect.h"
#include "platform/window/display.h"
#include "views/showview.h"

#include <gtest/gtest.h>

namespace {

TEST(ForwardCommandControlTest, ThePickAndShapeToolsForwardTheirOwnCommands)
{
    const struct {
        int id;
        int forwarded;
    } rows[] = {{32834, 57642}, {32892, 53430}, {32980, 32980}};
    for (const auto& row : rows)
        EXPECT_EQ(CForwardCommandControl::ForwardedCommand(row.id), row.forwarded) << row.id;
}

TEST_F(ShowAppTest, ADoubleClickOnThePickToolSelectsEverything)
{
    constexpr int kToolbox = 32992;
    constexpr int kPickTool = 32834;
    ASSERT_TRUE(Start());
    Command(33040);
    auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(AddRedRectangle(view, WorldRect{-1000000, 700000, 0, 0}), nullptr);
    ASSERT_NE(AddRedRectangle(view, WorldRect{0, 0, 1000000, -700000}), nullptr);
    CFrameSelection* selection = view->GetSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->GetChildCount(), 0);

    WOrvexToolBar* toolbox = BarFindById(kToolbox, MainFrame());
    ASSERT_NE(toolbox, nullptr);
    WToolBarItem* pick = nullptr;
    for (int i = 0; i < toolbox->GetItemCount() && pick == nullptr; ++i)
        if (toolbox->GetItem(i) != nullptr && toolbox->GetItem(i)->GetCommandId() == kPickTool)
            pick = toolbox->GetItem(i);
    ASSERT_NE(dynamic_cast<CForwardCommandControl*>(pick), nullptr);
    CRect rect;
    pick->GetRect(rect);
    const CPoint centre = rect.CenterPoint();
    toolbox->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    toolbox->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    platform::WinPumpMessages();
    EXPECT_EQ(selection->GetChildCount(), 2);
    EXPECT_EQ(Exit(), 0);
}

} // namespace
