// Accelerator tables and their translation.
#include "platform/window/accel.h"

#include "platform/system/resource.h"
#include "platform/window/menu_internal.h"
#include "platform/window/resload_internal.h"
#include "platform/window/window.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr WORD kResourceLastEntry = 0x80;
constexpr BYTE kFlagMask = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

ResHandleTable<HACCEL, std::vector<ACCEL>>& accelTables()
{
    static ResHandleTable<HACCEL, std::vector<ACCEL>> t(0x70004); // apart from other handle kinds
    return t;
}

std::vector<ACCEL>* findTable(HACCEL table)
{
    std::vector<ACCEL>* t = accelTables().find(table);
    if (!t)
        SetLastError(ERROR_INVALID_HANDLE);
    return t;
}

bool down(int vk)
{
    return GetKeyState(vk) < 0;
}

bool matches(const ACCEL& a, const MSG& msg)
{
    bool alt = down(VK_MENU);
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return a.key == msg.wParam && ((a.fVirt & FSHIFT) != 0) == down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == down(VK_CONTROL) && ((a.fVirt & FALT) != 0) == alt;
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return a.key == msg.wParam && ((a.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

} // namespace

} // namespace platform

using namespace platform;

HACCEL CreateAcceleratorTable(LPACCEL entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<ACCEL> copy(entries, entries + count);
    for (ACCEL& a : copy)
        a.fVirt &= kFlagMask;
    return accelTables().add(std::move(copy));
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    std::vector<ACCEL> gone;
    if (!table || !accelTables().take(table, &gone)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!ResLoadBlock(instance, name, RT_ACCELERATOR, &data, &size))
        return nullptr;
    TemplateReader r(data, size);
    std::vector<ACCEL> entries;
    while (!r.atEnd()) {
        WORD flags = 0, key = 0, cmd = 0, pad = 0;
        r.u16(&flags);
        r.u16(&key);
        r.u16(&cmd);
        r.u16(&pad);
        if (r.failed())
            break;
        entries.push_back(ACCEL{static_cast<BYTE>(flags & kFlagMask), key, cmd});
        if (flags & kResourceLastEntry)
            break;
    }
    if (entries.empty() || r.failed()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return accelTables().add(std::move(entries));
}

int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count)
{
    std::vector<ACCEL>* t = findTable(table);
    if (!t)
        return 0;
    if (!entries)
        return static_cast<int>(t->size());
    int n = std::min(count, static_cast<int>(t->size()));
    for (int i = 0; i < n; ++i)
        entries[i] = (*t)[static_cast<size_t>(i)];
    return std::max(n, 0);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    std::vector<ACCEL>* t = findTable(table);
    if (!t || !msg || !IsWindow(hwnd))
        return 0;
    for (const ACCEL& a : *t) {
        if (!matches(a, *msg))
            continue;
        HMENU menu = GetMenu(hwnd);
        if (MenuItemRec* item = MenuFindItem(menu, a.cmd, MF_BYCOMMAND)) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            // WM_INITMENU may have changed the item.
            item = MenuFindItem(menu, a.cmd, MF_BYCOMMAND);
            if (item && (item->state & MFS_GRAYED))
                return 1;
        }
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
