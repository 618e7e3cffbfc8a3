// Menus on the headless backend: loading MENU and MENUEX templates, editing items and their
// states, popup menus tracked with injected mouse and keys, and a frame's menu bar opened with
// Alt and a mnemonic or the mouse.
#include "menu_test_util.h"

#include "platform/system/modules.h"
#include "platform/system/resource.h"
#include "platform/window/controls.h"
#include "platform/window/menu.h"
#include "tests/resources/vsttest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string itemText(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof(buffer), flags);
    return buffer;
}

class MenuTest : public MenuLoopTest {
protected:
    void SetUp() override
    {
        MenuLoopTest::SetUp();
        m_library = LoadLibrary("VstTest");
        ASSERT_NE(m_library, nullptr);
    }

    HMODULE m_library = nullptr;
};

TEST_F(MenuTest, AClassicTemplateLoadsWithItsTextsStatesAndSubmenus)
{
    HMENU menu = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(itemText(menu, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (4 << 8)));
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_TEST_OPEN));
    EXPECT_EQ(itemText(file, ID_TEST_OPEN, MF_BYCOMMAND), "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(menu, ID_TEST_SAVE, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED)); // found in a submenu
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(menu, ID_TEST_BOLD, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, ID_TEST_ABOUT, MF_BYCOMMAND), static_cast<UINT>(MF_HELP));
    EXPECT_EQ(GetMenuState(menu, 0x7777, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file)); // submenus go with their menu
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(LoadMenu(m_library, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(MenuTest, AnExtendedTemplateLoadsTypesStatesAndIds)
{
    HMENU menu = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENUEX));
    ASSERT_NE(menu, nullptr);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    MENUITEMINFO info{sizeof(info), MIIM_FTYPE | MIIM_STATE | MIIM_ID, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
    ASSERT_TRUE(GetMenuItemInfo(file, 0, TRUE, &info));
    EXPECT_EQ(info.wID, static_cast<UINT>(ID_TEST_OPEN));
    EXPECT_EQ(info.fState, static_cast<UINT>(MFS_DEFAULT));
    ASSERT_TRUE(GetMenuItemInfo(file, 1, TRUE, &info));
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(itemText(file, ID_TEST_EXIT, MF_BYCOMMAND), "E&xit");
    DestroyMenu(menu);

    // The same template from memory.
    HRSRC found = FindResource(m_library, MAKEINTRESOURCE(IDM_TEST_MENUEX), RT_MENU);
    ASSERT_NE(found, nullptr);
    HMENU copy = LoadMenuIndirect(LockResource(LoadResource(m_library, found)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(copy, 0)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(copy, 0), 2), static_cast<UINT>(ID_TEST_EXIT));
    DestroyMenu(copy);
}

TEST_F(MenuTest, AWindowGetsItsClassMenuAndDestroysItsMenuBar)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = m_library;
    wc.lpszMenuName = MAKEINTRESOURCE(IDM_TEST_MENU);
    wc.lpszClassName = "MenuClassWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND frame = CreateWindow("MenuClassWindow", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                              m_library, nullptr);
    ASSERT_NE(frame, nullptr);
    HMENU bar = GetMenu(frame);
    ASSERT_TRUE(IsMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0);
    DestroyWindow(frame);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    UnregisterClass("MenuClassWindow", m_library);
}

TEST_F(MenuTest, ItemsAreAddedChangedAndRemoved)
{
    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 10, "Ten"));
    ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    ASSERT_TRUE(AppendMenu(sub, MF_STRING | MF_MENUBARBREAK, 20, "Twenty"));
    ASSERT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING, 5, "Five"));
    ASSERT_TRUE(InsertMenu(popup, 20, MF_BYCOMMAND | MF_STRING, 19, "Nineteen")); // into the submenu
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(sub, 0), 19u);
    EXPECT_EQ(GetMenuState(sub, 20, MF_BYCOMMAND), static_cast<UINT>(MF_MENUBARBREAK));

    EXPECT_EQ(EnableMenuItem(popup, 10, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(popup, 10, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(popup, 20, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 20, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(popup, 99, MF_GRAYED), static_cast<UINT>(-1));

    // Radio checks: one item of the range checked, with the radio mark.
    AppendMenu(popup, MF_STRING | MF_CHECKED, 31, "A");
    AppendMenu(popup, MF_STRING, 32, "B");
    AppendMenu(popup, MF_STRING, 33, "C");
    ASSERT_TRUE(CheckMenuRadioItem(popup, 31, 33, 32, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(popup, 31, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(popup, 32, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));

    ASSERT_TRUE(ModifyMenu(popup, 10, MF_BYCOMMAND | MF_STRING, 11, "Eleven"));
    EXPECT_EQ(itemText(popup, 11, MF_BYCOMMAND), "Eleven");
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_DATA;
    info.dwTypeData = const_cast<char*>("Renamed");
    info.dwItemData = 77;
    ASSERT_TRUE(SetMenuItemInfo(popup, 11, FALSE, &info));
    char text[4];
    MENUITEMINFO back{};
    back.cbSize = sizeof(back);
    back.fMask = MIIM_STRING | MIIM_DATA;
    back.dwTypeData = text;
    back.cch = sizeof(text);
    ASSERT_TRUE(GetMenuItemInfo(popup, 11, FALSE, &back));
    EXPECT_STREQ(text, "Ren"); // cut to the buffer
    EXPECT_EQ(back.dwItemData, 77u);

    // RemoveMenu hands the submenu back; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(popup, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    ASSERT_TRUE(InsertMenu(popup, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    ASSERT_TRUE(DeleteMenu(popup, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DeleteMenu(popup, 99, MF_BYPOSITION));
    EXPECT_FALSE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Stale"));
    DestroyMenu(popup);
    EXPECT_EQ(GetMenuItemCount(popup), -1);
}

// A context menu is open and the user clicks a title of the window's menu bar: the click
// closes the context menu and opens the bar's menu; it is not spent on closing alone.
TEST_F(MenuTest, AClickOnTheMenuBarThatClosesAPopupMenuOpensTheBarsMenu)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 201, "&New");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(owner, bar);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 101, "&Paste");
    RECT title;
    ASSERT_TRUE(GetMenuItemRect(owner, bar, 0, &title));
    onIdle(owner, [&](int step) {
        if (step == 0)
            click(title);
        else
            EndMenu();
    });
    clearLog();
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    EXPECT_EQ(count(owner, WM_INITMENUPOPUP), 1) << "the context menu";
    platform::WinPumpMessages();
    EXPECT_EQ(count(owner, WM_INITMENUPOPUP), 2) << "then the File menu, from the same click";
    DestroyMenu(popup);
}

TEST_F(MenuTest, APopupMenuReturnsTheClickedCommandAndIgnoresDisabledItems)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 101, "&First");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 102, "&Second");
    AppendMenu(popup, MF_STRING, 103, "&Third");

    // The second item is clicked: nothing happens; then the third.
    onIdle(owner, [&](int step) {
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(owner, popup, step == 0 ? 1 : 2, &r));
        click(r);
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, 50, 60, 0, owner, nullptr), 103);
    EXPECT_EQ(m_idleSteps, 2);
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
    EXPECT_TRUE(LoggedCommands(owner).empty()); // TPM_RETURNCMD sends nothing
    EXPECT_EQ(count(owner, WM_INITMENUPOPUP), 1);

    // The popup sits at the point; a click elsewhere dismisses it and then reaches the window
    // under the pointer, as if no menu had been open.
    onIdle(owner, [&](int) {
        RECT r;
        GetMenuItemRect(owner, popup, 0, &r);
        EXPECT_EQ(r.left, 51); // inside the 1-pixel border
        EXPECT_EQ(r.top, 61);
        click(RECT{300, 250, 302, 252});
    });
    clearLog();
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    platform::WinPumpMessages();
    EXPECT_EQ(count(owner, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(count(owner, WM_LBUTTONUP), 1);

    // Without TPM_RETURNCMD the command is posted to the owner; keys choose too.
    onIdle(owner, [&](int) { key(VK_UP), key(VK_RETURN); });
    clearLog();
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTBUTTON, 50, 60, 0, owner, nullptr));
    platform::WinPumpMessages();
    EXPECT_EQ(LoggedCommands(owner), std::vector<WPARAM>{103});
    // EndMenu closes the menu from outside.
    onIdle(owner, [&](int) { EXPECT_TRUE(EndMenu()); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    EXPECT_FALSE(EndMenu());
    // A mnemonic of a grayed item does not choose it; Escape ends the menu.
    onIdle(owner, [&](int step) { key(step == 0 ? 'S' : VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), 0);
    DestroyMenu(popup);
}

TEST_F(MenuTest, SubmenusOpenBesideTheirItemWithTheMouseAndTheArrows)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "Plain");
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    AppendMenu(sub, MF_STRING, 21, "Deep one");
    AppendMenu(sub, MF_STRING, 22, "Deep two");
    HWND firstSubWindow = nullptr;
    onIdle(owner, [&](int step) {
        RECT more;
        GetMenuItemRect(owner, popup, 1, &more);
        if (step == 0) {
            platform::WinInjectMouseMove(more.left + 5, more.top + 2);
        } else if (step == 1) {
            RECT deep;
            EXPECT_TRUE(GetMenuItemRect(owner, sub, 0, &deep));
            EXPECT_EQ(deep.left, more.right + 2); // beside the item, past both borders
            EXPECT_EQ(deep.top, more.top);
            firstSubWindow = WindowFromPoint(POINT{deep.left, deep.top});
            platform::WinInjectMouseMove(more.left + 8, more.top + 3); // still within "More"
        } else {
            RECT deep;
            GetMenuItemRect(owner, sub, 1, &deep);
            EXPECT_EQ(WindowFromPoint(POINT{deep.left, deep.top}), firstSubWindow);
            click(deep);
        }
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 22);

    // Down, Down, Right opens the submenu at its first item; Left closes it again; Up, Enter.
    onIdle(owner, [&](int step) {
        if (step == 0)
            key(VK_DOWN), key(VK_DOWN), key(VK_RIGHT), key(VK_DOWN);
        else if (step == 1)
            key(VK_LEFT), key(VK_UP), key(VK_RETURN);
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 1);
    onIdle(owner, [&](int) { key(VK_DOWN), key(VK_DOWN), key(VK_RIGHT), key(VK_DOWN), key(VK_RETURN); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 22);
    DestroyMenu(popup);
}

TEST_F(MenuTest, TheOwnerMayChangeTheMenuWhileItIsNotified)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 101, "&First");
    AppendMenu(popup, MF_STRING, 102, "&Second");
    // WM_INITMENUPOPUP grays the first item and adds a third; the added item can be chosen.
    int steps = 0;
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (hwnd != owner)
            return false;
        if (msg == WM_INITMENUPOPUP) {
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), 101, MF_GRAYED);
            AppendMenu(reinterpret_cast<HMENU>(wParam), MF_STRING, 103, "&Late");
        } else if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
            RECT r;
            EXPECT_TRUE(GetMenuItemRect(owner, popup, steps == 0 ? 0 : 2, &r));
            ++steps;
            click(r);
        }
        return false;
    };
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 30, 30, 0, owner, nullptr), 103);
    EXPECT_EQ(steps, 2);

    // Items removed while they are being selected leave the menu working.
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (hwnd == owner && msg == WM_MENUSELECT && HIWORD(wParam) != 0xFFFF)
            while (GetMenuItemCount(popup) > 0)
                DeleteMenu(popup, 0, MF_BYPOSITION);
        if (hwnd == owner && msg == WM_ENTERIDLE && wParam == MSGF_MENU)
            key(GetMenuItemCount(popup) > 0 ? VK_DOWN : VK_ESCAPE), key(VK_RETURN), key(VK_ESCAPE);
        return false;
    };
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 30, 30, 0, owner, nullptr), 0);
    DestroyMenu(popup);
}

TEST_F(MenuTest, TheRightButtonChoosesOnlyWithTpmRightButtonAndAlignmentFlagsPlaceTheMenu)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 7, "Seven");
    AppendMenu(popup, MF_STRING, 8, "Eight");
    onIdle(owner, [&](int step) {
        RECT r;
        GetMenuItemRect(owner, popup, 1, &r);
        if (step == 0)
            click(r, VK_RBUTTON); // ignored without TPM_RIGHTBUTTON
        else
            key(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
    onIdle(owner, [&](int) {
        RECT r;
        GetMenuItemRect(owner, popup, 1, &r);
        click(r, VK_RBUTTON);
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, owner, nullptr), 8);

    // Right and bottom alignment put the menu's far corner at the point.
    onIdle(owner, [&](int) {
        HWND shown = FindWindow("#32768", nullptr);
        RECT w;
        GetWindowRect(shown, &w);
        EXPECT_EQ(w.right, 200);
        EXPECT_EQ(w.bottom, 150);
        key(VK_ESCAPE);
    });
    TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 200, 150, 0, owner, nullptr);
    DestroyMenu(popup);
}

TEST_F(MenuTest, TheMenuKeepsClearOfTheExclusionRectangle)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "One");
    AppendMenu(popup, MF_STRING, 2, "Two");
    struct Case {
        UINT flags;
        bool below; // TPM_VERTICAL moves the menu below the rectangle, otherwise to its right
    };
    for (const Case& c : {Case{TPM_LEFTALIGN, false}, Case{TPM_LEFTALIGN | TPM_VERTICAL, true}}) {
        TPMPARAMS params{sizeof(TPMPARAMS), RECT{90, 90, 160, 130}};
        RECT shown{0, 0, 0, 0};
        onIdle(owner, [&](int) {
            GetWindowRect(FindWindow("#32768", nullptr), &shown);
            key(VK_ESCAPE);
        });
        TrackPopupMenuEx(popup, c.flags | TPM_RETURNCMD, 100, 100, owner, &params);
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &shown, &params.rcExclude)) << c.flags;
        if (c.below)
            EXPECT_EQ(shown.top, 130);
        else
            EXPECT_EQ(shown.left, 160);
    }
    DestroyMenu(popup);
}

TEST_F(MenuTest, CheckMarksAndTheirBitmapsAreDrawnInTheCheckColumn)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING | MF_CHECKED, 1, "Checked");
    AppendMenu(popup, MF_STRING, 2, "With bitmap");
    // A green 8x8 bitmap shows for the unchecked state of the second item.
    HDC screen = GetDC(nullptr);
    HBITMAP green = CreateCompatibleBitmap(screen, 8, 8);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, green);
    RECT all{0, 0, 8, 8};
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(SetMenuItemBitmaps(popup, 2, MF_BYCOMMAND, green, nullptr));
    onIdle(owner, [&](int) {
        RECT first, second;
        GetMenuItemRect(owner, popup, 0, &first);
        GetMenuItemRect(owner, popup, 1, &second);
        int column = GetSystemMetrics(SM_CXMENUCHECK) + 4;
        // Some pixel of the first item's check column shows the mark in the menu text colour.
        int marked = 0;
        for (int y = first.top; y < first.bottom; ++y)
            for (int x = first.left; x < first.left + column; ++x)
                marked += screenPixel(x, y) == GetSysColor(COLOR_MENUTEXT);
        EXPECT_GT(marked, 4);
        int cx = second.left + column / 2, cy = (second.top + second.bottom) / 2;
        EXPECT_EQ(screenPixel(cx, cy), RGB(0, 255, 0));
        key(VK_ESCAPE);
    });
    TrackPopupMenu(popup, TPM_RETURNCMD, 20, 20, 0, owner, nullptr);
    DestroyMenu(popup);
    DeleteObject(green);
}

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_OWNERDRAW, 41, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x1234)));
    AppendMenu(popup, MF_OWNERDRAW | MF_MENUBREAK, 42, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x5678)));
    std::vector<DRAWITEMSTRUCT> drawn;
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (hwnd != owner)
            return false;
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_MENU));
            mis->itemWidth = 20;
            mis->itemHeight = 20;
            *result = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            *result = TRUE;
            return true;
        }
        if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
            RECT a, b;
            GetMenuItemRect(owner, popup, 0, &a);
            GetMenuItemRect(owner, popup, 1, &b);
            EXPECT_EQ(a.bottom - a.top, 20);
            EXPECT_EQ(b.top, a.top); // MF_MENUBREAK: a second column
            EXPECT_EQ(b.left, a.right);
            key(VK_ESCAPE);
        }
        return false;
    };
    TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(drawn[0].itemID, 41u);
    EXPECT_EQ(drawn[0].itemData, 0x1234u);
    EXPECT_EQ(drawn[0].hwndItem, reinterpret_cast<HWND>(popup));
    EXPECT_EQ(drawn[1].itemData, 0x5678u);
    DestroyMenu(popup);
}

TEST_F(MenuTest, TheMenuBarOpensWithAltAndAMnemonic)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    RECT before;
    GetClientRect(frame, &before);
    ASSERT_TRUE(SetMenu(frame, bar));
    EXPECT_EQ(GetMenu(frame), bar);
    RECT after;
    GetClientRect(frame, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    SetActiveWindow(frame);
    platform::WinPumpMessages();

    // Alt+F opens "&File" with its first item selected; X chooses "E&xit"; S on the grayed
    // "&Save" does nothing first.
    HMENU file = GetSubMenu(bar, 0);
    onIdle(frame, [&](int step) {
        if (step == 0) {
            HWND shown = FindWindow("#32768", nullptr);
            EXPECT_TRUE(shown && IsWindowVisible(shown));
            RECT item, barItem;
            GetMenuItemRect(frame, file, 0, &item);
            GetMenuItemRect(frame, bar, 0, &barItem);
            EXPECT_EQ(item.top, barItem.bottom + 1); // the popup hangs below its bar item
            // The open bar item and the selected popup item are highlighted on the screen.
            RECT formatItem;
            GetMenuItemRect(frame, bar, 1, &formatItem);
            EXPECT_EQ(screenPixel(barItem.left + 2, barItem.top + 2), GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(screenPixel(formatItem.left + 2, formatItem.top + 2), GetSysColor(COLOR_MENU));
            EXPECT_EQ(screenPixel(item.left + 2, item.top + 1), GetSysColor(COLOR_HIGHLIGHT));
            RECT exitItem;
            GetMenuItemRect(frame, file, 3, &exitItem);
            EXPECT_EQ(screenPixel(exitItem.left + 2, exitItem.top + 1), GetSysColor(COLOR_MENU));
            key('S');
        } else {
            key('X');
        }
    });
    clearLog();
    platform::WinInjectKey(VK_MENU, true);
    key('F');
    platform::WinInjectKey(VK_MENU, false);
    platform::WinPumpMessages();
    EXPECT_EQ(LoggedCommands(frame), std::vector<WPARAM>{ID_TEST_EXIT});
    EXPECT_EQ(count(frame, WM_INITMENU), 1);
    ASSERT_NE(last(frame, WM_INITMENUPOPUP), nullptr);
    EXPECT_EQ(last(frame, WM_INITMENUPOPUP)->wParam, reinterpret_cast<WPARAM>(file));
    const LoggedMessage* select = last(frame, WM_MENUSELECT);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(HIWORD(select->wParam), 0xFFFF); // the menu closed
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);

    // Alt alone selects the bar; the arrows and Enter open "F&ormat" and choose "&Bold".
    onIdle(frame, [&](int step) {
        if (step == 0)
            key(VK_RIGHT), key(VK_DOWN), key(VK_RETURN);
    });
    clearLog();
    key(VK_MENU);
    platform::WinPumpMessages();
    EXPECT_EQ(LoggedCommands(frame), std::vector<WPARAM>{ID_TEST_BOLD});
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

// Releasing Alt opens the menu bar only when Alt was pressed alone: a key or a click while it was
// held (Alt+Shift, Alt with a click, Alt+letter in a dialog that closed on the letter, whose Alt
// comes up in the main window) ends Alt without the menu, so the keys after it still reach the
// window with the focus.
TEST_F(MenuTest, ReleasingAltOpensTheMenuBarOnlyWhenAltWasPressedAlone)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    ASSERT_TRUE(SetMenu(frame, bar));
    SetActiveWindow(frame);
    platform::WinPumpMessages();
    RECT client;
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const struct {
        const char* name;
        std::function<void()> between; // what happens while Alt is held
        int menus;                      // menu loops entered on the release
    } cases[] = {
        {"Alt alone", [] {}, 1},
        {"Alt and Shift", [] { key(VK_SHIFT); }, 0},
        {"Alt and a click", [&] { click(client); }, 0},
        {"Alt and a key taken before the window sees it",
         [] {
             platform::WinInjectKey('Q', true);
             platform::WinInjectKey('Q', false);
             MSG msg;
             while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
             }
         },
         0},
    };
    for (const auto& c : cases) {
        onIdle(frame, [](int step) {
            if (step == 0)
                key(VK_ESCAPE);
        });
        clearLog();
        platform::WinInjectKey(VK_MENU, true);
        platform::WinPumpMessages();
        c.between();
        platform::WinPumpMessages();
        platform::WinInjectKey(VK_MENU, false);
        platform::WinPumpMessages();
        EXPECT_EQ(count(frame, WM_INITMENU), c.menus) << c.name;
    }
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

// Repainting the menu bar, as the closing menu and DrawMenuBar do, repaints the bar alone: the
// frame (without WS_CLIPCHILDREN) does not erase its client area over a child, which would
// keep the frame's colour where the child was.
TEST_F(MenuTest, RepaintingTheMenuBarLeavesTheClientAreaAndTheChildrenAlone)
{
    constexpr COLORREF kChild = RGB(255, 0, 0);
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    ASSERT_TRUE(SetMenu(frame, bar));
    // Right of the popups of the bar's first items.
    HWND child = create(WS_CHILD | WS_VISIBLE, 250, 150, 100, 100, frame);
    // Each paints what it is asked to repaint: the frame black, the child red.
    handler() = [frame, child](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
        if ((hwnd != child && hwnd != frame) || msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(hwnd == child ? kChild : RGB(0, 0, 0));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        *result = 0;
        return true;
    };
    SetActiveWindow(frame);
    platform::WinPumpMessages();
    POINT inChild{50, 50};
    ClientToScreen(child, &inChild);
    ASSERT_EQ(screenPixel(inChild.x, inChild.y), kChild);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"menu opened and closed", [] {
             platform::WinInjectKey(VK_MENU, true);
             key('F');
             platform::WinInjectKey(VK_MENU, false);
             key(VK_ESCAPE);
             key(VK_ESCAPE);
         }},
        {"DrawMenuBar", [frame] { DrawMenuBar(frame); }},
    };
    for (const Step& step : steps) {
        step.act();
        platform::WinPumpMessages();
        EXPECT_EQ(screenPixel(inChild.x, inChild.y), kChild) << step.name;
    }
    handler() = nullptr;
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuTest, TheMenuBarFollowsTheMouse)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    SetMenu(frame, bar);
    platform::WinPumpMessages();
    HMENU format = GetSubMenu(bar, 1);
    RECT fileItem, formatItem;
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &fileItem));
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 1, &formatItem));
    EXPECT_EQ(formatItem.left, fileItem.right);
    onIdle(frame, [&](int step) {
        if (step == 0) {
            // Moving to the next bar item opens its popup instead.
            platform::WinInjectMouseMove((formatItem.left + formatItem.right) / 2, (formatItem.top + formatItem.bottom) / 2);
        } else {
            RECT bold;
            ASSERT_TRUE(GetMenuItemRect(frame, format, 0, &bold));
            click(bold);
        }
    });
    clearLog();
    click(fileItem);
    platform::WinPumpMessages();
    EXPECT_EQ(LoggedCommands(frame), std::vector<WPARAM>{ID_TEST_BOLD});
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

// Escape in a popup that a click on the bar opened ends the menu: the keys that follow reach the
// window at once instead of a bar item left selected.
TEST_F(MenuTest, EscapeInAPopupOpenedByAClickEndsTheMenu)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = LoadMenu(m_library, MAKEINTRESOURCE(IDM_TEST_MENU));
    SetMenu(frame, bar);
    platform::WinPumpMessages();
    RECT fileItem;
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &fileItem));
    int nIdleAfterEscape = 0;
    onIdle(frame, [&](int step) {
        if (step > 0)
            ++nIdleAfterEscape;
        key(VK_ESCAPE);
    });
    click(fileItem);
    platform::WinPumpMessages();
    EXPECT_EQ(nIdleAfterEscape, 0);
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

// A mnemonic that one item carries chooses it at once; one that several items share selects the
// next of them after the selected item, going round, and chooses nothing until Enter.
TEST_F(MenuTest, AMnemonicSharedBySeveralItemsStepsThroughThemInsteadOfChoosing)
{
    enum : UINT { kToolbars = 201, kGrid = 202, kStatusBar = 203 };
    struct Case {
        const char* name;
        std::vector<int> keys;
        UINT chosen;
    };
    const Case cases[] = {
        {"a unique letter chooses its item", {'G'}, kGrid},
        {"a shared letter only selects the first item with it", {'B', VK_ESCAPE}, 0},
        {"Enter chooses the item the shared letter selected", {'B', VK_RETURN}, kToolbars},
        {"the letter again selects the next item with it", {'B', 'B', VK_RETURN}, kStatusBar},
        {"past the last item with it the letter goes round", {'B', 'B', 'B', VK_RETURN}, kToolbars},
        {"the search starts after the selected item", {VK_DOWN, VK_DOWN, 'B', VK_RETURN}, kStatusBar},
    };
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, kToolbars, "Tool&bars...");
    AppendMenu(popup, MF_STRING, kGrid, "&Grid");
    AppendMenu(popup, MF_STRING, kStatusBar, "Status &Bar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One key each time the loop goes idle; a menu still open after the last is ended.
        onIdle(owner, [&](int step) {
            key(step < static_cast<int>(c.keys.size()) ? c.keys[static_cast<size_t>(step)] : VK_ESCAPE);
        });
        EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 60, 0, owner, nullptr), static_cast<BOOL>(c.chosen));
        EXPECT_EQ(m_idleSteps, static_cast<int>(c.keys.size()));
    }
    DestroyMenu(popup);
}

// On the menu bar, Alt with a letter that two bar items share selects the first without opening
// it; the letter again moves to the second, whose popup Enter opens.
TEST_F(MenuTest, AltWithAMnemonicSharedByBarItemsSelectsWithoutOpening)
{
    enum : UINT { kOpen = 211, kBold = 212 };
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu(), format = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpen, "&Open");
    AppendMenu(format, MF_STRING, kBold, "&Bold");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(format), "&Format");
    SetMenu(frame, bar);
    SetActiveWindow(frame);
    platform::WinPumpMessages();
    RECT fileItem, formatItem;
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &fileItem));
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 1, &formatItem));
    onIdle(frame, [&](int step) {
        if (step == 0) {
            EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
            EXPECT_EQ(screenPixel(fileItem.left + 2, fileItem.top + 2), GetSysColor(COLOR_HIGHLIGHT));
            key('F');
        } else if (step == 1) {
            EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
            EXPECT_EQ(screenPixel(fileItem.left + 2, fileItem.top + 2), GetSysColor(COLOR_MENU));
            EXPECT_EQ(screenPixel(formatItem.left + 2, formatItem.top + 2), GetSysColor(COLOR_HIGHLIGHT));
            key(VK_RETURN);
        } else if (step == 2) {
            EXPECT_NE(FindWindow("#32768", nullptr), nullptr);
            key('B');
        } else {
            key(VK_ESCAPE), key(VK_ESCAPE);
        }
    });
    clearLog();
    platform::WinInjectKey(VK_MENU, true);
    key('F');
    platform::WinInjectKey(VK_MENU, false);
    platform::WinPumpMessages();
    EXPECT_EQ(m_idleSteps, 3);
    EXPECT_EQ(LoggedCommands(frame), std::vector<WPARAM>{kBold});
    ASSERT_NE(last(frame, WM_INITMENUPOPUP), nullptr);
    EXPECT_EQ(last(frame, WM_INITMENUPOPUP)->wParam, reinterpret_cast<WPARAM>(format));
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
}

} // namespace
