// The menu page in the customisation sheet on a main frame with a menu bar: the menu tree as a
// copy of the bar, renaming by label edit and OK writing the menu configuration file, a label
// edited down to blanks, Remove with its placeholder and its question, moving, Reset, and the
// trees' clipboard (context menus, Ctrl+X, C and V), the Delete key and a double click to add.
#include "tests/bars/barframe_fixture.h"

#include "bars/customize/customizesheet.h"
#include "bars/customize/menupage.h"
#include "bars/menuconfig.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

// A tree's context menu: the commands it offered (0 for a separator) and the one to choose with
// the arrow keys and Enter once the menu waits for input (0: Escape).
struct ContextMenuProbe {
    WNDPROC treeProc = nullptr;
    std::vector<UINT> offered;
    UINT choose = 0;
    bool chosen = false;
};

ContextMenuProbe& probe()
{
    static ContextMenuProbe state;
    return state;
}

LRESULT CALLBACK probeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ContextMenuProbe& p = probe();
    if (msg == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        p.offered.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
            p.offered.push_back(::GetMenuItemID(menu, i));
    } else if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && !p.chosen) {
        p.chosen = true;
        int downs = 0;
        for (UINT id : p.offered) {
            if (id != 0)
                ++downs;
            if (id == p.choose)
                break;
        }
        const bool found = p.choose != 0 && std::find(p.offered.begin(), p.offered.end(), p.choose) != p.offered.end();
        for (int i = 0; found && i < downs; ++i) {
            platform::WinInjectKey(VK_DOWN, true);
            platform::WinInjectKey(VK_DOWN, false);
        }
        const int key = found ? VK_RETURN : VK_ESCAPE;
        platform::WinInjectKey(key, true);
        platform::WinInjectKey(key, false);
    }
    return ::CallWindowProc(p.treeProc, hWnd, msg, wParam, lParam);
}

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
    // The labels of the tree, a menu's entries indented by two blanks more than the menu.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        AddLabels(m_page->m_menu.GetRootItem(), "", labels);
        return labels;
    }
    void AddLabels(HTREEITEM first, const std::string& indent, std::vector<std::string>& labels) const
    {
        for (HTREEITEM item = first; item != nullptr; item = m_page->m_menu.GetNextSiblingItem(item)) {
            labels.push_back(indent + std::string(m_page->m_menu.GetLabel(item)));
            AddLabels(m_page->m_menu.GetChildItem(item), indent + "  ", labels);
        }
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
    // A key pressed on the focused tree with the modifiers held, and the messages pumped.
    static void Press(CWnd& tree, UINT key, std::initializer_list<UINT> held = {})
    {
        tree.SetFocus();
        for (UINT modifier : held)
            platform::WinInjectKey(static_cast<int>(modifier), true);
        platform::WinInjectKey(static_cast<int>(key), true);
        platform::WinInjectKey(static_cast<int>(key), false);
        for (UINT modifier : held)
            platform::WinInjectKey(static_cast<int>(modifier), false);
        Pump();
    }
    static int Image(const WCustomizeTreeCtrl& tree, HTREEITEM item)
    {
        int image = -1;
        int selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }
    HTREEITEM Command(UINT id) const
    {
        for (HTREEITEM root = m_page->m_commands.GetRootItem(); root != nullptr;
             root = m_page->m_commands.GetNextSiblingItem(root)) {
            for (HTREEITEM item = m_page->m_commands.GetChildItem(root); item != nullptr;
                 item = m_page->m_commands.GetNextSiblingItem(item)) {
                if (m_page->m_commands.GetItemData(item) == id)
                    return item;
            }
        }
        return nullptr;
    }
    // Opens the tree's context menu over the item (over nothing for null) and chooses the
    // command (0: none); the commands the menu offered.
    static std::vector<UINT> ContextMenu(WCustomizeTreeCtrl& tree, HTREEITEM item, UINT choose)
    {
        CRect rect;
        if (item != nullptr) {
            tree.EnsureVisible(item);
            Pump();
            tree.GetItemRect(item, &rect, TRUE);
        } else {
            tree.GetClientRect(&rect);
            rect.top = rect.bottom - 4;
        }
        CPoint at = rect.CenterPoint();
        tree.ClientToScreen(&at);
        ContextMenuProbe& p = probe();
        p = ContextMenuProbe{};
        p.choose = choose;
        p.treeProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(tree.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(probeProc)));
        tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(at.x, at.y));
        ::SetWindowLongPtr(tree.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(p.treeProc));
        Pump();
        return p.offered;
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

// What the keys of the menu tree do to the fixture's menus (File: New, a separator, Exit;
// Edit: Undo), one fresh sheet per case.
TEST_F(MenuPageTest, ClipboardKeysAndDeleteRearrangeTheTree)
{
    const std::string sep = ResLoadString(kIdsMenuSeparator);
    const std::string none = ResLoadString(kIdsMenuPlaceholder);
    const auto key = [this](UINT vk, std::initializer_list<UINT> held) { Press(m_page->m_menu, vk, held); };
    const auto ctrl = [&key](UINT vk) { key(vk, {VK_CONTROL}); };
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"a cut entry moves into another menu",
         [&] { Select(Entry(0, 2)); ctrl('X'); Select(Entry(1, 0)); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "&Edit", "  &Undo", "  E&xit"}},
        {"a menu cut down to nothing gets its placeholder",
         [&] { Select(Entry(1, 0)); ctrl('X'); Select(Entry(0, 0)); ctrl('V'); },
         {"&File", "  &New", "  &Undo", "  " + sep, "  E&xit", "&Edit", "  " + none}},
        {"a copied entry pastes as often as asked",
         [&] { Select(Entry(0, 0)); ctrl('C'); Select(Entry(1, 0)); ctrl('V'); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "  E&xit", "&Edit", "  &Undo", "  &New", "  &New"}},
        {"a cut menu moves with all its entries",
         [&] { Select(Entry(0, -1)); ctrl('X'); Select(Entry(1, 0)); ctrl('V'); },
         {"&Edit", "  &Undo", "  &File", "    &New", "    " + sep, "    E&xit"}},
        {"a copied menu pastes after itself",
         [&] { Select(Entry(1, -1)); ctrl('C'); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "  E&xit", "&Edit", "  &Undo", "&Edit", "  &Undo"}},
        {"pasting a cut entry onto itself cancels the cut",
         [&] { Select(Entry(0, 2)); ctrl('X'); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "  E&xit", "&Edit", "  &Undo"}},
        {"a cut menu takes no paste inside itself",
         [&] { Select(Entry(0, -1)); ctrl('X'); Select(Entry(0, 0)); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "  E&xit", "&Edit", "  &Undo"}},
        {"a second cut waits until the first is pasted",
         [&] { Select(Entry(0, 2)); ctrl('X'); Select(Entry(0, 0)); ctrl('X'); Select(Entry(1, 0)); ctrl('V'); },
         {"&File", "  &New", "  " + sep, "&Edit", "  &Undo", "  E&xit"}},
        {"Delete removes the selected entry",
         [&] { Select(Entry(0, 0)); key(VK_DELETE, {}); },
         {"&File", "  " + sep, "  E&xit", "&Edit", "  &Undo"}},
        {"Delete leaves the placeholder alone",
         [&] { Select(Entry(1, 0)); key(VK_DELETE, {}); Select(Entry(1, 0)); key(VK_DELETE, {}); },
         {"&File", "  &New", "  " + sep, "  E&xit", "&Edit", "  " + none}},
    };
    for (const Case& c : cases) {
        CloseSheet();
        OpenSheet();
        c.steps();
        EXPECT_EQ(Labels(), c.labels) << c.name;
    }
}

TEST_F(MenuPageTest, ACutEntryIsGreyedUntilAnotherEntryGoesToTheClipboard)
{
    OpenSheet();
    Select(Entry(0, 2));
    Press(m_page->m_menu, 'X', {VK_CONTROL});
    EXPECT_EQ(Image(m_page->m_menu, Entry(0, 2)), TREEIMG_COMMAND_CUT);
    EXPECT_TRUE(m_page->IsCutPending());
    EXPECT_FALSE(m_page->IsModified()) << "cutting alone changes nothing yet";
    Select(Entry(1, -1));
    Press(m_page->m_menu, 'C', {VK_CONTROL});
    EXPECT_EQ(Image(m_page->m_menu, Entry(0, 2)), TREEIMG_COMMAND) << "the cut entry looks as before";
    EXPECT_EQ(std::string(m_page->m_menu.GetLabel(Entry(0, 2))), "E&xit") << "and stays in place";
    EXPECT_FALSE(m_page->IsCutPending());
    EXPECT_EQ(m_page->GetClipboardItem(), Entry(1, -1));

    Select(Entry(0, -1));
    Press(m_page->m_menu, 'X', {VK_CONTROL});
    EXPECT_EQ(Image(m_page->m_menu, Entry(0, -1)), TREEIMG_MENU_CUT);
}

TEST_F(MenuPageTest, PastedEntriesCarryTheirCommandsIntoTheFile)
{
    OpenSheet();
    // A copy of the Edit menu, then the original removed: the copy's entry keeps its command.
    Select(Entry(1, -1));
    Press(m_page->m_menu, 'C', {VK_CONTROL});
    Press(m_page->m_menu, 'V', {VK_CONTROL});
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Select(Entry(1, -1));
    m_page->OnRemove();
    EXPECT_EQ(m_page->GetClipboardItem(), nullptr) << "the clipboard's menu went";
    ASSERT_NE(m_page->m_menu.RecordOf(Entry(1, 0)), nullptr);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(1, 0))->command, 57643);
    // A command copied from the command tree.
    HTREEITEM exitCommand = Command(57665);
    ASSERT_NE(exitCommand, nullptr);
    m_page->m_commands.SelectItem(exitCommand);
    Press(m_page->m_commands, 'C', {VK_CONTROL});
    Select(Entry(1, 0));
    Press(m_page->m_menu, 'V', {VK_CONTROL});
    EXPECT_TRUE(m_page->IsModified());
    m_page->OnOK();
    const std::vector<MenuConfigItem> items = ReadFile();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[1].children.size(), 2u);
    EXPECT_EQ(items[1].children[0].command, 57643u);
    EXPECT_EQ(items[1].children[1].command, 57665u);
    EXPECT_EQ(items[1].children[1].text, std::string(m_page->m_commands.GetLabel(exitCommand)));
}

TEST_F(MenuPageTest, TheClipboardForgetsACutEntryThatIsRemovedOrMoved)
{
    OpenSheet();
    Select(Entry(1, 0));
    Press(m_page->m_menu, 'X', {VK_CONTROL});
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Select(Entry(1, -1));
    m_page->OnRemove();
    EXPECT_EQ(m_page->GetClipboardItem(), nullptr);
    EXPECT_FALSE(m_page->IsCutPending());
    const std::vector<std::string> before = Labels();
    Select(Entry(0, 0));
    Press(m_page->m_menu, 'V', {VK_CONTROL});
    EXPECT_EQ(Labels(), before) << "nothing is pasted from an entry that is gone";

    Select(Entry(0, 2));
    Press(m_page->m_menu, 'X', {VK_CONTROL});
    m_page->OnMoveUp();
    EXPECT_EQ(m_page->GetClipboardItem(), nullptr);
    EXPECT_EQ(Image(m_page->m_menu, Entry(0, 1)), TREEIMG_COMMAND) << "the moved entry is not greyed";
}

TEST_F(MenuPageTest, ContextMenusOfferWhatTheEntryAllows)
{
    OpenSheet();
    const std::vector<UINT> all{WCustomizeTreeCtrl::ID_CUT, WCustomizeTreeCtrl::ID_COPY, 0,
                                WCustomizeTreeCtrl::ID_WHATS_THIS};
    const std::vector<UINT> help{WCustomizeTreeCtrl::ID_WHATS_THIS};
    EXPECT_EQ(ContextMenu(m_page->m_menu, Entry(0, 0), 0), all) << "an entry, empty clipboard";
    EXPECT_EQ(ContextMenu(m_page->m_menu, nullptr, 0), help) << "no entry";
    EXPECT_EQ(ContextMenu(m_page->m_commands, m_page->m_commands.GetRootItem(), 0), help) << "a menu of commands";
    EXPECT_EQ(ContextMenu(m_page->m_commands, Command(57665), 0),
              (std::vector<UINT>{WCustomizeTreeCtrl::ID_COPY, 0, WCustomizeTreeCtrl::ID_WHATS_THIS}))
        << "a command";
    Select(Entry(1, 0));
    m_page->OnRemove();
    EXPECT_EQ(ContextMenu(m_page->m_menu, Entry(1, 0), 0), help) << "the placeholder, empty clipboard";
    Select(Entry(0, -1));
    Press(m_page->m_menu, 'X', {VK_CONTROL});
    EXPECT_EQ(ContextMenu(m_page->m_menu, Entry(1, 0), 0),
              (std::vector<UINT>{WCustomizeTreeCtrl::ID_PASTE, 0, WCustomizeTreeCtrl::ID_WHATS_THIS}))
        << "the placeholder with a cut menu";
    EXPECT_EQ(ContextMenu(m_page->m_menu, Entry(0, 0), 0), all) << "inside the cut menu";
    EXPECT_EQ(ContextMenu(m_page->m_menu, Entry(0, -1), 0),
              (std::vector<UINT>{WCustomizeTreeCtrl::ID_CUT, WCustomizeTreeCtrl::ID_COPY, WCustomizeTreeCtrl::ID_PASTE, 0,
                                 WCustomizeTreeCtrl::ID_WHATS_THIS}))
        << "the cut menu itself";
}

TEST_F(MenuPageTest, ContextMenuCommandsActOnTheEntryUnderTheMouse)
{
    OpenSheet();
    Select(Entry(0, 0));
    ContextMenu(m_page->m_menu, Entry(0, 2), WCustomizeTreeCtrl::ID_CUT);
    EXPECT_EQ(m_page->GetClipboardItem(), Entry(0, 2));
    EXPECT_EQ(Image(m_page->m_menu, Entry(0, 0)), TREEIMG_COMMAND);
    ContextMenu(m_page->m_menu, Entry(1, 0), WCustomizeTreeCtrl::ID_PASTE);
    const std::string sep = ResLoadString(kIdsMenuSeparator);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&File", "  &New", "  " + sep, "&Edit", "  &Undo", "  E&xit"}));
    EXPECT_EQ(m_page->m_menu.GetSelectedItem(), Entry(1, 1));

    ContextMenu(m_page->m_commands, Command(57665), WCustomizeTreeCtrl::ID_COPY);
    ContextMenu(m_page->m_menu, Entry(0, 0), WCustomizeTreeCtrl::ID_PASTE);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(0, 1))->command, 57665);
}

TEST_F(MenuPageTest, ADoubleClickOnACommandAddsItAfterTheSelectedEntry)
{
    OpenSheet();
    Select(Entry(1, 0));
    HTREEITEM command = Command(57665);
    ASSERT_NE(command, nullptr);
    m_page->m_commands.SelectItem(command);
    CRect rect;
    m_page->m_commands.GetItemRect(command, &rect, TRUE);
    const CPoint at = rect.CenterPoint();
    m_page->m_commands.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump();
    ASSERT_NE(m_page->m_menu.RecordOf(Entry(1, 1)), nullptr);
    EXPECT_EQ(m_page->m_menu.RecordOf(Entry(1, 1))->command, 57665);
    EXPECT_TRUE(m_page->IsModified());
    // A double click on a menu of commands adds nothing.
    m_page->m_commands.SelectItem(m_page->m_commands.GetRootItem());
    m_page->m_commands.GetItemRect(m_page->m_commands.GetRootItem(), &rect, TRUE);
    const size_t count = Labels().size();
    m_page->m_commands.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    Pump();
    EXPECT_EQ(Labels().size(), count);
}

} // namespace
