// Accelerator tables: loading from the test resource library, copying, and translating keys and
// characters into WM_COMMAND, with the menu's say over grayed commands.
#include "menu_test_util.h"

#include "platform/system/modules.h"
#include "platform/window/accel.h"
#include "platform/window/menu.h"
#include "tests/resources/vsttest.h"

#include <vector>

namespace {

class AccelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_library = LoadLibrary("VstTest");
        ASSERT_NE(m_library, nullptr);
        m_table = LoadAccelerators(m_library, MAKEINTRESOURCE(IDA_TEST));
        ASSERT_NE(m_table, nullptr);
    }
    void TearDown() override
    {
        DestroyAcceleratorTable(m_table);
        setModifiers({});
        WindowTest::TearDown();
    }

    static void setModifiers(std::initializer_list<int> down)
    {
        BYTE keys[256] = {};
        for (int vk : down)
            keys[vk] = 0x80;
        SetKeyboardState(keys);
    }

    HMODULE m_library = nullptr;
    HACCEL m_table = nullptr;
};

TEST_F(AccelTest, TheResourceTableLoadsAndCopies)
{
    ASSERT_EQ(CopyAcceleratorTable(m_table, nullptr, 0), 4);
    ACCEL entries[4] = {};
    ASSERT_EQ(CopyAcceleratorTable(m_table, entries, 4), 4);
    EXPECT_EQ(entries[0].fVirt, 0);
    EXPECT_EQ(entries[0].key, 15); // "^O"
    EXPECT_EQ(entries[0].cmd, ID_TEST_OPEN);
    EXPECT_EQ(entries[1].fVirt, FALT);
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FALT);
    EXPECT_EQ(entries[2].key, VK_F4);
    EXPECT_EQ(entries[3].fVirt, FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT);
    EXPECT_EQ(entries[3].key, 'B');
    ACCEL two[2] = {};
    EXPECT_EQ(CopyAcceleratorTable(m_table, two, 2), 2);

    // A table made at run time copies the caller's entries.
    HACCEL own = CreateAcceleratorTable(entries, 2);
    ASSERT_NE(own, nullptr);
    entries[0].cmd = 1;
    ACCEL back[2] = {};
    EXPECT_EQ(CopyAcceleratorTable(own, back, 2), 2);
    EXPECT_EQ(back[0].cmd, ID_TEST_OPEN);
    EXPECT_TRUE(DestroyAcceleratorTable(own));
    EXPECT_FALSE(DestroyAcceleratorTable(own));
    EXPECT_EQ(CopyAcceleratorTable(own, nullptr, 0), 0);
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
    EXPECT_EQ(LoadAccelerators(m_library, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(AccelTest, KeysAndCharactersTranslateToCommands)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    struct Case {
        UINT message;
        WPARAM key;
        std::initializer_list<int> modifiers;
        WORD command; // 0: not an accelerator
    };
    const Case cases[] = {
        {WM_CHAR, 15, {VK_CONTROL}, ID_TEST_OPEN},
        {WM_CHAR, 'o', {}, 0},
        {WM_SYSCHAR, 's', {VK_MENU}, ID_TEST_SAVE},
        {WM_CHAR, 's', {}, 0},                     // ALT entry without Alt
        {WM_SYSCHAR, 'S', {VK_MENU}, 0},           // characters match case-sensitively
        {WM_SYSKEYDOWN, VK_F4, {VK_MENU}, ID_TEST_EXIT},
        {WM_KEYDOWN, VK_F4, {}, 0},
        {WM_KEYDOWN, 'B', {VK_CONTROL, VK_SHIFT}, ID_TEST_BOLD},
        {WM_KEYDOWN, 'B', {VK_CONTROL}, 0},        // Shift missing
        {WM_KEYDOWN, 'B', {VK_CONTROL, VK_SHIFT, VK_MENU}, 0}, // Alt extra
    };
    for (const Case& c : cases) {
        setModifiers(c.modifiers);
        clearLog();
        MSG msg{frame, c.message, c.key, 0, 0, {0, 0}};
        int translated = TranslateAccelerator(frame, m_table, &msg);
        EXPECT_EQ(translated != 0, c.command != 0) << c.message << " " << c.key;
        std::vector<WPARAM> expected;
        if (c.command)
            expected.push_back(MAKEWPARAM(c.command, 1));
        EXPECT_EQ(LoggedCommands(frame), expected) << c.message << " " << c.key;
    }
}

TEST_F(AccelTest, AGrayedMenuItemTakesTheKeyWithoutACommand)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HMENU menu = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    ASSERT_TRUE(SetMenu(frame, menu));
    setModifiers({VK_MENU});
    MSG save{frame, WM_SYSCHAR, 's', 0, 0, {0, 0}};
    clearLog();
    EXPECT_TRUE(TranslateAccelerator(frame, m_table, &save)); // "&Save" is grayed
    EXPECT_EQ(count(frame, WM_INITMENU), 1);
    EXPECT_TRUE(LoggedCommands(frame).empty());
    EnableMenuItem(menu, ID_TEST_SAVE, MF_ENABLED);
    clearLog();
    EXPECT_TRUE(TranslateAccelerator(frame, m_table, &save));
    EXPECT_EQ(LoggedCommands(frame), std::vector<WPARAM>{MAKEWPARAM(ID_TEST_SAVE, 1)});
    SetMenu(frame, nullptr);
    DestroyMenu(menu);
}

} // namespace
