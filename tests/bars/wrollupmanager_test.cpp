// Roll-ups, their groups and the manager on a main frame: stacking docked groups, opening at a
// point, rolling up and down (the animation's heights), refusals, closing every group, taking
// a roll-up out, merging, the caption's buttons and moves, the saved form and hostile saved
// forms, and invented group names.
#include "tests/bars/barframe_fixture.h"

#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wgroup_internal.h"
#include "bars/rollups/wrollup.h"
#include "bars/rollups/wrollupmanager.h"
#include "foundation/res.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/memfile.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using bars_test::BarFrameTest;

// A roll-up template of the resource library: a caption and ten buttons.
constexpr int kTemplate = 25348;

// A roll-up that can refuse to close and counts the questions.
class TestRollup : public WRollup {
public:
    explicit TestRollup(int id, int resizable = 0) : WRollup(nullptr, id, kTemplate, 40000 + id, 0, 0, resizable, 1)
    {
        // Members are told apart by their titles.
        m_title.Format("Test %d", id);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ROLLUP_QUERYCLOSE) {
            ++queries;
            *reinterpret_cast<int32_t*>(lParam) = refuse;
            return 0;
        }
        return WRollup::WindowProc(message, wParam, lParam);
    }
    int refuse = 0;
    int queries = 0;
};

// A group that records the commands it receives.
class TestGroup : public WGroup {
public:
    TestGroup(WRollupManager* manager, CWnd* frame, int id, int rolledUp, int docked, int side)
        : WGroup(manager, frame, id, 0, rolledUp, docked, 0, 1, side)
    {
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return WGroup::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

class RollupTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        manager = std::make_unique<WRollupManager>(Frame());
    }
    void TearDown() override
    {
        manager.reset();
        BarFrameTest::TearDown();
    }
    // A group holding one test roll-up, added at the end of its side.
    TestGroup* AddGroup(int groupId, int rollupId, int docked, int side, TestRollup** rollupOut = nullptr)
    {
        auto* group = new TestGroup(manager.get(), Frame(), groupId, 1, docked, side);
        manager->AddGroup(group, -1);
        auto* rollup = new TestRollup(rollupId);
        EXPECT_TRUE(manager->AttachRollup(rollup, groupId));
        if (rollupOut != nullptr)
            *rollupOut = rollup;
        return group;
    }
    static RECT WindowRect(CWnd* wnd)
    {
        RECT r{};
        wnd->GetWindowRect(&r);
        return r;
    }
    std::unique_ptr<WRollupManager> manager;
};

TEST(RollupAnimationTest, HeightsOfRollingUpAndDown)
{
    struct Row {
        const char* name;
        int from;
        int to;
        std::vector<DWORD> heights;
    } rows[] = {
        {"rolling up", 200, 24, {200, 157, 104, 41, 24}},
        {"one pixel above the target jumps", 25, 24, {24}},
        {"already there", 24, 24, {24}},
        {"rolling down", 24, 120, {24, 49, 81, 120}},
        // Shrinking by a few pixels steps toward the target and ends.
        {"two pixels above", 26, 24, {26, 25, 24}},
        {"twelve pixels above", 36, 24, {36, 34, 32, 30, 28, 26, 24}},
    };
    for (const Row& row : rows) {
        CDWordArray heights;
        WGroup::AnimationHeights(row.from, row.to, heights);
        std::vector<DWORD> got(heights.GetData(), heights.GetData() + heights.GetSize());
        EXPECT_EQ(got, row.heights) << row.name;
    }
}

class RollupResourceTest : public bars_test::UiLayerResourceTest {};

TEST_F(RollupResourceTest, ThePersistenceMarkerIsTheSecondCaptionLine)
{
    const CString marker = ResLoadString(IDS_ROLLUP_PERSISTENT);
    ASSERT_FALSE(marker.IsEmpty());
    struct Row {
        CString caption;
        int result;
        const char* title;
    } rows[] = {
        {"Blend\n" + marker, 1, "Blend"},
        {"Blend", 0, "Blend"},
        {"Blend\nother", 0, "Blend\nother"},
        {"\n" + marker, 1, ""},
    };
    for (Row& row : rows) {
        CString title = row.caption;
        EXPECT_EQ(RollupSplitPersistentCaption(title), row.result) << row.title;
        EXPECT_STREQ(title, row.title);
    }
}

TEST_F(RollupTest, OpeningAtAPointFloatsTheGroupWithItsCornerThere)
{
    TestRollup* rollup = nullptr;
    WGroup* group = AddGroup(1, 1, 1, WGroup::SideLeft, &rollup);
    ASSERT_EQ(manager->OpenRollup(1, TRUE, nullptr, TRUE, 300, 200), rollup);
    Pump();
    ASSERT_TRUE(group->HasWindow());
    EXPECT_EQ(group->m_docked, 0);
    EXPECT_EQ(group->m_rolledUp, 0);
    EXPECT_TRUE(manager->IsRollupOpen(1));
    RECT window = WindowRect(group);
    EXPECT_EQ(window.left, 300);
    EXPECT_EQ(window.top, 200);
    // The group is sized around its roll-up: 4 pixels left of it, its caption band above.
    RECT inner = WindowRect(rollup);
    EXPECT_EQ(inner.left - window.left, 4 + ::GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(window.right - window.left, inner.right - inner.left + 12);
    const RECT caption = RollupSharedCaptionRect(group);
    EXPECT_EQ(window.bottom - window.top, caption.bottom - caption.top + inner.bottom - inner.top + 8);
    // The roll-up lost its own caption and frame: its window is its client area.
    RECT client{};
    rollup->GetClientRect(&client);
    EXPECT_EQ(client.right, inner.right - inner.left);
    EXPECT_EQ(client.bottom, inner.bottom - inner.top);
    // An id no group holds opens nothing.
    EXPECT_EQ(manager->OpenRollup(99, TRUE, nullptr, TRUE, 0, 0), nullptr);
    EXPECT_EQ(manager->SendToRollup(99, WM_NULL, 0, 0), 0);
}

TEST_F(RollupTest, OpeningADockedGroupRollsUpTheExpandedOneAndStacksTheColumn)
{
    TestRollup* first = nullptr;
    TestRollup* second = nullptr;
    WGroup* a = AddGroup(1, 1, 1, WGroup::SideLeft, &first);
    WGroup* b = AddGroup(2, 2, 1, WGroup::SideLeft, &second);
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    ASSERT_TRUE(a->HasWindow());
    EXPECT_EQ(a->m_rolledUp, 0);
    RECT area{};
    manager->GetArea(&area);
    ASSERT_FALSE(::IsRectEmpty(&area));
    EXPECT_EQ(WindowRect(a).top, area.top);
    EXPECT_EQ(WindowRect(a).left, area.left);

    manager->OpenRollup(2, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    EXPECT_EQ(a->m_rolledUp, 1);
    EXPECT_EQ(first->m_open, 0);
    EXPECT_FALSE(first->HasWindow());
    EXPECT_EQ(b->m_rolledUp, 0);
    // The opened group went to the bottom of the column, under the other's caption.
    ASSERT_EQ(manager->m_leftGroups.GetSize(), 2);
    EXPECT_EQ(manager->m_leftGroups.GetAt(1), b);
    const RECT caption = RollupSharedCaptionRect(a);
    EXPECT_EQ(WindowRect(a).top, area.top);
    EXPECT_EQ(WindowRect(a).bottom - WindowRect(a).top, caption.bottom - caption.top);
    EXPECT_EQ(WindowRect(b).top, area.top + caption.bottom);
    EXPECT_EQ(manager->LastOpenDockedGroup(WGroup::SideLeft), b);
}

TEST_F(RollupTest, ARefusingRollupStopsRollingUpAndClosing)
{
    TestRollup* rollup = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &rollup);
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 100, 100);
    Pump();
    rollup->refuse = 1;
    group->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLUP);
    group->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE);
    Pump();
    EXPECT_EQ(rollup->queries, 2);
    EXPECT_EQ(group->m_rolledUp, 0);
    EXPECT_TRUE(group->HasWindow());
    EXPECT_TRUE(rollup->HasWindow());

    rollup->refuse = 0;
    group->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLUP);
    Pump();
    EXPECT_EQ(group->m_rolledUp, 1);
    EXPECT_FALSE(rollup->HasWindow());
    const RECT caption = RollupSharedCaptionRect(group);
    EXPECT_EQ(WindowRect(group).bottom - WindowRect(group).top, caption.bottom - caption.top);

    // Closing keeps the group in the manager, rolled up, with its place in the frame.
    RECT before = group->WindowRectInFrame();
    group->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE);
    Pump();
    EXPECT_FALSE(group->HasWindow());
    EXPECT_EQ(group->m_windowOpen, 0);
    EXPECT_TRUE(::EqualRect(&group->m_savedRect, &before));
    EXPECT_EQ(manager->FindGroup(1), group);
}

TEST_F(RollupTest, CloseAllRollsUpARolledUpRightGroupFirstButNotALeftOne)
{
    TestGroup* left = AddGroup(1, 1, 0, WGroup::SideLeft);
    TestGroup* right = AddGroup(2, 2, 0, WGroup::SideRight);
    for (WGroup* group : {static_cast<WGroup*>(left), static_cast<WGroup*>(right)}) {
        ASSERT_TRUE(group->EnsureWindow());
        group->ShowWindow(SW_SHOWNOACTIVATE);
    }
    manager->CloseAll(TRUE);
    Pump();
    EXPECT_EQ(left->commands, (std::vector<UINT>{ID_ROLLUP_CLOSE}));
    EXPECT_EQ(right->commands, (std::vector<UINT>{ID_ROLLUP_ROLLUP, ID_ROLLUP_CLOSE}));
    EXPECT_FALSE(left->HasWindow());
    EXPECT_FALSE(right->HasWindow());
}

TEST_F(RollupTest, TakingOutOfADockedRightGroupPlacesTheNewGroupLeftAndBelow)
{
    TestRollup* rollup = nullptr;
    WGroup* group = AddGroup(1, 1, 1, WGroup::SideRight, &rollup);
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    ASSERT_TRUE(rollup->HasWindow());
    RECT old = WindowRect(group);
    group->SendMessage(WM_COMMAND, ID_ROLLUP_TAKEOUT);
    Pump();
    ASSERT_EQ(manager->m_rightGroups.GetSize(), 2);
    auto* taken = static_cast<WGroup*>(manager->m_rightGroups.GetAt(1));
    EXPECT_EQ(taken->m_groupId, -1);
    EXPECT_EQ(taken->GetMemberCount(), 1);
    EXPECT_EQ(taken->m_pCurrent, rollup);
    EXPECT_EQ(group->GetMemberCount(), 0);
    EXPECT_EQ(rollup->m_pGroup, taken);
    ASSERT_TRUE(taken->HasWindow());
    EXPECT_EQ(WindowRect(taken).left, old.left - 20);
    EXPECT_EQ(WindowRect(taken).top, old.top + 20);
    EXPECT_EQ(::GetParent(rollup->m_hWnd), taken->m_hWnd);
}

TEST_F(RollupTest, ACtrlDragOfACaptionOntoAnotherGroupMergesThem)
{
    TestRollup* first = nullptr;
    TestRollup* second = nullptr;
    WGroup* a = AddGroup(1, 1, 0, WGroup::SideLeft, &first);
    WGroup* b = AddGroup(2, 2, 0, WGroup::SideLeft, &second);
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 100, 100);
    manager->OpenRollup(2, TRUE, nullptr, TRUE, 400, 100);
    Pump();
    RECT from = WindowRect(b);
    RECT to = WindowRect(a);
    platform::WinInjectKey(VK_CONTROL, true);
    Pump();
    Drag(CPoint(from.left + 10, from.top + 8), {CPoint(to.left + 20, to.top + 8), CPoint(to.left + 10, to.top + 8)});
    platform::WinInjectKey(VK_CONTROL, false);
    Pump();
    // b was dissolved; its roll-up is the current one of a, shown there.
    ASSERT_EQ(manager->GetGroupCount(), 1);
    EXPECT_EQ(manager->GetGroupAt(0), a);
    EXPECT_EQ(a->GetMemberCount(), 2);
    EXPECT_EQ(a->m_pCurrent, second);
    EXPECT_EQ(second->m_pGroup, a);
    EXPECT_TRUE(second->HasWindow());
    EXPECT_FALSE(first->HasWindow());
    // Choosing the other member from the group's menu closes the shown one and asks the frame
    // to open the chosen one, whose window was closed by the merge.
    TakeCommands();
    a->SendMessage(WM_COMMAND, static_cast<WPARAM>(first->m_commandId));
    Pump();
    EXPECT_EQ(a->m_pCurrent, first);
    EXPECT_FALSE(second->HasWindow());
    auto commands = TakeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), std::make_pair(UINT(40001), UINT(0))), commands.end());
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    EXPECT_TRUE(first->HasWindow());
    EXPECT_EQ(::GetParent(first->m_hWnd), a->m_hWnd);
}

TEST_F(RollupTest, PressingCloseAndReleasingOnTheRollButtonRollsUp)
{
    TestRollup* rollup = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &rollup);
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 200, 150);
    Pump();
    RECT w = WindowRect(group);
    const int bw = RollupCaptionState().buttonWidth;
    ASSERT_GT(bw, 0);
    const int y = w.top + 10;
    CPoint close(w.right - bw / 2 - 6, y);
    CPoint roll(w.right - bw - 8 - bw / 2, y);
    CPoint pin(w.right - 2 * bw - 9 - bw / 2, y);
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTSYSMENU);
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(roll.x, roll.y)), HTMINBUTTON);
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pin.x, pin.y)), HTROLLUP_PIN);
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 30, y)), HTCAPTION);
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left - 5, y)), HTNOWHERE);

    Drag(close, {roll});
    EXPECT_EQ(group->m_rolledUp, 1);
    EXPECT_TRUE(group->HasWindow());
    EXPECT_EQ(group->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(roll.x, roll.y)), HTMAXBUTTON);
    // The pin button toggles pinning.
    Click(pin);
    EXPECT_EQ(group->m_pinned, 0);
    // The close button closes.
    Click(close);
    EXPECT_FALSE(group->HasWindow());
}

TEST_F(RollupTest, ADockedGroupMovedALittleSpringsBackAndMovedFurtherFloats)
{
    WGroup* group = AddGroup(1, 1, 1, WGroup::SideLeft);
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    RECT docked = WindowRect(group);
    CPoint grip(docked.left + 20, docked.top + 8);
    Drag(grip, {CPoint(grip.x + 4, grip.y), CPoint(grip.x + 8, grip.y)});
    EXPECT_EQ(group->m_docked, 1);
    EXPECT_EQ(WindowRect(group).left, docked.left);
    // Far apart in time: not a double click, which would roll the group up.
    platform::ClockAdvance(1000);
    Drag(grip, {CPoint(grip.x + 6, grip.y), CPoint(grip.x + 12, grip.y)});
    EXPECT_EQ(group->m_docked, 0);
    EXPECT_EQ(WindowRect(group).left, docked.left + 12);
    // Dock puts it back into the column.
    group->SendMessage(WM_COMMAND, ID_ROLLUP_DOCK);
    Pump();
    EXPECT_EQ(group->m_docked, 1);
    EXPECT_EQ(WindowRect(group).left, docked.left);
    EXPECT_EQ(WindowRect(group).top, docked.top);
}

TEST_F(RollupTest, AnUnpinnedGroupClosesWhenDeactivatedUnlessHeldOpen)
{
    TestRollup* rollup = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &rollup);
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 200, 150);
    Pump();
    group->SendMessage(WM_COMMAND, ID_ROLLUP_UNPIN);
    rollup->SendMessage(WM_ROLLUP_HOLDOPEN);
    EXPECT_EQ(rollup->IsHoldingGroupOpen(), 1);
    group->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    Pump();
    EXPECT_TRUE(group->HasWindow());
    rollup->SendMessage(WM_ROLLUP_RELEASEHOLD);
    group->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    Pump();
    EXPECT_FALSE(group->HasWindow());
}

TEST_F(RollupTest, TheSavedFormKeepsNegativePlacesAndTheSizeOfResizableRollupsOnly)
{
    auto* group = new WGroup(manager.get(), Frame(), 3, 0, 1, 0, 7, 1, WGroup::SideRight);
    group->m_title = "Effects";
    group->m_savedRect = RECT{-30, -40, 90, -16};
    group->m_pinned = 0;
    manager->AddGroup(group, -1);
    auto* fixed = new WRollup(nullptr, 5, kTemplate, 40005, 77, 3, 0, 0);
    fixed->m_savedRect = RECT{10, 20, 110, 220};
    auto* sizable = new WRollup(nullptr, 6, kTemplate, 40006, 0, 0, 1, 1);
    sizable->m_savedRect = RECT{-5, -6, 300, 400};
    manager->AttachRollup(fixed, 3);
    manager->AttachRollup(sizable, 3);
    group->m_pCurrent = fixed;
    auto* taken = new WGroup;
    taken->m_groupId = -1;
    manager->AddGroup(taken, -1);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager->Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    WRollupManager loaded(Frame());
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.m_leftGroups.GetSize(), 1);
    ASSERT_EQ(loaded.m_rightGroups.GetSize(), 1);
    WGroup* again = loaded.FindGroup(3);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->m_title, "Effects");
    EXPECT_EQ(again->m_savedValue, 7);
    EXPECT_EQ(again->m_pinned, 0);
    EXPECT_EQ(again->m_side, WGroup::SideRight);
    EXPECT_TRUE(::EqualRect(&again->m_savedRect, &group->m_savedRect));
    EXPECT_EQ(again->m_pManager, &loaded);
    ASSERT_EQ(again->GetMemberCount(), 2);
    WRollup* fixedAgain = again->FindRollup(5);
    ASSERT_NE(fixedAgain, nullptr);
    EXPECT_EQ(again->m_pCurrent, fixedAgain);
    EXPECT_EQ(fixedAgain->m_pGroup, again);
    EXPECT_EQ(fixedAgain->m_commandId, 40005);
    EXPECT_EQ(fixedAgain->m_nIDHelp, 77u);
    EXPECT_EQ(fixedAgain->m_userValue, 3);
    EXPECT_EQ(fixedAgain->m_keepFocus, 0);
    EXPECT_EQ(fixedAgain->m_templateId, static_cast<UINT>(kTemplate));
    // Not resizable: the position stays and the size is empty.
    EXPECT_EQ(fixedAgain->m_savedRect.left, 10);
    EXPECT_EQ(fixedAgain->m_savedRect.top, 20);
    EXPECT_TRUE(::IsRectEmpty(&fixedAgain->m_savedRect));
    WRollup* sizableAgain = again->FindRollup(6);
    ASSERT_NE(sizableAgain, nullptr);
    EXPECT_TRUE(::EqualRect(&sizableAgain->m_savedRect, &sizable->m_savedRect));
    ASSERT_NE(loaded.FindGroup(-1), nullptr);
}

// Saved forms built by hand, each broken in one way.
TEST_F(RollupTest, HostileSavedFormsAreRefused)
{
    struct Row {
        const char* name;
        void (*write)(CArchive& ar);
    };
    const Row rows[] = {
        {"a group count larger than the data",
         [](CArchive& ar) { ar << WORD(2) << WORD(1) << WORD(1) << WORD(60000); }},
        {"a list holding another class",
         [](CArchive& ar) {
             ar << WORD(2) << WORD(1) << WORD(1) << WORD(1);
             ar << WORD(0xFFFF) << WORD(1) << WORD(8);
             ar.Write("CObArray", 8);
         }},
        {"a group cut short",
         [](CArchive& ar) {
             ar << WORD(2) << WORD(1) << WORD(1) << WORD(1);
             ar << WORD(0xFFFF) << WORD(1) << WORD(6);
             ar.Write("WGroup", 6);
             ar << CString("cut");
         }},
    };
    for (const Row& row : rows) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            row.write(ar);
            ar.Close();
        }
        file.SeekToBegin();
        WRollupManager loaded(Frame());
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(loaded.Serialize(ar), CException) << row.name;
        ar.Abort();
    }
}

TEST_F(RollupTest, GroupNamesTakeTheFirstFreeNumberUpTo200)
{
    const CString base = ResLoadString(IDS_ROLLUP_GROUP_NAME);
    for (int n = 1; n <= 200; ++n) {
        if (n == 7)
            continue;
        auto* group = new WGroup;
        group->m_title.Format("%s %d", static_cast<LPCSTR>(base), n);
        manager->AddGroup(group, -1);
    }
    char name[WRollupManager::kGroupNameBuffer] = {};
    EXPECT_TRUE(manager->NextGroupName(name));
    EXPECT_STREQ(name, base + " 7");
    auto* seventh = new WGroup;
    seventh->m_title = name;
    manager->AddGroup(seventh, -1);
    EXPECT_FALSE(manager->NextGroupName(name));
}

TEST_F(RollupTest, TheMemberListShowsTheGroupAndItsMembersAndSwitchesBetweenThem)
{
    TestRollup* first = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &first);
    group->m_title = "Tools";
    auto* second = new TestRollup(2);
    ASSERT_TRUE(manager->AttachRollup(second, 1));
    manager->OpenRollup(2, TRUE, nullptr, TRUE, 200, 120);
    Pump();
    ASSERT_TRUE(group->HasWindow());
    WGroupTree& tree = group->m_tree;
    ASSERT_NE(tree.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(tree.IsWindowVisible());
    HTREEITEM root = tree.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(tree.CTreeCtrl::GetItemText(root), "Tools");
    EXPECT_EQ(tree.FindChild("test 1", root) != nullptr, true);
    EXPECT_EQ(tree.FindChild("TEST 2", root) != nullptr, true);
    EXPECT_EQ(tree.GetSelectedRollup(), second);
    // The roll-up sits 4 pixels below the list.
    RECT list{};
    tree.GetWindowRect(&list);
    EXPECT_EQ(WindowRect(second).top, list.bottom + 4);
    const RECT groupRect = WindowRect(group);
    EXPECT_EQ(list.right - list.left, groupRect.right - groupRect.left - 10);

    // Choosing the other member closes the shown one and asks the frame to open the chosen one,
    // which has no window yet.
    TakeCommands();
    tree.SelectRollup(first);
    Pump();
    EXPECT_EQ(group->m_pCurrent, first);
    EXPECT_FALSE(second->HasWindow());
    auto commands = TakeCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), std::make_pair(UINT(40001), UINT(0))), commands.end());
    // The group's own item stands for its first member.
    tree.Select(root, TVGN_CARET);
    EXPECT_EQ(tree.GetSelectedRollup(), first);

    // Renaming the group's item renames the group; a cancelled edit keeps the name.
    NMTVDISPINFO edit{};
    edit.hdr.hwndFrom = tree.m_hWnd;
    edit.hdr.idFrom = IDC_ROLLUP_GROUP_TREE;
    edit.hdr.code = TVN_ENDLABELEDIT;
    edit.item.hItem = root;
    edit.item.pszText = nullptr;
    group->SendMessage(WM_NOTIFY, IDC_ROLLUP_GROUP_TREE, reinterpret_cast<LPARAM>(&edit));
    EXPECT_STREQ(group->m_title, "Tools");
    char name[] = "Effects";
    edit.item.pszText = name;
    group->SendMessage(WM_NOTIFY, IDC_ROLLUP_GROUP_TREE, reinterpret_cast<LPARAM>(&edit));
    EXPECT_STREQ(group->m_title, "Effects");
    EXPECT_STREQ(tree.CTreeCtrl::GetItemText(root), "Effects");
    // Members' items cannot be edited.
    edit.hdr.code = TVN_BEGINLABELEDIT;
    edit.item.hItem = tree.FindChild("Test 2", root);
    EXPECT_EQ(group->SendMessage(WM_NOTIFY, IDC_ROLLUP_GROUP_TREE, reinterpret_cast<LPARAM>(&edit)), TRUE);

    // Once the frame has opened the chosen member, hiding the list lays the group out again
    // with the roll-up at the top.
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    ASSERT_TRUE(first->HasWindow());
    group->SendMessage(WM_COMMAND, ID_ROLLUP_HIDELIST);
    EXPECT_FALSE(tree.IsWindowVisible());
    EXPECT_EQ(WindowRect(first).top, WindowRect(group).top + WGroup::kCaptionHeight + 1 + 4);
}

TEST_F(RollupTest, AMemberDraggedOutOfTheListOntoNoGroupGetsANewGroupThere)
{
    TestRollup* first = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &first);
    auto* second = new TestRollup(2);
    ASSERT_TRUE(manager->AttachRollup(second, 1));
    manager->OpenRollup(2, TRUE, nullptr, TRUE, 150, 150);
    Pump();
    ASSERT_TRUE(group->m_tree.IsWindowVisible());
    RECT item{};
    HTREEITEM dragged = group->m_tree.FindChild("Test 2", group->m_tree.GetRoot());
    ASSERT_NE(dragged, nullptr);
    ASSERT_TRUE(group->m_tree.GetItemRect(dragged, &item, TRUE));
    group->m_tree.ClientToScreen(&item);
    CPoint from((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    CPoint drop(600, 400);
    Drag(from, {CPoint(from.x + 10, from.y + 10), CPoint(400, 300), drop});
    ASSERT_EQ(manager->GetGroupCount(), 2);
    WGroup* fresh = manager->GetGroupAt(1);
    EXPECT_EQ(fresh->m_groupId, -1);
    EXPECT_EQ(second->m_pGroup, fresh);
    EXPECT_EQ(group->GetMemberCount(), 1);
    ASSERT_TRUE(fresh->HasWindow());
    EXPECT_EQ(WindowRect(fresh).left, drop.x);
    EXPECT_EQ(WindowRect(fresh).top, drop.y);
    EXPECT_EQ(group->m_placing, 0);
    // With one member left, the old group shows it without the list once it is open.
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    EXPECT_FALSE(group->m_tree.IsWindowVisible());
}

TEST_F(RollupTest, SwitchingMembersHidesAPersistentRollupAndClosingTheGroupDestroysIt)
{
    TestRollup* kept = nullptr;
    WGroup* group = AddGroup(1, 1, 0, WGroup::SideLeft, &kept);
    kept->m_persistence = WRollup::kPersistent;
    auto* plain = new TestRollup(2);
    ASSERT_TRUE(manager->AttachRollup(plain, 1));
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 200, 120);
    Pump();
    ASSERT_TRUE(kept->HasWindow());
    EXPECT_EQ(kept->m_destroyOnClose, 0);
    // To the plain member: the persistent one is only hidden.
    group->m_tree.SelectRollup(plain);
    manager->OpenRollup(2, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    ASSERT_TRUE(kept->HasWindow());
    EXPECT_FALSE(kept->IsWindowVisible());
    EXPECT_TRUE(plain->HasWindow());
    // Back: the plain one is destroyed, the persistent one shown again.
    group->m_tree.SelectRollup(kept);
    Pump();
    EXPECT_FALSE(plain->HasWindow());
    EXPECT_TRUE(kept->IsWindowVisible());
    EXPECT_EQ(group->m_pCurrent, kept);
    // Closing the group destroys every member's window.
    group->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE);
    Pump();
    EXPECT_FALSE(kept->HasWindow());
    EXPECT_FALSE(group->HasWindow());
}

TEST_F(RollupTest, EnterInARollupClosesAnUnpinnedGroupAndOnlyReturnsTheFocusInAPinnedOne)
{
    auto* group = new WGroup(manager.get(), Frame(), 1, 0, 1, 0, 0, 1, WGroup::SideLeft);
    manager->AddGroup(group, -1);
    // A roll-up that gives the focus back to the frame.
    auto* rollup = new WRollup(nullptr, 1, kTemplate, 40001, 0, 0, 0, 0);
    rollup->m_title = "Palette";
    ASSERT_TRUE(manager->AttachRollup(rollup, 1));
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 200, 120);
    Pump();
    ASSERT_TRUE(rollup->HasWindow());
    ASSERT_EQ(group->m_pinned, 1);
    rollup->SetFocus();
    rollup->SendMessage(WM_COMMAND, IDOK);
    Pump();
    EXPECT_TRUE(group->HasWindow());
    // The frame has the focus (or passed it on to its client area).
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == Frame()->m_hWnd || ::IsChild(Frame()->m_hWnd, focus));

    group->SendMessage(WM_COMMAND, ID_ROLLUP_UNPIN);
    rollup->SendMessage(WM_COMMAND, IDOK);
    Pump();
    EXPECT_FALSE(group->HasWindow());
    EXPECT_FALSE(rollup->HasWindow());
}

TEST_F(RollupTest, TheColumnAreaIsWorkedOutOnceAndKeptWhenTheFrameChanges)
{
    WGroup* group = AddGroup(1, 1, 1, WGroup::SideLeft);
    manager->OpenRollup(1, TRUE, nullptr, FALSE, 0, 0);
    Pump();
    RECT first{};
    manager->GetArea(&first);
    ASSERT_FALSE(::IsRectEmpty(&first));
    RECT frame{};
    Frame()->GetWindowRect(&frame);
    Frame()->SetWindowPos(nullptr, frame.left + 30, frame.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    group->SendMessage(WM_COMMAND, ID_ROLLUP_DOCK);
    Pump();
    RECT again{};
    manager->GetArea(&again);
    EXPECT_TRUE(::EqualRect(&first, &again));
    EXPECT_EQ(WindowRect(group).left, first.left);
}

TEST_F(RollupTest, SizingAGroupOfOneResizableRollupSizesTheRollupAlike)
{
    auto* group = new WGroup(manager.get(), Frame(), 1, 0, 1, 0, 0, 1, WGroup::SideLeft);
    manager->AddGroup(group, -1);
    auto* rollup = new TestRollup(1, /*resizable=*/1);
    ASSERT_TRUE(manager->AttachRollup(rollup, 1));
    manager->OpenRollup(1, TRUE, nullptr, TRUE, 200, 120);
    Pump();
    ASSERT_TRUE(rollup->HasWindow());
    // Alone and resizable: the group has a sizing frame.
    EXPECT_NE(group->GetStyle() & WS_THICKFRAME, 0u);
    const RECT before = WindowRect(rollup);
    const RECT groupBefore = WindowRect(group);
    // The first size change only records the client size.
    group->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    group->SetWindowPos(nullptr, 0, 0, groupBefore.right - groupBefore.left + 30,
                        groupBefore.bottom - groupBefore.top + 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    const RECT after = WindowRect(rollup);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 30);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);
    // Rolled up, the sizing frame goes.
    group->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLUP);
    Pump();
    EXPECT_EQ(group->GetStyle() & WS_THICKFRAME, 0u);
}

} // namespace
