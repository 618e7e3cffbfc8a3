// The menu page in the customisation sheet on a main frame with a menu bar: the menu tree as a
// copy of the bar, renaming by label edit and OK writing the menu configuration file, a label
// edited down to blanks, Remove with its placeholder and its question, moving, and Reset.
#include "tests/bars/barframe_fixture.h"

#include "bars/customize/customizesheet.h"
#include "bars/customize/menupage.h"
#include "bars/menuconfig.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

class MenuPageTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        // File (New, a separator, Exit) and Edit (Undo).
        m_bar = ::CreateMenu();
        HMENU file = ::CreatePopupMenu();
        ::AppendMenu(file, MF_STRING, 57600, "&New\tCtrl+N");
        ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(file, MF_STRING, 57665, "E&xit");
        ::AppendMenu(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        HMENU edit = ::CreatePopupMenu();
        ::AppendMenu(edit, MF_STRING, 57643, "&Undo");
        ::AppendMenu(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
        ::SetMenu(Frame()->m_hWnd, m_bar);
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        CloseSheet();
        platform::WinTestClearAnswers();
        BarFrameTest::TearDown();
    }
    void OpenSheet()
    {
        m_page = std::make_unique<WMenuPage>(MenuConfigMenus{}, nullptr, nullptr, 3);
        m_sheet = std::make_unique<WCustomizeSheet>("Customize", Frame(), 0);
        m_sheet->AddPage(m_page.get());
        ASSERT_TRUE(m_sheet->Create(Frame()));
        Pump();
    }
    void CloseSheet()
    {
        if (m_sheet != nullptr && m_sheet->m_hWnd != nullptr)
            m_sheet->DestroyWindow();
        m_sheet.reset();
        m_page.reset();
    }
    // The labels of the tree, a menu's entries indented by two blanks.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (HTREEITEM root = m_page->m_menu.GetRootItem(); root != nullptr;
             root = m_page->m_menu.GetNextSiblingItem(root)) {
            labels.emplace_back(m_page->m_menu.GetLabel(root));
            for (HTREEITEM item = m_page->m_menu.GetChildItem(root); item != nullptr;
                 item = m_page->m_menu.GetNextSiblingItem(item))
                labels.push_back("  " + std::string(m_page->m_menu.GetLabel(item)));
        }
        return labels;
    }
    HTREEITEM Entry(int menu, int entry) const
    {
        HTREEITEM item = m_page->m_menu.GetRootItem();
        while (item != nullptr && menu-- > 0)
            item = m_page->m_menu.GetNextSiblingItem(item);
        if (entry < 0 || item == nullptr)
            return item;
        item = m_page->m_menu.GetChildItem(item);
        while (item != nullptr && entry-- > 0)
            item = m_page->m_menu.GetNextSiblingItem(item);
        return item;
    }
    // A label edit of the entry, ended with Enter after the text was typed.
    void Rename(HTREEITEM item, const char* text)
    {
        m_page->m_menu.SetFocus();
        HWND edit = m_page->m_menu.EditLabel(item);
        ASSERT_NE(edit, nullptr);
        ::SetWindowText(edit, text);
        ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
    }
    void Select(HTREEITEM item)
    {
        ASSERT_NE(item, nullptr);
        m_page->m_menu.SelectItem(item);
        Pump();
    }
    static std::vector<MenuConfigItem> ReadFile()
    {
        std::vector<MenuConfigItem> items;
        bool damaged = false;
        EXPECT_TRUE(MenuConfigRead(items, damaged));
        return items;
    }

    HMENU m_bar = nullptr;
    std::unique_ptr<WMenuPage> m_page;
    std::unique_ptr<WCustomizeSheet> m_sheet;
};

TEST_F(MenuPageTest, TheTreeCopiesTheMenuBarWithoutTheShortcutTexts)
{
    OpenSheet();
    const std::string separator(ResLoadString(kIdsMenuSeparator));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&File", "  &New", "  " + separator, "  E&xit", "&Edit", "  &Undo"}));
    ASSERT_NE(m_page->m_menu.RecordOf(Entry(0, 0)), nullptr);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(0, 0))->command, 57600);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(0, 1)), nullptr) << "a separator has no record";
}

TEST_F(MenuPageTest, ARenamedEntryIsWrittenOnOkAndNothingWithoutChanges)
{
    OpenSheet();
    m_page->OnOK();
    std::vector<MenuConfigItem> none;
    bool damaged = false;
    EXPECT_FALSE(MenuConfigRead(none, damaged)) << "OK without changes writes nothing";

    Rename(Entry(0, 2), "  &Quit  ");
    EXPECT_EQ(std::string(m_page->m_menu.GetLabel(Entry(0, 2))), "&Quit");
    EXPECT_TRUE(m_page->IsModified());
    m_page->OnOK();
    const std::vector<MenuConfigItem> items = ReadFile();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].children.size(), 3u);
    EXPECT_EQ(items[0].children[2].text, "&Quit");
    EXPECT_EQ(items[0].children[2].command, 57665u);
    EXPECT_EQ(items[0].children[1].text, std::string(ResLoadString(kIdsMenuSeparator)));
    EXPECT_EQ(items[1].children[0].text, "&Undo");
}

TEST_F(MenuPageTest, ALabelEditedToBlanksIsRefusedAndTheEditReopens)
{
    OpenSheet();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Rename(Entry(1, 0), "   ");
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, std::string(ResLoadString(WMenuPage::IDS_EMPTY_LABEL)));
    EXPECT_EQ(std::string(m_page->m_menu.GetLabel(Entry(1, 0))), "&Undo");
    HWND edit = m_page->m_menu.GetEditControl();
    ASSERT_NE(edit, nullptr) << "the edit is open again";
    char text[64] = "";
    ::GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, ResLoadString(WMenuPage::IDS_NEW_MENU));
    EXPECT_FALSE(m_page->IsModified());
}

TEST_F(MenuPageTest, RemoveLeavesAPlaceholderAndAsksBeforeAMenuGoes)
{
    OpenSheet();
    const std::string placeholder(ResLoadString(kIdsMenuPlaceholder));
    Select(Entry(1, 0));
    m_page->OnRemove();
    EXPECT_EQ(Labels().back(), "  " + placeholder);

    Select(Entry(0, -1));
    platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
    const std::vector<std::string> before = Labels();
    m_page->OnRemove();
    EXPECT_EQ(Labels(), before) << "Cancel keeps the menu";
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_page->OnRemove();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&Edit", "  " + placeholder}));
    // The only menu left cannot go.
    Select(Entry(0, -1));
    m_page->OnRemove();
    EXPECT_EQ(Labels().front(), "&Edit");
}

TEST_F(MenuPageTest, MovingAnEntryKeepsItsCommand)
{
    OpenSheet();
    Select(Entry(0, 2));
    m_page->OnMoveUp();
    m_page->OnMoveUp();
    ASSERT_NE(m_page->m_menu.RecordOf(Entry(0, 0)), nullptr);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(0, 0))->command, 57665);
    EXPECT_EQ(std::string(m_page->m_menu.GetLabel(Entry(0, 0))), "E&xit");
    m_page->OnMoveDown();
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(0, 1))->command, 57665);
}

TEST_F(MenuPageTest, AnAddedListCommandIsBracketedAndCannotBeRenamedAndReplacesAPlaceholder)
{
    OpenSheet();
    // Empty the Edit menu: a placeholder stands in it.
    Select(Entry(1, 0));
    m_page->OnRemove();
    HTREEITEM recent = nullptr;
    for (HTREEITEM root = m_page->m_commands.GetRootItem(); root != nullptr && recent == nullptr;
         root = m_page->m_commands.GetNextSiblingItem(root)) {
        for (HTREEITEM item = m_page->m_commands.GetChildItem(root); item != nullptr;
             item = m_page->m_commands.GetNextSiblingItem(item)) {
            if (m_page->m_commands.GetItemData(item) == 57616)
                recent = item;
        }
    }
    ASSERT_NE(recent, nullptr) << "the first recent file is offered";
    m_page->m_commands.SelectItem(recent);
    Select(Entry(1, 0));
    m_page->OnAdd();
    const std::string label = "<<" + std::string(m_page->m_commands.GetLabel(recent)) + ">>";
    EXPECT_EQ(Labels().back(), "  " + label);
    EXPECT_EQ(Labels().size(), 6u) << "the placeholder went";
    int image = -1;
    int selected = -1;
    m_page->m_menu.GetItemImage(Entry(1, 0), image, selected);
    EXPECT_EQ(image, TREEIMG_LIST_COMMAND);
    m_page->m_menu.SetFocus();
    EXPECT_EQ(m_page->m_menu.EditLabel(Entry(1, 0)), nullptr) << "a run-time list is not renamed";
    // The file keeps the default label, which the program fills in.
    m_page->OnOK();
    const std::vector<MenuConfigItem> items = ReadFile();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[1].children.size(), 1u);
    EXPECT_EQ(items[1].children[0].command, 57616u);
    EXPECT_EQ(items[1].children[0].text, "Recent File");
}

TEST_F(MenuPageTest, ResetThenOkWritesTheDefaultMenu)
{
    OpenSheet();
    m_page->OnResetMenu();
    CMenu defaults;
    ASSERT_TRUE(defaults.LoadMenu(3));
    HTREEITEM root = m_page->m_menu.GetRootItem();
    int roots = 0;
    for (; root != nullptr; root = m_page->m_menu.GetNextSiblingItem(root))
        ++roots;
    EXPECT_EQ(roots, static_cast<int>(defaults.GetMenuItemCount()));
    m_page->OnOK();
    EXPECT_EQ(ReadFile().size(), static_cast<size_t>(roots));
}

} // namespace
