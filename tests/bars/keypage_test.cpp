// The keyboard page in the customisation sheet on a main frame: the sheet opens on it, a
// shortcut typed into the edit is assigned to the selected command and saved by OK, conflicts
// with equal, longer and shorter shortcuts with and without the reassign box, Remove, Cancel
// and Reset.
#include "tests/bars/barframe_fixture.h"

#include "bars/aclfile.h"
#include "bars/customize/customizesheet.h"
#include "bars/customize/keypage.h"
#include "bars/customize/toolpage.h"
#include "bars/keyboardmanager.h"
#include "foundation/res.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

constexpr const char* kOwnFile = "D:\\mine.acl";

class KeyPageTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        m_keyboard = std::make_unique<WKeyboardManager>(nullptr);
        ASSERT_EQ(m_keyboard->Initialise(&m_accel, 475, 0, 0), 1);
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        CloseSheet();
        m_keyboard.reset();
        platform::WinTestClearAnswers();
        BarFrameTest::TearDown();
    }
    // The sheet without its modal loop, with the keyboard page first and the tool-bar page.
    void OpenSheet()
    {
        m_page = std::make_unique<WKeyPage>(MenuConfigMenus{}, m_keyboard.get(), nullptr);
        m_toolPage = std::make_unique<WToolPage>(nullptr);
        m_sheet = std::make_unique<WCustomizeSheet>("Customize", Frame(), 0);
        m_sheet->AddPage(m_page.get());
        m_sheet->AddPage(m_toolPage.get());
        ASSERT_TRUE(m_sheet->Create(Frame()));
        Pump();
    }
    void CloseSheet()
    {
        if (m_sheet != nullptr && m_sheet->m_hWnd != nullptr)
            m_sheet->DestroyWindow();
        m_sheet.reset();
        m_toolPage.reset();
        m_page.reset();
    }
    // The n-th command of the tree (menus and their commands in order).
    HTREEITEM Command(int n) const
    {
        for (HTREEITEM root = m_page->m_tree.GetRootItem(); root != nullptr;
             root = m_page->m_tree.GetNextSiblingItem(root)) {
            for (HTREEITEM item = m_page->m_tree.GetChildItem(root); item != nullptr;
                 item = m_page->m_tree.GetNextSiblingItem(item)) {
                if (n-- == 0)
                    return item;
            }
        }
        return nullptr;
    }
    // A record of the tree item's command with the keys (Ctrl set).
    KeyRecord RecordOf(HTREEITEM item, std::initializer_list<uint16_t> keys) const
    {
        KeyRecord record;
        KeyRecordSetText(record.category, m_page->m_tree.GetLabel(m_page->m_tree.GetParentItem(item)));
        KeyRecordSetText(record.command, m_page->m_tree.GetLabel(item));
        record.commandId = static_cast<uint16_t>(m_page->m_tree.GetItemData(item));
        record.ctrl = 1;
        int i = 0;
        for (uint16_t key : keys)
            record.keys[i++] = key;
        return record;
    }
    void Select(HTREEITEM item)
    {
        ASSERT_NE(item, nullptr);
        m_page->m_tree.SelectItem(item);
        Pump();
    }
    void Type(std::initializer_list<UINT> keys)
    {
        for (UINT key : keys)
            m_page->m_edit.OnKeyDown(key);
    }
    void Click(UINT id)
    {
        CWnd* button = m_page->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        m_page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
        Pump();
    }
    std::vector<std::string> ListLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < m_page->m_list.GetCount(); ++i) {
            CString line;
            m_page->m_list.GetText(i, line);
            lines.emplace_back(static_cast<LPCSTR>(line));
        }
        return lines;
    }
    // The shortcuts of the command in the key list, as the page lists them.
    std::vector<std::string> ShortcutsOf(UINT id, const char* command) const
    {
        std::vector<std::string> texts;
        const KeyList& list = m_keyboard->GetKeyList();
        for (size_t i = 1; i < list.size(); ++i) {
            if (list[i].commandId == id && std::strcmp(list[i].command, command) == 0 && list[i].keys[0] != 0) {
                std::string text;
                m_keyboard->FormatKeyText(list[i], text);
                texts.push_back(text);
            }
        }
        return texts;
    }
    std::string HintText() const
    {
        CString text;
        m_page->GetDlgItemText(WKeyPage::IDC_HINT, text);
        return static_cast<LPCSTR>(text);
    }
    static std::string LastBoxText()
    {
        const auto& boxes = platform::WinTestMessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }

    HACCEL m_accel = nullptr;
    std::unique_ptr<WKeyboardManager> m_keyboard;
    std::unique_ptr<WKeyPage> m_page;
    std::unique_ptr<WToolPage> m_toolPage;
    std::unique_ptr<WCustomizeSheet> m_sheet;
};

TEST_F(KeyPageTest, TheSheetOpensOnTheKeyboardPageWithItsEditAndButtonsOff)
{
    OpenSheet();
    EXPECT_EQ(m_sheet->GetActivePage(), m_page.get());
    EXPECT_EQ(m_sheet->GetPage(1), m_toolPage.get());
    for (UINT id : {WKeyPage::IDC_ASSIGN, WKeyPage::IDC_REMOVE, WKeyPage::IDC_EDIT, WKeyPage::IDC_ASSIGNED_LABEL})
        EXPECT_FALSE(m_page->GetDlgItem(id)->IsWindowEnabled()) << id;
    CString title;
    m_page->GetDlgItemText(WKeyPage::IDC_FILE_TITLE, title);
    EXPECT_EQ(std::string(title), m_keyboard->GetOpenFileTitle());
    ASSERT_NE(Command(0), nullptr) << "the tree holds the keyboard's commands";
}

TEST_F(KeyPageTest, AnAssignedShortcutIsListedAndOkSavesItToTheActiveFile)
{
    ASSERT_TRUE(m_keyboard->SaveToFile(kOwnFile));
    OpenSheet();
    HTREEITEM item = Command(0);
    Select(item);
    EXPECT_TRUE(m_page->GetDlgItem(WKeyPage::IDC_EDIT)->IsWindowEnabled());
    const UINT id = static_cast<UINT>(m_page->m_tree.GetItemData(item));
    const std::string name(m_page->m_tree.GetLabel(item));
    const size_t before = ShortcutsOf(id, name.c_str()).size();

    Type({VK_CONTROL, VK_SHIFT, 'K'});
    Click(WKeyPage::IDC_ASSIGN);
    const std::vector<std::string> lines = ListLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Ctrl+Shift+K");
    EXPECT_EQ(ShortcutsOf(id, name.c_str()).size(), before + 1);

    m_page->OnOK();
    // A second manager reads the active file from the profile and finds the shortcut there.
    WKeyboardManager second(nullptr);
    HACCEL table = nullptr;
    ASSERT_EQ(second.Initialise(&table, 475, 0, 0), 1);
    EXPECT_EQ(second.GetActiveFile(), kOwnFile);
    bool found = false;
    for (const ACCEL& entry : second.GetAccelEntries())
        found = found || (entry.cmd == id && entry.key == 'K' && (entry.fVirt & (FCONTROL | FSHIFT)) == (FCONTROL | FSHIFT));
    EXPECT_TRUE(found) << "the rebuilt accelerator table runs the command";
    // The default file is left as it was.
    second.RevertToDefault();
    for (const KeyRecord& record : second.GetKeyList())
        EXPECT_FALSE(record.shift != 0 && record.ctrl != 0 && record.keys[0] == 'K');
}

// Command 0 holds Ctrl+Q, command 1 Ctrl+J,B; the selected command is command 2.
TEST_F(KeyPageTest, ConflictsWithAndWithoutTheReassignBox)
{
    const struct Case {
        const char* name;
        std::vector<UINT> keys;
        bool take;
        UINT message;          // 0: no message box
        bool yesNo;            // the longer shortcuts are listed for a Yes or No
        bool assigned;         // the selected command got the keys
        int lostBy;            // the command that lost its shortcut, or -1
    } cases[] = {
        {"equal, box off", {VK_CONTROL, 'Q'}, false, 0, false, false, -1},
        {"equal, box on", {VK_CONTROL, 'Q'}, true, 0, false, true, 0},
        {"longer, box off", {VK_CONTROL, 'J'}, false, WKeyPage::IDS_BEGINS_LONGER, false, false, -1},
        {"longer, box on", {VK_CONTROL, 'J'}, true, 0, true, false, -1},
        {"shorter, box off", {VK_CONTROL, 'Q', 'B'}, false, WKeyPage::IDS_BEGINS_SHORTER, false, false, -1},
        {"shorter, box on", {VK_CONTROL, 'Q', 'B'}, true, 0, false, true, 0},
        {"modifier alone", {VK_CONTROL}, false, WKeyPage::IDS_MODIFIER_ONLY, false, false, -1},
    };
    ASSERT_TRUE(m_keyboard->SaveToFile(kOwnFile));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet();
        HTREEITEM holders[] = {Command(0), Command(1), Command(2)};
        ASSERT_NE(holders[2], nullptr);
        KeyList& list = m_keyboard->GetKeyList();
        list.resize(1);
        list.push_back(RecordOf(holders[0], {'Q'}));
        list.push_back(RecordOf(holders[1], {'J', 'B'}));
        const std::string selectedName(m_page->m_tree.GetLabel(holders[2]));
        const UINT selectedId = static_cast<UINT>(m_page->m_tree.GetItemData(holders[2]));
        Select(holders[2]);
        m_page->m_takeKeys.SetCheck(c.take ? BST_CHECKED : BST_UNCHECKED);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDYES);
        for (UINT key : c.keys)
            m_page->m_edit.OnKeyDown(key);
        Click(WKeyPage::IDC_ASSIGN);

        const auto& boxes = platform::WinTestMessageBoxes();
        if (c.message != 0) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, std::string(ResLoadString(c.message)));
        } else if (c.yesNo) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(std::string(m_page->m_tree.GetLabel(holders[1]))), std::string::npos);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(!ShortcutsOf(selectedId, selectedName.c_str()).empty(), c.assigned);
        const std::string holderName(m_page->m_tree.GetLabel(holders[0]));
        const UINT holderId = static_cast<UINT>(m_page->m_tree.GetItemData(holders[0]));
        if (c.lostBy == 0) {
            EXPECT_TRUE(ShortcutsOf(holderId, holderName.c_str()).empty());
            EXPECT_EQ(m_page->m_tree.GetSelectedItem(), holders[0]) << "the command that lost the keys is selected";
        } else {
            EXPECT_EQ(ShortcutsOf(holderId, holderName.c_str()).size(), 1u);
        }
        if (std::string(c.name) == "equal, box off") {
            EXPECT_EQ(HintText(), holderName);
        }
        EXPECT_EQ(m_keyboard->GetKeyList().size(), 3u + (c.assigned && c.lostBy < 0 ? 1u : 0u));
        CloseSheet();
    }
}

TEST_F(KeyPageTest, RemoveTakesTheSelectedLineAndCancelBringsTheFileBack)
{
    OpenSheet();
    HTREEITEM item = Command(0);
    KeyList& list = m_keyboard->GetKeyList();
    list.resize(1);
    list.push_back(RecordOf(item, {'Q'}));
    list.push_back(RecordOf(item, {'W'}));
    ASSERT_TRUE(m_keyboard->SaveToFile(kOwnFile));
    Select(item);
    ASSERT_EQ(ListLines(), (std::vector<std::string>{"Ctrl+Q", "Ctrl+W"}));
    m_page->m_list.SetCurSel(1);
    Click(WKeyPage::IDC_REMOVE);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ctrl+Q"}));
    ASSERT_EQ(m_keyboard->GetKeyList().size(), 2u);
    EXPECT_EQ(m_keyboard->GetKeyList()[1].keys[0], 'Q');

    m_page->OnCancel();
    EXPECT_EQ(m_keyboard->GetKeyList().size(), 3u) << "Cancel reloads the active file";
}

TEST_F(KeyPageTest, ResetGoesBackToTheDefaultFileWhichOkLeavesAlone)
{
    const KeyList defaults = m_keyboard->GetKeyList();
    ASSERT_TRUE(m_keyboard->SaveToFile(kOwnFile));
    OpenSheet();
    Select(Command(0));
    Type({VK_CONTROL, VK_SHIFT, 'K'});
    Click(WKeyPage::IDC_ASSIGN);
    m_page->OnOK();

    m_page->OnResetKeys();
    EXPECT_EQ(m_keyboard->GetActiveFile(), m_keyboard->GetDefaultFile());
    EXPECT_EQ(AclEncode(m_keyboard->GetKeyList()), AclEncode(defaults));
    for (const std::string& line : ListLines())
        EXPECT_NE(line, "Ctrl+Shift+K");
}

} // namespace
