// The system menu: each window that asks for it gets its own copy of the standard menu
// (Restore, Move, Size, Minimize, Maximize, Close), which the program may edit; the copy goes
// with the window or when the program reverts to the standard one.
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

} // namespace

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
