// What the menu files share: the records behind menu handles, and the entry points the
// default window procedure and the non-client painting call for menu bars.
#pragma once

#include "platform/window/menu.h"

#include <string>
#include <vector>

namespace platform {

struct MenuItemRec {
    UINT type = 0;  // MFT_ values
    UINT state = 0; // MFS_ values
    UINT id = 0;
    HMENU submenu = nullptr;
    HBITMAP checked = nullptr;   // check-mark bitmaps (null: the standard marks)
    HBITMAP unchecked = nullptr;
    HBITMAP bitmap = nullptr;    // the picture of an MFT_BITMAP item
    ULONG_PTR data = 0;
    std::string text;
    RECT rect{0, 0, 0, 0}; // laid out: popup client or menu bar (window) coordinates
};

struct MenuRec {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItemRec> items;
    SIZE size{0, 0}; // of a laid-out popup's client area
};

MenuRec* MenuGet(HMENU menu);   // null for a bad handle, no error
MenuRec* MenuCheck(HMENU menu); // null with ERROR_INVALID_MENU_HANDLE

// The item `item` (a command, searched in submenus too, or a position with MF_BYPOSITION);
// null when there is none. *menu and *index (when given) tell where it is.
MenuItemRec* MenuFindItem(HMENU menu, UINT item, UINT flags, MenuRec** where = nullptr, int* index = nullptr);

// The band a window's menu bar takes in its non-client area (window coordinates), and its
// repaint (menu.cpp): only the band is invalidated, at once with `now`, so that neither the
// client area nor the child windows lose their pixels to the frame's repaint.
RECT MenuBarBand(HWND hwnd);
void MenuRedrawBar(HWND hwnd, BOOL now);

// Menu bars (menutrack.cpp): drawn by the non-client painting into the band it reserves, and
// opened by WM_SYSCOMMAND SC_KEYMENU (lParam: the character typed with Alt, 0 for Alt alone)
// and SC_MOUSEMENU (lParam: the screen point).
void MenuDrawBar(HWND hwnd, HDC windowDc);
void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lParam);

// System menus (sysmenu.cpp): the items of `menu` enabled or grayed by the state, the style and
// the class of `hwnd`; and the copy of a destroyed window dropped.
void SysMenuUpdate(HWND hwnd, HMENU menu);
void SysMenuForget(HWND hwnd);
// Takes a maximised child's items off the bars that carry them, for `hwnd` as the frame or as
// the child (sysmenu.cpp).
void MenuForgetMaximizedChild(HWND hwnd);

} // namespace platform
