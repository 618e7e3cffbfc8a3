// Customising bars by dragging their items: off every bar removes an item (Ctrl keeps it), onto
// another bar moves it there, a short move on its own place adds or removes a separator; and the
// operations on whole bars (new and deleted user bars, free ids and names, bar sets).
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

#include <gtest/gtest.h>

namespace {

using bars_test::BarFrameTest;

class ItemDragTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        BarModule().customising = 1;
    }
    void TearDown() override
    {
        BarModule().customising = 0;
        BarFrameTest::TearDown();
    }
    std::vector<int> Ids(WOrvexToolBar* bar) const
    {
        std::vector<int> ids;
        for (WToolBarItem* item : bar->Items())
            ids.push_back(item->GetItemId());
        return ids;
    }
};

TEST_F(ItemDragTest, AnItemDroppedOffEveryBarIsRemoved)
{
    WOrvexToolBar* standard = Bar(11550);
    const CPoint away = ScreenOf(Frame(), CPoint(450, 350));
    Drag(ItemCentre(standard, 0), {CPoint(away.x - 40, away.y - 40), away});
    const std::vector<int> ids = Ids(standard);
    ASSERT_EQ(ids.size(), 28u);
    EXPECT_EQ(ids[0], 57601);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Nothing was posted: a drag is not a click.
    for (const auto& command : TakeCommands())
        EXPECT_NE(command.first, 57601u);
}

TEST_F(ItemDragTest, AnItemDroppedOnAnotherBarMovesThere)
{
    WOrvexToolBar* standard = Bar(11550);
    WOrvexToolBar* text = Bar(518);
    const int before = text->GetItemCount();
    // Onto the text bar's first button.
    Drag(ItemCentre(standard, 0), {ItemCentre(text, 2)});
    EXPECT_EQ(text->GetItemCount(), before + 1);
    EXPECT_EQ(standard->GetItemCount(), 28);
    const std::vector<int> ids = Ids(text);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 57600), ids.end());
}

TEST_F(ItemDragTest, ASmallMoveOnItsPlaceAddsOrRemovesASeparator)
{
    WOrvexToolBar* standard = Bar(11550);
    // 57601 between two buttons: moved right by 12 pixels it gains a separator in front.
    const CPoint start = ItemCentre(standard, 1);
    Drag(start, {CPoint(start.x + 6, start.y), CPoint(start.x + 10, start.y)});
    std::vector<int> ids = Ids(standard);
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[2], 57601);
    // 57603 before a separator: moved right it loses the separator after it.
    platform::ClockAdvance(1000);
    const CPoint third = ItemCentre(standard, 3);
    Drag(third, {CPoint(third.x + 6, third.y), CPoint(third.x + 10, third.y)});
    ids = Ids(standard);
    EXPECT_EQ(ids.size(), 29u);
    EXPECT_EQ(ids[3], 57603);
    EXPECT_EQ(ids[4], 57607);
}

TEST_F(ItemDragTest, RemovingKeepsOneSeparatorBetweenGroups)
{
    WOrvexToolBar* bar = Bar(11552);
    bar->ClearItems();
    const int ids[] = {0, 57600, 0, 57601, 0, 57603};
    bar->SetItems(ids, 6);
    bar->RemoveDraggedItem(bar->GetItem(3));
    EXPECT_EQ(Ids(bar), (std::vector<int>{57600, 0, 57603}));
    bar->RemoveDraggedItem(bar->GetItem(0));
    EXPECT_EQ(Ids(bar), (std::vector<int>{57603}));
}

TEST_F(ItemDragTest, UserBarsAreMadeFloatingAndOnlyTheyCanBeDeleted)
{
    EXPECT_EQ(BarNextFreeId(Frame()), 1);
    CString name;
    BarMakeUniqueName(Frame(), name);
    EXPECT_EQ(name, "Toolbar 1");
    ASSERT_TRUE(BarCreateNew(Frame(), name, 0, 200, 220, TRUE, Bar(11550)->GetItem(0)));
    WOrvexToolBar* user = BarFindByCaption("Toolbar 1", Frame());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_barId, 1);
    EXPECT_TRUE(user->IsFloating());
    EXPECT_EQ(user->GetItemCount(), 1);
    EXPECT_EQ(user->m_prevDockState, BAR_STATE_TOP);
    BarMakeUniqueName(Frame(), name);
    EXPECT_EQ(name, "Toolbar 2");
    EXPECT_EQ(BarNextFreeId(Frame()), 2);
    // A double click docks it at the top.
    user->ToggleDocking();
    EXPECT_EQ(user->m_dockState, BAR_STATE_TOP);
    EXPECT_FALSE(BarDelete(Bar(11550)));
    EXPECT_TRUE(BarDelete(user));
    EXPECT_EQ(BarFindById(1, Frame()), nullptr);
    EXPECT_EQ(BarListOf(Frame())->bars.size(), 13u);
}

TEST_F(ItemDragTest, BarSetsSkipMissingBars)
{
    const int show[] = {11552, 4242, 0};
    const int hide[] = {518, 0};
    BarShowBarSet(show, hide, Frame());
    Pump();
    EXPECT_TRUE(BarIsVisible(11552, Frame()));
    EXPECT_FALSE(BarIsVisible(518, Frame()));
    EXPECT_FALSE(BarShowById(4242, TRUE));
}

}  // namespace
