// The customisation sheet with its tool-bar page on a main frame's bars: the sheet's buttons,
// the group tree and the buttons a group shows, the main window enabled exactly while the page
// is visible, and buttons dragged from the page onto a bar, back onto the sheet or into empty
// space; a dragged button is there again at the next start, and Reset takes it away.
#include "tests/bars/barframe_fixture.h"

#include "bars/commandregistry.h"
#include "bars/customize/customizesheet.h"
#include "bars/customize/toolpage.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "foundation/res.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

constexpr int kStandard = 11550;

std::vector<int> Ids(const WOrvexToolBar* bar)
{
    std::vector<int> ids;
    for (WToolBarItem* item : bar->Items())
        ids.push_back(item->GetItemId());
    return ids;
}

class ToolPageTest : public BarFrameTest {
protected:
    void TearDown() override
    {
        CloseSheet();
        BarFrameTest::TearDown();
    }
    // The sheet without its modal loop, placed over the lower right of the frame (800 by 600
    // at the screen's corner) so that the frame's bars and empty space stay reachable.
    void OpenSheet(WCommandRegistry* registry = nullptr)
    {
        m_page = std::make_unique<WToolPage>(registry);
        m_sheet = std::make_unique<WCustomizeSheet>("Customize", Frame(), 0);
        m_sheet->AddPage(m_page.get());
        ASSERT_TRUE(m_sheet->Create(Frame()));
        m_sheet->SetWindowPos(nullptr, 420, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
    void CloseSheet()
    {
        if (m_sheet != nullptr && m_sheet->m_hWnd != nullptr)
            m_sheet->DestroyWindow();
        m_sheet.reset();
        m_page.reset();
    }
    HTREEITEM Root(LPCSTR text) const
    {
        for (HTREEITEM item = m_page->m_tree.GetRootItem(); item != nullptr;
             item = m_page->m_tree.GetNextSiblingItem(item)) {
            if (m_page->m_tree.GetLabel(item) == text)
                return item;
        }
        return nullptr;
    }
    void SelectGroup(LPCSTR text)
    {
        HTREEITEM item = Root(text);
        ASSERT_NE(item, nullptr) << text;
        m_page->m_tree.SelectItem(item);
        Pump();
    }
    // Opens the sheet on the View group; the index of the first button (not a separator) on
    // the page's bar, -1 without one.
    int OpenOnAViewButton()
    {
        OpenSheet();
        SelectGroup("View");
        for (int i = 0; i < m_page->m_bar.GetItemCount(); ++i) {
            if (!m_page->m_bar.GetItem(i)->IsSeparator())
                return i;
        }
        return -1;
    }
    // A point of the frame's client area left of the sheet and away from every bar; the
    // second point lies clear of a bar made at the first.
    CPoint EmptySpace(int n) const
    {
        CRect client;
        Frame()->GetClientRect(&client);
        return ScreenOf(Frame(), CPoint(client.left + 60 + 200 * n, client.bottom - 80));
    }

    std::unique_ptr<WToolPage> m_page;
    std::unique_ptr<WCustomizeSheet> m_sheet;
};

TEST_F(ToolPageTest, TheSheetHasOkCancelAndHelpButNoApply)
{
    OpenSheet();
    for (UINT id : {IDOK, IDCANCEL, ID_SHEET_HELP}) {
        CWnd* button = m_sheet->GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->IsWindowVisible()) << id;
    }
    CWnd* apply = m_sheet->GetDlgItem(ID_APPLY_NOW);
    EXPECT_TRUE(apply == nullptr || !apply->IsWindowVisible());
}

TEST_F(ToolPageTest, EveryMarkedMenuIsAGroupAndShowsItsMarkedCommands)
{
    OpenSheet();
    // Top-level labels without a tab are marked for every page; the labels are shown plain.
    std::vector<std::string> roots;
    for (HTREEITEM item = m_page->m_tree.GetRootItem(); item != nullptr;
         item = m_page->m_tree.GetNextSiblingItem(item)) {
        roots.emplace_back(static_cast<LPCSTR>(m_page->m_tree.GetLabel(item)));
        EXPECT_EQ(m_page->m_tree.GetChildItem(item), nullptr) << "menu commands are not listed in the tree";
    }
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "File");
    EXPECT_EQ(std::find(roots.begin(), roots.end(), "&File"), roots.end());

    // The group's commands with a button kind are offered, with its separators.
    SelectGroup("File");
    const std::vector<int> file = Ids(&m_page->m_bar);
    for (int offered : {57600, 57601, 57603, 57607})
        EXPECT_EQ(std::count(file.begin(), file.end(), offered), 1) << offered;
    EXPECT_NE(std::count(file.begin(), file.end(), 0), 0);
    EXPECT_EQ(m_page->m_categoryHint.IsWindowVisible(), FALSE);
    // Every button is offered enabled.
    for (WToolBarItem* item : m_page->m_bar.Items())
        EXPECT_TRUE(item->IsSeparator() || item->IsEnabled());

    SelectGroup("View");
    const std::vector<int> view = Ids(&m_page->m_bar);
    for (int offered : {32796, 32774})
        EXPECT_EQ(std::count(view.begin(), view.end(), offered), 1) << offered;
    EXPECT_EQ(std::count(file.begin(), file.end(), 32796), 0) << "only the group's own commands";
}

// A category node shows the category hint over an empty bar; one of its items shows the item's
// description from its category and, since no button kind stands for a category item, no
// buttons; a menu node takes the hint away again and shows the menu's buttons.
TEST_F(ToolPageTest, ACategoryShowsItsHintAndItsItemsDescriptionButNoButtons)
{
    WCommandRegistry registry;
    registry.Categories().push_back(std::make_unique<bars_test::ListCategory>("Macros", std::vector<std::string>{"Run"}));
    OpenSheet(&registry);
    HTREEITEM macros = Root("Macros");
    ASSERT_NE(macros, nullptr);
    HTREEITEM run = m_page->m_tree.GetChildItem(macros);
    ASSERT_NE(run, nullptr);
    struct Case {
        HTREEITEM item;
        BOOL hint;
        bool buttons;
        const char* description;
    };
    const Case cases[] = {
        {Root("File"), FALSE, true, ""},
        {macros, TRUE, false, ""},
        {Root("View"), FALSE, true, ""},
        {run, FALSE, false, "Runs the macro"},
        {macros, TRUE, false, ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr);
        m_page->m_tree.SelectItem(c.item);
        Pump();
        const std::string label = static_cast<LPCSTR>(m_page->m_tree.GetLabel(c.item));
        EXPECT_EQ(m_page->m_categoryHint.IsWindowVisible(), c.hint) << label;
        EXPECT_EQ(m_page->m_bar.GetItemCount() > 0, c.buttons) << label;
        CString description;
        m_page->m_description.GetWindowText(description);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(description)), c.description) << label;
    }
}

TEST_F(ToolPageTest, TheMainWindowIsEnabledExactlyWhileThePageIsVisible)
{
    Frame()->EnableWindow(FALSE);
    OpenSheet();
    EXPECT_EQ(BarModule().customising, 1);
    EXPECT_TRUE(Frame()->IsWindowEnabled());

    m_page->ShowWindow(SW_HIDE);
    EXPECT_EQ(BarModule().customising, 0);
    EXPECT_FALSE(Frame()->IsWindowEnabled());
    EXPECT_TRUE(m_sheet->IsWindowEnabled());

    m_page->ShowWindow(SW_SHOW);
    EXPECT_EQ(BarModule().customising, 1);
    EXPECT_TRUE(Frame()->IsWindowEnabled());

    // A page that goes with its sheet leaves the main window enabled, as the end of the
    // sheet's modal loop left it before destroying the sheet.
    CloseSheet();
    EXPECT_EQ(BarModule().customising, 0);
    EXPECT_TRUE(Frame()->IsWindowEnabled());
}

TEST_F(ToolPageTest, DroppingABareButtonOntoABarCopiesItAndOntoTheSheetChangesNothing)
{
    const int index = OpenOnAViewButton();
    ASSERT_GE(index, 0);
    const int id = m_page->m_bar.GetItem(index)->GetItemId();
    const std::vector<int> pageIds = Ids(&m_page->m_bar);
    const std::vector<int> standardIds = Ids(Bar(kStandard));
    const size_t bars = BarListOf(Frame())->bars.size();

    CRect sheet;
    m_sheet->GetWindowRect(&sheet);
    const CPoint onSheet(sheet.left + 20, sheet.top + 40);
    Drag(ItemCentre(&m_page->m_bar, index), {CPoint(onSheet.x + 10, onSheet.y), onSheet});
    EXPECT_EQ(Ids(&m_page->m_bar), pageIds);
    EXPECT_EQ(Ids(Bar(kStandard)), standardIds);
    EXPECT_EQ(BarListOf(Frame())->bars.size(), bars);

    platform::ClockAdvance(1000);  // not a double click
    Drag(ItemCentre(&m_page->m_bar, index), {ItemCentre(Bar(kStandard), 4)});
    const std::vector<int> after = Ids(Bar(kStandard));
    EXPECT_EQ(std::count(after.begin(), after.end(), id), std::count(standardIds.begin(), standardIds.end(), id) + 1);
    EXPECT_EQ(Ids(&m_page->m_bar), pageIds) << "the page's bar keeps its button";
}

TEST_F(ToolPageTest, ButtonsDroppedIntoEmptySpaceMakeNumberedBars)
{
    const int index = OpenOnAViewButton();
    ASSERT_GE(index, 0);
    const int id = m_page->m_bar.GetItem(index)->GetItemId();
    const CString base = ResLoadString(21541);
    for (int n = 1; n <= 2; ++n) {
        const CPoint away = EmptySpace(n - 1);
        Drag(ItemCentre(&m_page->m_bar, index), {CPoint(away.x - 30, away.y), away});
        platform::ClockAdvance(1000);
        CString caption = base;
        caption += std::to_string(n).c_str();
        WOrvexToolBar* made = BarFindByCaption(caption, Frame());
        ASSERT_NE(made, nullptr) << static_cast<LPCSTR>(caption);
        EXPECT_EQ(Ids(made), std::vector<int>{id});
        EXPECT_TRUE(made->IsFloating());
    }
}

TEST_F(ToolPageTest, ADraggedButtonComesBackAtTheNextStartAndResetRemovesIt)
{
    const int index = OpenOnAViewButton();
    ASSERT_GE(index, 0);
    const int id = m_page->m_bar.GetItem(index)->GetItemId();
    const std::vector<int> standard = Ids(Bar(kStandard));
    Drag(ItemCentre(&m_page->m_bar, index), {ItemCentre(Bar(kStandard), 2)});
    const std::vector<int> changed = Ids(Bar(kStandard));
    ASSERT_EQ(std::count(changed.begin(), changed.end(), id), std::count(standard.begin(), standard.end(), id) + 1);
    CloseSheet();

    CloseFrame(TRUE);
    OpenFrame();
    EXPECT_EQ(Ids(Bar(kStandard)), changed);
    ASSERT_TRUE(Bar(kStandard)->ResetItems());
    EXPECT_EQ(Ids(Bar(kStandard)), standard);
}

}  // namespace
