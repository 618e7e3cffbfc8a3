// Menu objects: the handle table, items and their states, and loading MENU and MENUEX templates.
#include "platform/window/menu_internal.h"

#include "platform/system/resource.h"
#include "platform/window/resload_internal.h"
#include "platform/window/window.h"
#include "platform/window/wnd_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr UINT kTypeFlags = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr int kMaxMenuDepth = 16;
// Flags of a classic template item.
constexpr WORD kTemplatePopup = 0x0010;
constexpr WORD kTemplateEnd = 0x0080;
// Flags of an extended template item.
constexpr WORD kTemplateExPopup = 0x0001;
constexpr WORD kTemplateExEnd = 0x0080;

ResHandleTable<HMENU, std::unique_ptr<MenuRec>>& table()
{
    static ResHandleTable<HMENU, std::unique_ptr<MenuRec>> t(0x60004); // apart from other handle kinds
    return t;
}

HMENU newMenu(bool popup)
{
    auto rec = std::make_unique<MenuRec>();
    rec->popup = popup;
    // The record belongs to the table once added: reach it through the table, not through a
    // pointer kept from before.
    HMENU handle = table().add(std::move(rec));
    std::unique_ptr<MenuRec>* added = table().find(handle);
    if (!added)
        return nullptr;
    (*added)->handle = handle;
    return handle;
}

// Fills an item from the flags of the classic calls.
bool itemFromFlags(MenuItemRec& item, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    item.type = flags & kTypeFlags;
    item.state = flags & kStateFlags;
    item.submenu = nullptr;
    item.id = 0;
    if (flags & MF_POPUP) {
        if (!MenuCheck(reinterpret_cast<HMENU>(idOrPopup)))
            return false;
        item.submenu = reinterpret_cast<HMENU>(idOrPopup);
        MenuGet(item.submenu)->popup = true;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    item.text.clear();
    item.bitmap = nullptr;
    item.data = 0;
    if (flags & MF_SEPARATOR)
        return true;
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if (flags & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (text)
        item.text = text;
    return true;
}

UINT stateFlags(const MenuItemRec& item)
{
    UINT flags = item.state | item.type;
    if (item.submenu) {
        const MenuRec* sub = MenuGet(item.submenu);
        flags |= MF_POPUP | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return flags;
}

void destroyTree(HMENU menu, int depth)
{
    std::unique_ptr<MenuRec> rec;
    if (!table().take(menu, &rec))
        return;
    if (depth < kMaxMenuDepth)
        for (MenuItemRec& item : rec->items)
            if (item.submenu)
                destroyTree(item.submenu, depth + 1);
}

bool insertItem(HMENU menu, UINT position, UINT flags, const MenuItemRec& item)
{
    MenuRec* m = MenuCheck(menu);
    if (!m)
        return false;
    size_t at = m->items.size();
    if (position != static_cast<UINT>(-1)) {
        if (flags & MF_BYPOSITION) {
            at = std::min<size_t>(position, m->items.size());
        } else {
            MenuRec* where = nullptr;
            int index = 0;
            if (MenuFindItem(menu, position, MF_BYCOMMAND, &where, &index)) {
                m = where;
                at = static_cast<size_t>(index);
            }
        }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    return true;
}

MenuItemRec* findByCommand(MenuRec* m, UINT id, int depth, MenuRec** where, int* index)
{
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemRec& item = m->items[i];
        if (!item.submenu && !(item.type & MF_SEPARATOR) && item.id == id) {
            *where = m;
            *index = static_cast<int>(i);
            return &item;
        }
    }
    if (depth >= kMaxMenuDepth)
        return nullptr;
    for (MenuItemRec& item : m->items)
        if (MenuRec* sub = MenuGet(item.submenu))
            if (MenuItemRec* found = findByCommand(sub, id, depth + 1, where, index))
                return found;
    // A submenu item answers to its extended-template id when no command has it.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].submenu && m->items[i].id == id && id != 0) {
            *where = m;
            *index = static_cast<int>(i);
            return &m->items[i];
        }
    return nullptr;
}

// ---- templates ----

bool loadClassic(TemplateReader& r, HMENU menu, int depth)
{
    if (depth > kMaxMenuDepth)
        return false;
    for (;;) {
        WORD flags = 0, id = 0;
        if (!r.u16(&flags))
            return false;
        if (!(flags & kTemplatePopup) && !r.u16(&id))
            return false;
        MenuItemRec item;
        if (!r.wideString(&item.text))
            return false;
        item.type = flags & kTypeFlags;
        item.state = flags & kStateFlags & ~MF_HILITE;
        item.id = id;
        if (flags & kTemplatePopup) {
            item.submenu = CreatePopupMenu();
            if (!loadClassic(r, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        } else if (item.text.empty() && id == 0 && !(flags & ~kTemplateEnd)) {
            item.type |= MF_SEPARATOR; // a template's SEPARATOR line
        }
        MenuGet(menu)->items.push_back(std::move(item));
        if (flags & kTemplateEnd)
            return true;
    }
}

bool loadExtended(TemplateReader& r, HMENU menu, int depth)
{
    if (depth > kMaxMenuDepth)
        return false;
    for (;;) {
        DWORD type = 0, state = 0, id = 0;
        WORD flags = 0;
        MenuItemRec item;
        r.align(4);
        r.u32(&type);
        r.u32(&state);
        r.u32(&id);
        r.u16(&flags);
        if (!r.wideString(&item.text))
            return false;
        r.align(4);
        item.type = type & (kTypeFlags | MFT_RADIOCHECK | MFT_RIGHTORDER);
        item.state = state & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT);
        item.id = id;
        if (flags & kTemplateExPopup) {
            DWORD helpId = 0;
            if (!r.u32(&helpId))
                return false;
            item.submenu = CreatePopupMenu();
            if (!loadExtended(r, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        }
        if (r.failed())
            return false;
        MenuGet(menu)->items.push_back(std::move(item));
        if (flags & kTemplateExEnd)
            return true;
    }
}

HMENU loadTemplate(const void* data, size_t size)
{
    TemplateReader r(data, size);
    WORD version = 0, offset = 0;
    r.u16(&version);
    r.u16(&offset);
    if (r.failed() || version > 1) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    bool ok = version == 1 ? r.skip(offset) && loadExtended(r, menu, 0) : r.skip(offset) && loadClassic(r, menu, 0);
    if (!ok) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

} // namespace

MenuRec* MenuGet(HMENU menu)
{
    std::unique_ptr<MenuRec>* rec = table().find(menu);
    return rec ? rec->get() : nullptr;
}

MenuRec* MenuCheck(HMENU menu)
{
    MenuRec* m = MenuGet(menu);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

MenuItemRec* MenuFindItem(HMENU menu, UINT item, UINT flags, MenuRec** where, int* index)
{
    MenuRec* unusedWhere = nullptr;
    int unusedIndex = 0;
    where = where ? where : &unusedWhere;
    index = index ? index : &unusedIndex;
    *where = nullptr;
    *index = -1;
    MenuRec* m = MenuGet(menu);
    if (!m)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        *where = m;
        *index = static_cast<int>(item);
        return &m->items[item];
    }
    return findByCommand(m, item, 0, where, index);
}

} // namespace platform

using namespace platform;

HMENU CreateMenu()
{
    return newMenu(false);
}

HMENU CreatePopupMenu()
{
    return newMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    if (!MenuCheck(menu))
        return FALSE;
    destroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return MenuGet(menu) != nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!ResLoadBlock(instance, name, RT_MENU, &data, &size))
        return nullptr;
    return loadTemplate(data, size);
}

HMENU LoadMenuIndirect(const void* tmpl)
{
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return loadTemplate(tmpl, kResUnboundedTemplate);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, item);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    if (!MenuCheck(menu))
        return FALSE;
    MenuItemRec rec;
    if (!itemFromFlags(rec, flags, idOrPopup, item))
        return FALSE;
    return insertItem(menu, position, flags, rec);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item)
{
    MenuItemRec* found = MenuFindItem(menu, position, flags);
    if (!found) {
        if (MenuCheck(menu))
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItemRec changed = *found;
    if (!itemFromFlags(changed, flags, idOrPopup, item))
        return FALSE;
    // A submenu replaced by something else goes with its item.
    if (found->submenu && found->submenu != changed.submenu)
        DestroyMenu(found->submenu);
    *found = changed;
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    MenuRec* where = nullptr;
    int index = 0;
    if (!MenuFindItem(menu, position, flags, &where, &index)) {
        if (MenuCheck(menu))
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    where->items.erase(where->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRec* found = MenuFindItem(menu, position, flags);
    HMENU submenu = found ? found->submenu : nullptr;
    if (!RemoveMenu(menu, position, flags))
        return FALSE;
    if (submenu)
        DestroyMenu(submenu);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    if (!MenuCheck(menu))
        return FALSE;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Build the item in a scratch menu with the same rules as SetMenuItemInfo.
    HMENU scratch = CreatePopupMenu();
    MenuGet(scratch)->items.emplace_back();
    BOOL ok = SetMenuItemInfo(scratch, 0, TRUE, info);
    MenuItemRec rec = MenuGet(scratch)->items[0];
    MenuGet(scratch)->items.clear();
    DestroyMenu(scratch);
    if (!ok)
        return FALSE;
    return insertItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, rec);
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info)
{
    MenuItemRec* found = MenuFindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found || !info) {
        SetLastError(MenuGet(menu) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = found->type;
    if (info->fMask & MIIM_STATE)
        info->fState = found->state;
    if (info->fMask & MIIM_ID)
        info->wID = found->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found->submenu;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = found->checked;
        info->hbmpUnchecked = found->unchecked;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = found->data;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = found->bitmap;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        if ((info->fMask & MIIM_TYPE) && (found->type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR))) {
            info->dwTypeData = (found->type & MF_BITMAP) ? reinterpret_cast<LPSTR>(found->bitmap)
                               : (found->type & MF_OWNERDRAW) ? reinterpret_cast<LPSTR>(found->data)
                                                              : nullptr;
            info->cch = 0;
        } else {
            UINT length = static_cast<UINT>(found->text.size());
            if (info->dwTypeData && info->cch > 0) {
                UINT n = std::min(length, info->cch - 1);
                std::memcpy(info->dwTypeData, found->text.data(), n);
                info->dwTypeData[n] = '\0';
                info->cch = n;
            } else {
                info->cch = length;
            }
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    MenuItemRec* found = MenuFindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found || !info) {
        SetLastError(MenuGet(menu) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !MenuCheck(info->hSubMenu))
        return FALSE;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        found->type = info->fType & (kTypeFlags | MFT_RADIOCHECK | MFT_RIGHTORDER);
        if (info->fMask & MIIM_TYPE) {
            // The classic form: the type data is the text, bitmap or item data by the type.
            if (found->type & MF_BITMAP)
                found->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
            else if (found->type & MF_OWNERDRAW)
                found->data = reinterpret_cast<ULONG_PTR>(info->dwTypeData);
            else if (!(found->type & MF_SEPARATOR))
                found->text = info->dwTypeData ? info->dwTypeData : "";
        }
    }
    if (info->fMask & MIIM_STRING)
        found->text = info->dwTypeData ? info->dwTypeData : "";
    if (info->fMask & MIIM_STATE)
        found->state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info->fMask & MIIM_ID)
        found->id = info->wID;
    if (info->fMask & MIIM_SUBMENU) {
        found->submenu = info->hSubMenu;
        if (MenuRec* sub = MenuGet(found->submenu))
            sub->popup = true;
    }
    if (info->fMask & MIIM_CHECKMARKS) {
        found->checked = info->hbmpChecked;
        found->unchecked = info->hbmpUnchecked;
    }
    if (info->fMask & MIIM_DATA)
        found->data = info->dwItemData;
    if (info->fMask & MIIM_BITMAP)
        found->bitmap = info->hbmpItem;
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItemRec* found = MenuFindItem(menu, item, flags);
    if (!found)
        return static_cast<UINT>(-1);
    UINT previous = found->state & MFS_GRAYED;
    found->state = (found->state & ~MFS_GRAYED) | (flags & MFS_GRAYED);
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItemRec* found = MenuFindItem(menu, item, flags);
    if (!found)
        return static_cast<DWORD>(-1);
    DWORD previous = found->state & MF_CHECKED;
    found->state = (found->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuRec* where = nullptr;
    int at = 0;
    if (!MenuFindItem(menu, check, flags, &where, &at))
        return FALSE;
    // By command the range is of ids within the menu holding `check`; by position, of positions.
    for (size_t i = 0; i < where->items.size(); ++i) {
        MenuItemRec& item = where->items[i];
        UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
        if (key < first || key > last || item.submenu || (item.type & MF_SEPARATOR))
            continue;
        if (static_cast<int>(i) == at) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MFS_CHECKED;
        } else {
            item.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    MenuItemRec* found = MenuFindItem(menu, position, flags);
    if (!found)
        return FALSE;
    found->checked = checked;
    found->unchecked = unchecked;
    return TRUE;
}

LONG GetMenuCheckMarkDimensions()
{
    return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuItemRec* found = position < 0 ? nullptr : MenuFindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return found ? found->submenu : nullptr;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRec* m = MenuCheck(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuItemRec* found = position < 0 ? nullptr : MenuFindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!found || found->submenu)
        return static_cast<UINT>(-1);
    return found->id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags)
{
    if (buffer && maxCount > 0)
        buffer[0] = '\0';
    MenuItemRec* found = MenuFindItem(menu, item, flags);
    if (!found)
        return 0;
    int length = static_cast<int>(found->text.size());
    if (!buffer)
        return length;
    if (maxCount <= 0)
        return 0;
    int n = std::min(length, maxCount - 1);
    std::memcpy(buffer, found->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItemRec* found = MenuFindItem(menu, item, flags);
    return found ? stateFlags(*found) : static_cast<UINT>(-1);
}

HMENU GetMenu(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || WndIsChild(w))
        return nullptr;
    return reinterpret_cast<HMENU>(w->id);
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || WndIsChild(w))
        return FALSE;
    if (menu && !MenuCheck(menu))
        return FALSE;
    w->id = reinterpret_cast<ULONG_PTR>(menu);
    // The band of the menu bar comes or goes with the frame.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

RECT platform::MenuBarBand(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    if (!w)
        return RECT{0, 0, 0, 0};
    RECT insets = WndNonClientInsets(w->style, w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), true);
    int width = w->window.right - w->window.left;
    return RECT{insets.left, insets.top - GetSystemMetrics(SM_CYMENU), width - insets.right, insets.top};
}

void platform::MenuRedrawBar(HWND hwnd, BOOL now)
{
    Wnd* w = WndGet(hwnd);
    if (!w)
        return;
    // RedrawWindow takes client coordinates: the band lies above the client area.
    RECT band = MenuBarBand(hwnd);
    const RECT client = WndClientInWindow(w);
    OffsetRect(&band, -client.left, -client.top);
    RedrawWindow(hwnd, &band, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | (now ? RDW_UPDATENOW : 0));
}

BOOL DrawMenuBar(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || WndIsChild(w))
        return FALSE;
    MenuRedrawBar(hwnd, FALSE);
    return TRUE;
}
