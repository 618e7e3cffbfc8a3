// The system menu: each window that asks for it gets its own copy of the standard menu
// (Restore, Move, Size, Minimize, Maximize, Close), which the program may edit; the copy goes
// with the window or when the program reverts to the standard one. The menu bar of a frame whose
// active MDI child is maximised carries that child's system menu and its buttons.
#include "platform/window/menu_internal.h"

#include "platform/window/wnd_internal.h"

#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<HWND, HMENU>& copies()
{
    static std::unordered_map<HWND, HMENU> map;
    return map;
}

HMENU standardMenu()
{
    struct Entry {
        UINT id;
        const char* text;
    };
    static const Entry entries[] = {
        {SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"}, {SC_MINIMIZE, "Mi&nimize"},
        {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},       {SC_CLOSE, "&Close\tAlt+F4"},
    };
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (const Entry& e : entries)
        if (!AppendMenu(menu, e.text ? MF_STRING : MF_SEPARATOR, e.id, e.text)) {
            DestroyMenu(menu);
            return nullptr;
        }
    return menu;
}

void enable(HMENU menu, UINT id, bool on)
{
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// What a frame's menu bar carries for its maximised child.
struct MaximizedChildItems {
    HMENU bar = nullptr;
    HWND child = nullptr;
    HMENU sysMenu = nullptr;
};

std::unordered_map<HWND, MaximizedChildItems>& maximizedChildItems()
{
    static std::unordered_map<HWND, MaximizedChildItems> map;
    return map;
}

constexpr UINT kChildButtons[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

// Takes the child's items off the bar (the system menu stays the child's).
void removeChildItems(const MaximizedChildItems& items)
{
    if (!items.bar || !IsMenu(items.bar))
        return;
    if (GetMenuItemCount(items.bar) > 0 && GetSubMenu(items.bar, 0) == items.sysMenu)
        RemoveMenu(items.bar, 0, MF_BYPOSITION);
    for (UINT id : kChildButtons)
        DeleteMenu(items.bar, id, MF_BYCOMMAND);
}

} // namespace

void MenuForgetMaximizedChild(HWND hwnd)
{
    auto& map = maximizedChildItems();
    for (auto it = map.begin(); it != map.end();) {
        if (it->first == hwnd || it->second.child == hwnd) {
            removeChildItems(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void SysMenuUpdate(HWND hwnd, HMENU menu)
{
    Wnd* w = WndGet(hwnd);
    if (!w)
        return;
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    bool maximized = (w->style & WS_MAXIMIZE) != 0;
    bool normal = !minimized && !maximized;
    enable(menu, SC_RESTORE, !normal);
    enable(menu, SC_MOVE, !maximized);
    enable(menu, SC_SIZE, normal && (w->style & WS_THICKFRAME));
    enable(menu, SC_MINIMIZE, !minimized && (w->style & WS_MINIMIZEBOX));
    enable(menu, SC_MAXIMIZE, !maximized && (w->style & WS_MAXIMIZEBOX));
    enable(menu, SC_CLOSE, !(w->cls->style & CS_NOCLOSE));
}

void SysMenuForget(HWND hwnd)
{
    // A bar must not keep the system menu of a window that is going.
    MenuForgetMaximizedChild(hwnd);
    auto found = copies().find(hwnd);
    if (found == copies().end())
        return;
    DestroyMenu(found->second);
    copies().erase(found);
}

} // namespace platform

using namespace platform;

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!WndGet(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (revert) {
        SysMenuForget(hwnd);
        return nullptr;
    }
    auto found = copies().find(hwnd);
    if (found != copies().end() && IsMenu(found->second))
        return found->second;
    HMENU copy = standardMenu();
    if (copy)
        copies()[hwnd] = copy;
    return copy;
}

void MenuSetMaximizedChild(HWND frame, HWND child)
{
    HMENU bar = GetMenu(frame);
    HMENU sysMenu = child ? GetSystemMenu(child, FALSE) : nullptr;
    auto& map = maximizedChildItems();
    auto found = map.find(frame);
    if (found != map.end() && found->second.bar == bar && found->second.child == child &&
        found->second.sysMenu == sysMenu) {
        if (sysMenu)
            SysMenuUpdate(child, sysMenu);
        return;
    }
    if (found != map.end()) {
        removeChildItems(found->second);
        map.erase(found);
    }
    if (bar && sysMenu) {
        SysMenuUpdate(child, sysMenu);
        InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(sysMenu),
                   reinterpret_cast<LPCSTR>(WndCaptionGlyph(HTSYSMENU)));
        const int glyphs[] = {HTMINBUTTON, HTMAXBUTTON, HTCLOSE};
        for (size_t i = 0; i < 3; ++i)
            AppendMenu(bar, MF_BITMAP | (i == 0 ? MF_HELP : 0), kChildButtons[i],
                       reinterpret_cast<LPCSTR>(WndCaptionGlyph(glyphs[i])));
        map[frame] = MaximizedChildItems{bar, child, sysMenu};
    }
    DrawMenuBar(frame);
}
