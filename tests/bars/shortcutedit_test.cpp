// The shortcut-key edit: keys typed one by one (sticky modifiers, refused keys with a beep, at
// most four keys), the text shown, and the hint of the page naming a command that already has
// the keys or saying that they begin a longer shortcut.
#include "tests/bars/barframe_fixture.h"

#include "bars/customize/shortcutedit.h"
#include "bars/keyboardmanager.h"
#include "foundation/res.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using bars_test::BarFrameTest;

class ShortcutEditTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        ASSERT_TRUE(m_page.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), Frame(), 100));
        ASSERT_TRUE(m_hint.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 40, 200, 60), &m_page, WShortcutEdit::IDC_HINT));
        ASSERT_TRUE(m_assign.Create("Assign", WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 80), &m_page,
                                    WShortcutEdit::IDC_ASSIGN));
        m_edit.SetManager(&m_manager);
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 20), &m_page, 2022));
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        m_page.DestroyWindow();
        BarFrameTest::TearDown();
    }
    void Type(std::initializer_list<UINT> keys)
    {
        for (UINT key : keys)
            m_edit.SendMessage(WM_KEYDOWN, key, 0);
    }
    static std::string TextOf(CWnd& wnd)
    {
        CString text;
        wnd.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    static std::string Name(UINT vk)
    {
        std::string text;
        AppendKeyName(vk, text);
        return text;
    }
    void AddRecord(LPCSTR command, BOOL ctrl, std::initializer_list<uint16_t> keys)
    {
        KeyRecord record;
        KeyRecordSetText(record.command, command);
        record.ctrl = ctrl ? 1 : 0;
        int i = 0;
        for (uint16_t key : keys)
            record.keys[i++] = key;
        m_manager.GetKeyList().push_back(record);
    }

    WKeyboardManager m_manager{nullptr};
    CWnd m_page;
    CStatic m_hint;
    CStatic m_assign;
    WShortcutEdit m_edit;
};

TEST_F(ShortcutEditTest, KeysAreCheckedAndShownAsTheyCome)
{
    const std::string ctrl = Name(VK_CONTROL) + "+";
    struct Case {
        const char* name;
        std::initializer_list<UINT> keys;
        std::string shown;
        size_t beeps;
    };
    const Case cases[] = {
        {"Ctrl and a letter", {VK_CONTROL, 'A'}, ctrl + "A", 0},
        {"Shift and a letter is refused", {VK_SHIFT, 'A'}, "", 1},
        {"Shift and a digit is refused", {VK_SHIFT, '7'}, "", 1},
        {"a function key alone", {VK_F5}, Name(VK_F5), 0},
        {"a plain key outside the second set", {VK_DELETE}, "", 1},
        {"a sequence", {VK_CONTROL, 'K', 'B'}, ctrl + "K,B", 0},
        {"modifiers stay set", {VK_CONTROL, VK_SHIFT, 'K'}, ctrl + Name(VK_SHIFT) + "+K", 0},
        {"a fifth key", {VK_CONTROL, '1', '2', '3', '4', '5'}, ctrl + "1,2,3,4", 2},
        {"a key above Scroll Lock", {VK_CONTROL, 'K', 0x92}, ctrl + "K", 1},
        {"Backspace alone clears", {VK_CONTROL, 'K', VK_BACK}, "", 0},
    };
    for (const Case& c : cases) {
        m_edit.Clear();
        platform::WinTestClearAnswers();
        Type(c.keys);
        EXPECT_EQ(TextOf(m_edit), c.shown) << c.name;
        EXPECT_EQ(platform::WinTestBeeps().size(), c.beeps) << c.name;
    }
}

TEST_F(ShortcutEditTest, TheShortcutHoldsFlagsAndKeys)
{
    Type({VK_CONTROL, VK_SHIFT, 'K'});
    KeyRecord record;
    m_edit.GetShortcut(record);
    EXPECT_EQ(record.ctrl, 1u);
    EXPECT_EQ(record.shift, 1u);
    EXPECT_EQ(record.alt, 0u);
    EXPECT_EQ(record.keys[0], 'K');
    EXPECT_EQ(record.keys[1], 0);
    EXPECT_FALSE(m_edit.IsFull());
    m_edit.Clear();
    m_edit.GetShortcut(record);
    EXPECT_EQ(record.ctrl, 0u);
    EXPECT_EQ(record.keys[0], 0);
}

TEST_F(ShortcutEditTest, TheHintNamesTheCommandOrALongerShortcut)
{
    AddRecord("Bold", TRUE, {'K', 'B'});
    AddRecord("New", TRUE, {'N'});
    AddRecord("Plain N", FALSE, {'N'});
    struct Case {
        const char* name;
        std::initializer_list<UINT> keys;
        std::string hint;
        BOOL assignEnabled;
    };
    const Case cases[] = {
        {"the beginning of a longer shortcut", {VK_CONTROL, 'K'}, ResLoadString(WShortcutEdit::IDS_BEGINS_LONGER), FALSE},
        {"the same keys", {VK_CONTROL, 'K', 'B'}, "Bold", TRUE},
        {"a shorter shortcut begins the keys", {VK_CONTROL, 'N', 'X'}, "New", TRUE},
        {"other flags do not count", {VK_CONTROL, VK_SHIFT, 'N'}, "", TRUE},
        {"no shortcut", {VK_CONTROL, 'Q'}, "", TRUE},
    };
    for (const Case& c : cases) {
        m_edit.Clear();
        Type(c.keys);
        EXPECT_EQ(TextOf(m_hint), c.hint) << c.name;
        EXPECT_EQ(m_assign.IsWindowEnabled(), c.assignEnabled) << c.name;
    }
    m_edit.Clear();
    EXPECT_EQ(TextOf(m_hint), "") << "clearing the edit empties the hint";
}

TEST_F(ShortcutEditTest, TheEditWantsEveryKeyAndSwallowsCharacters)
{
    EXPECT_NE(m_edit.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
    m_edit.SendMessage(WM_CHAR, 'x', 0);
    EXPECT_EQ(TextOf(m_edit), "");
}

}  // namespace
