// The system menu on the headless backend: a window's own copy of the standard menu, its items
// enabled by the window's state and class, opened with Alt+Space and with the caption's box,
// and its items (the program's own ones too) arriving as WM_SYSCOMMAND.
#include "menu_test_util.h"

#include "platform/window/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string itemText(HMENU menu, int position)
{
    char buffer[64];
    GetMenuString(menu, static_cast<UINT>(position), buffer, sizeof(buffer), MF_BYPOSITION);
    return buffer;
}

bool grayed(HMENU menu, UINT id)
{
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

class SysMenuTest : public MenuLoopTest {
protected:
    // The WM_SYSCOMMAND commands logged for `hwnd` other than those that open menus.
    std::vector<WPARAM> sysCommands(HWND hwnd) const
    {
        std::vector<WPARAM> out;
        for (const LoggedMessage& m : log())
            if (m.hwnd == hwnd && m.msg == WM_SYSCOMMAND && (m.wParam & 0xFFF0) != SC_KEYMENU &&
                (m.wParam & 0xFFF0) != SC_MOUSEMENU)
                out.push_back(m.wParam);
        return out;
    }
};

TEST_F(SysMenuTest, EachWindowGetsItsOwnCopyOfTheStandardMenuUntilItReverts)
{
    HWND a = create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HWND b = create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HMENU menu = GetSystemMenu(a, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(a, FALSE), menu);
    EXPECT_NE(GetSystemMenu(b, FALSE), menu);
    const UINT ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    const char* texts[] = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "", "&Close\tAlt+F4"};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GetMenuItemID(menu, i), ids[i]) << i;
        EXPECT_EQ(itemText(menu, i), texts[i]) << i;
    }
    EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));

    // Reverting drops the edited copy; the next call makes a fresh standard one.
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 53460, "Help"));
    EXPECT_EQ(GetSystemMenu(a, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    HMENU fresh = GetSystemMenu(a, FALSE);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
    EXPECT_EQ(GetMenuState(fresh, 53460, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The copy goes with its window.
    DestroyWindow(a);
    EXPECT_FALSE(IsMenu(fresh));
    EXPECT_EQ(GetSystemMenu(a, FALSE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(SysMenuTest, AltSpaceOpensTheSystemMenuAndCloseSendsScClose)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    SetActiveWindow(frame);
    platform::WinPumpMessages();
    HMENU menu = GetSystemMenu(frame, FALSE);
    onIdle(frame, [&](int step) {
        if (step == 0) {
            HWND shown = FindWindow("#32768", nullptr);
            EXPECT_TRUE(shown && IsWindowVisible(shown));
            key('C');
        }
    });
    clearLog();
    platform::WinInjectKey(VK_MENU, true);
    key(VK_SPACE);
    platform::WinInjectKey(VK_MENU, false);
    platform::WinPumpMessages();
    const LoggedMessage* popup = last(frame, WM_INITMENUPOPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(HIWORD(popup->lParam), TRUE); // it is the system menu
    EXPECT_EQ(sysCommands(frame), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(frame)); // the default closing destroyed it
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
}

TEST_F(SysMenuTest, ItemsAreEnabledByTheWindowsStateAndStyle)
{
    struct Row {
        const char* name;
        DWORD style;
        int show;
        std::vector<UINT> grayedIds;
    };
    const Row rows[] = {
        {"normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, {SC_RESTORE}},
        {"maximised", WS_OVERLAPPEDWINDOW, SW_MAXIMIZE, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        {"minimised", WS_OVERLAPPEDWINDOW, SW_MINIMIZE, {SC_SIZE, SC_MINIMIZE}},
        {"no boxes, fixed frame", WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL,
         {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}},
    };
    const UINT all[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HWND frame = create(row.style | WS_VISIBLE, 10, 10, 400, 300);
        ShowWindow(frame, row.show);
        HMENU menu = GetSystemMenu(frame, FALSE);
        // The program's own settings are made over before it is told.
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
        std::vector<UINT> seen;
        handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
            if (hwnd == frame && msg == WM_INITMENUPOPUP) {
                for (UINT id : all)
                    if (grayed(reinterpret_cast<HMENU>(wParam), id))
                        seen.push_back(id);
            } else if (hwnd == frame && msg == WM_ENTERIDLE) {
                EndMenu();
            }
            return false;
        };
        clearLog();
        SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        platform::WinPumpMessages();
        EXPECT_EQ(seen, row.grayedIds);
        EXPECT_TRUE(sysCommands(frame).empty()); // nothing was chosen
        handler() = nullptr;
        DestroyWindow(frame);
    }
}

TEST_F(SysMenuTest, TheCaptionBoxOpensTheMenuAndTheProgramsItemsArriveAsSysCommands)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    platform::WinPumpMessages();
    HMENU menu = GetSystemMenu(frame, FALSE);
    ASSERT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 53460, "Help &Topic"));
    POINT box{-1, -1};
    for (int y = 0; y < 40 && box.x < 0; ++y)
        for (int x = 0; x < 40 && box.x < 0; ++x)
            if (SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTSYSMENU)
                box = POINT{x + 2, y + 2};
    ASSERT_GE(box.x, 0);
    onIdle(frame, [&](int step) {
        if (step != 0)
            return;
        RECT item;
        ASSERT_TRUE(GetMenuItemRect(frame, menu, 8, &item));
        EXPECT_GT(item.top, box.y); // the menu hangs below the box
        click(item);
    });
    clearLog();
    click(RECT{box.x, box.y, box.x + 1, box.y + 1});
    platform::WinPumpMessages();
    EXPECT_EQ(sysCommands(frame), std::vector<WPARAM>{53460});
    EXPECT_TRUE(LoggedCommands(frame).empty());
    EXPECT_TRUE(IsWindow(frame));

    // A double click on the box closes the window.
    handler() = nullptr;
    clearLog();
    SendMessage(frame, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(sysCommands(frame), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(SysMenuTest, AClassWithNoCloseGraysCloseAndCannotBeClosedFromTheMenu)
{
    // The logging class with CS_NOCLOSE.
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "LogWindow", &wc));
    wc.style = CS_NOCLOSE;
    wc.lpszClassName = "NoCloseWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND frame = CreateWindow("NoCloseWindow", "No close", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HMENU menu = GetSystemMenu(frame, FALSE);
    onIdle(frame, [&](int step) {
        if (step == 0) {
            EXPECT_TRUE(grayed(menu, SC_CLOSE));
            EXPECT_FALSE(grayed(menu, SC_MOVE));
            key('C'); // the grayed item is not chosen
        } else {
            key(VK_ESCAPE);
        }
    });
    clearLog();
    SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    platform::WinPumpMessages();
    EXPECT_GE(m_idleSteps, 2);
    EXPECT_TRUE(sysCommands(frame).empty());
    handler() = nullptr;
    SendMessage(frame, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
    EXPECT_TRUE(IsWindow(frame));
    DestroyWindow(frame);
    EXPECT_TRUE(UnregisterClass("NoCloseWindow", wc.hInstance));
}

} // namespace
