#include "bars/menuconfig.h"

#include <cstring>

#include "bars/commandregistry.h"
#include "bars/keyboardmanager.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/mdiclient.h"
#include "platform/system/files.h"
#include "platform/system/kernelobject.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace {

const char kMenuFileTitle[] = "Menu Configuration File";

void cfgPut16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void cfgPut32(std::vector<uint8_t>& out, uint32_t value)
{
    cfgPut16(out, value & 0xFFFF);
    cfgPut16(out, value >> 16);
}

// A length prefix of one byte, 0xFF and 16 bits, or 0xFF, 0xFFFF and 32 bits, then the bytes.
void cfgPutString(std::vector<uint8_t>& out, const std::string& text)
{
    size_t length = text.size();
    if (length < 255) {
        out.push_back(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        out.push_back(0xFF);
        cfgPut16(out, static_cast<uint32_t>(length));
    } else {
        out.push_back(0xFF);
        cfgPut16(out, 0xFFFF);
        cfgPut32(out, static_cast<uint32_t>(length));
    }
    out.insert(out.end(), text.begin(), text.end());
}

bool cfgIsContainer(const MenuConfigItem& item, const std::string& separator, const std::string& placeholder)
{
    return item.command == 0 && item.text != separator && item.text != placeholder;
}

// A pop-up gets its child list and end tag even when it has no children, because a reader
// takes every command-0 item other than a separator or placeholder as a pop-up.
void cfgPutItems(std::vector<uint8_t>& out, const std::vector<MenuConfigItem>& items, const std::string& separator,
                 const std::string& placeholder)
{
    for (const MenuConfigItem& item : items) {
        cfgPut16(out, kMenuConfigItemTag);
        cfgPutString(out, item.text);
        cfgPut32(out, item.command);
        if (item.command == kMenuConfigRuntimeCommand) {
            cfgPutString(out, item.commandName);
            cfgPutString(out, item.categoryName);
        }
        if (!item.children.empty() || cfgIsContainer(item, separator, placeholder))
            cfgPutItems(out, item.children, separator, placeholder);
    }
    cfgPut16(out, kMenuConfigEndTag);
}

// Reads little-endian fields, checking what remains before each one.
class CfgReader {
public:
    CfgReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool get16(uint32_t& value)
    {
        if (m_size - m_pos < 2)
            return false;
        value = m_data[m_pos] | (m_data[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    bool get32(uint32_t& value)
    {
        uint32_t low = 0, high = 0;
        if (m_size - m_pos < 4 || !get16(low) || !get16(high))
            return false;
        value = low | (high << 16);
        return true;
    }
    bool getString(std::string& text)
    {
        if (m_size - m_pos < 1)
            return false;
        uint32_t length = m_data[m_pos++];
        if (length == 0xFF) {
            if (!get16(length))
                return false;
            if (length == 0xFFFF && !get32(length))
                return false;
        }
        if (m_size - m_pos < length)
            return false;
        text.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Reads items up to the end tag into `items`; false when the data ends early or nests too deep.
bool cfgGetItems(CfgReader& reader, std::vector<MenuConfigItem>& items, int depth, const std::string& separator,
                 const std::string& placeholder)
{
    if (depth > kMenuConfigMaxDepth)
        return false;
    uint32_t tag = 0;
    if (!reader.get16(tag))
        return false;
    while (tag != kMenuConfigEndTag) {
        if (tag != kMenuConfigItemTag)
            return false;
        MenuConfigItem item;
        if (!reader.getString(item.text) || !reader.get32(item.command))
            return false;
        if (item.command == kMenuConfigRuntimeCommand &&
            (!reader.getString(item.commandName) || !reader.getString(item.categoryName)))
            return false;
        items.push_back(std::move(item));
        if (cfgIsContainer(items.back(), separator, placeholder) &&
            !cfgGetItems(reader, items.back().children, depth + 1, separator, placeholder))
            return false;
        if (!reader.get16(tag))
            return false;
    }
    return true;
}

std::string menuConfigPath(UiConfigUse use) { return UiConfigFilePath("menu.cfg", use); }

std::string menuItemText(HMENU menu, int position)
{
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

std::vector<uint8_t> MenuConfigEncode(const std::vector<MenuConfigItem>& items, const std::string& title,
                                      const std::string& version)
{
    std::vector<uint8_t> out;
    cfgPutString(out, title);
    cfgPutString(out, version);
    cfgPutString(out, kMenuFileTitle);
    cfgPut32(out, kMenuConfigMark);
    cfgPut16(out, kMenuConfigVersion);
    cfgPutItems(out, items, ResLoadString(kIdsMenuSeparator), ResLoadString(kIdsMenuPlaceholder));
    return out;
}

int MenuConfigDecode(const uint8_t* data, size_t size, const std::string& title, const std::string& version,
                     std::vector<MenuConfigItem>& items, bool& bodyDamaged)
{
    items.clear();
    bodyDamaged = false;
    CfgReader reader(data, size);
    std::string identity1, identity2, fileTitle;
    uint32_t mark = 0, fileVersion = 0;
    if (!reader.getString(identity1) || !reader.getString(identity2) || !reader.getString(fileTitle) ||
        !reader.get32(mark) || !reader.get16(fileVersion))
        return kMenuConfigNotMenuFile;
    if (fileVersion != kMenuConfigVersion)
        return kMenuConfigWrongVersion;
    if (identity1 != title || identity2 != version || fileTitle != kMenuFileTitle || mark != kMenuConfigMark)
        return kMenuConfigNotMenuFile;
    if (!cfgGetItems(reader, items, 0, ResLoadString(kIdsMenuSeparator), ResLoadString(kIdsMenuPlaceholder))) {
        bodyDamaged = true;
        return kMenuConfigNotMenuFile;
    }
    return 0;
}

void MenuConfigError(const std::string& path, BOOL reading, int kind)
{
    UINT reason = kind == kMenuConfigCannotOpen ? 21663
                  : kind == kMenuConfigReadOnly ? 21665
                  : kind == kMenuConfigWrongVersion ? 21671
                                                    : 21664;
    UINT consequence = !reading ? 21683 : kind == kMenuConfigReadOnly ? 21682 : 21680;
    std::string text = ResLoadString(21662);
    text += path;
    text += ResLoadString(reason);
    text += ResLoadString(consequence);
    std::string caption = ResLoadString(reading ? 21672 : 21673);
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

BOOL MenuConfigWrite(const std::vector<MenuConfigItem>& items)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (!info)
        return FALSE;
    std::string path = menuConfigPath(UiConfigUse::Write);
    DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        MenuConfigError(path, FALSE, kMenuConfigReadOnly);
        return FALSE;
    }
    std::vector<uint8_t> data = MenuConfigEncode(items, info->title, info->version);
    std::string tempPath = path + "~";
    DeleteFile(tempPath.c_str());
    HANDLE file = CreateFile(tempPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    BOOL ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD written = 0;
        ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
             written == data.size();
        CloseHandle(file);
        ok = ok && MoveFileEx(tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!ok) {
        DeleteFile(tempPath.c_str());
        MenuConfigError(path, FALSE, kMenuConfigCannotOpen);
    }
    return ok;
}

BOOL MenuConfigRead(std::vector<MenuConfigItem>& items, bool& bodyDamaged)
{
    items.clear();
    bodyDamaged = false;
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (!info)
        return FALSE;
    std::string path = menuConfigPath(UiConfigUse::Read);
    DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        MenuConfigError(path, TRUE, kMenuConfigReadOnly);
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        MenuConfigError(path, TRUE, kMenuConfigCannotOpen);
        return FALSE;
    }
    // A menu tree of a few hundred items is a few kilobytes; anything past 4 MB is not read.
    constexpr DWORD kMaxSize = 4u << 20;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE)
        size = 0;
    if (high != 0 || size > kMaxSize)
        size = kMaxSize;
    std::vector<uint8_t> data(size);
    DWORD read = 0;
    BOOL ok = size == 0 || ReadFile(file, data.data(), size, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        read = 0;
    int kind = MenuConfigDecode(data.data(), read, info->title, info->version, items, bodyDamaged);
    if (kind != 0) {
        // A cut or damaged body would leave menus half rebuilt: the whole file is refused.
        MenuConfigError(path, TRUE, kind);
        items.clear();
        return FALSE;
    }
    return TRUE;
}

void ReadMenuItems(const std::vector<MenuConfigItem>& items, HMENU menu, WCommandRegistry* registry,
                   const WKeyboardManager* keyboard)
{
    const std::string separator = ResLoadString(kIdsMenuSeparator);
    const std::string placeholder = ResLoadString(kIdsMenuPlaceholder);
    for (const MenuConfigItem& item : items) {
        std::string text = item.text;
        UINT command = item.command;
        if (command == kMenuConfigRuntimeCommand) {
            // A category command without an id is left out, not turned into a pop-up.
            command = registry ? registry->AcquireCommandId(item.categoryName.c_str(), item.commandName.c_str()) : 0;
            if (command == 0)
                continue;
        }
        std::string shortcut;
        if (keyboard && keyboard->GetShortcutText(command, shortcut))
            text += shortcut;
        if (command == 0 && text != separator && text != placeholder) {
            HMENU popup = CreatePopupMenu();
            ReadMenuItems(item.children, popup, registry, keyboard);
            AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else if (text == separator) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else if (text != placeholder) {
            AppendMenu(menu, MF_STRING, command, text.c_str());
        }
    }
}

void UpdateShortcutTexts(HMENU menu, const WKeyboardManager& keyboard)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            UpdateShortcutTexts(popup, keyboard);
            continue;
        }
        UINT id = GetMenuItemID(menu, i);
        if (id == 0)
            continue;
        std::string text = menuItemText(menu, i);
        text = text.substr(0, text.find('\t'));
        std::string shortcut;
        keyboard.GetShortcutText(id, shortcut);
        text += shortcut;
        ModifyMenu(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, id, text.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Rebuilding the live menus

namespace {

// Whether no rebuild has cleared the document menu yet: the first one finds only resource
// commands, whose ids the registry never handed out.
bool& firstRebuild()
{
    static bool bFirst = true;
    return bFirst;
}

// The top-level pop-up whose text, without "&" and cut at its tab, is the string; null if none.
HMENU findPopup(HMENU menu, UINT nString, std::string* pText)
{
    const std::string wanted = ResLoadString(nString);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (popup == nullptr)
            continue;
        std::string text = menuItemText(menu, i);
        std::string plain;
        for (char c : text.substr(0, text.find('\t')))
            if (c != '&')
                plain += c;
        if (plain == wanted) {
            if (pText != nullptr)
                *pText = text.empty() ? wanted : text;
            return popup;
        }
    }
    return nullptr;
}

// Appends to `target` a copy of every item of `source`: pop-ups as new pop-ups, id 0 as a
// separator, commands with their id and text.
void copyMenuItems(HMENU source, HMENU target)
{
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        const std::string text = menuItemText(source, i).substr(0, 99);
        if (HMENU popup = GetSubMenu(source, i)) {
            HMENU copy = CreatePopupMenu();
            copyMenuItems(popup, copy);
            AppendMenu(target, MF_POPUP, reinterpret_cast<UINT_PTR>(copy), text.c_str());
        } else if (UINT id = GetMenuItemID(source, i); id == 0) {
            AppendMenu(target, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(target, MF_STRING, id, text.c_str());
        }
    }
}

// A copy of the document menu's pop-up named by the string, appended (or put first); FALSE
// when the document menu has no such pop-up.
BOOL insertPopupCopy(HMENU documentMenu, UINT nString, HMENU target, bool bFront)
{
    std::string text;
    HMENU source = findPopup(documentMenu, nString, &text);
    if (source == nullptr)
        return FALSE;
    HMENU copy = CreatePopupMenu();
    copyMenuItems(source, copy);
    if (bFront)
        InsertMenu(target, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(copy), text.c_str());
    else
        AppendMenu(target, MF_POPUP, reinterpret_cast<UINT_PTR>(copy), text.c_str());
    return TRUE;
}

void deleteAllItems(HMENU menu)
{
    while (GetMenuItemCount(menu) > 0)
        DeleteMenu(menu, 0, MF_BYPOSITION);
}

// Gives the run-time command ids of a menu's items back to the registry.
void releaseMenuCommands(HMENU menu, WCommandRegistry* registry)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            releaseMenuCommands(popup, registry);
            continue;
        }
        std::string name;
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && registry->LookupCommandId(id, name, TRUE))
            registry->ReleaseCommandId(id);
    }
}

void clearDocumentMenu(HMENU menu, WCommandRegistry* registry)
{
    if (registry != nullptr && !firstRebuild())
        releaseMenuCommands(menu, registry);
    firstRebuild() = false;
    deleteAllItems(menu);
}

// The File pop-up of the resource menu at the front of an otherwise empty menu, with the
// shortcut texts of the keyboard manager.
void fillFromResourceMenu(HMENU menu, WKeyboardManager* keyboard)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (info == nullptr || info->menuResourceId == 0)
        return;
    HMENU resource = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(info->menuResourceId));
    if (resource == nullptr)
        return;
    if (insertPopupCopy(resource, kIdsMenuFile, menu, true) && keyboard != nullptr) {
        keyboard->RebuildCommandMap();
        UpdateShortcutTexts(menu, *keyboard);
        keyboard->ClearCommandMap();
    }
    DestroyMenu(resource);
}

void rebuildDefaultMenu(const MenuConfigMenus& menus, WKeyboardManager* keyboard, int flags)
{
    if (menus.defaultMenu == nullptr || menus.documentMenu == nullptr)
        return;
    deleteAllItems(menus.defaultMenu);
    if (flags & kMenuConfigFullDefaultMenu) {
        copyMenuItems(menus.documentMenu, menus.defaultMenu);
    } else {
        for (UINT nString : {kIdsMenuFile, kIdsMenuView, kIdsMenuTools, kIdsMenuHelp})
            insertPopupCopy(menus.documentMenu, nString, menus.defaultMenu, false);
    }
    if (GetMenuItemCount(menus.defaultMenu) == 0)
        fillFromResourceMenu(menus.defaultMenu, keyboard);
}

void rebuildInPlaceMenu(const MenuConfigMenus& menus, WKeyboardManager* keyboard)
{
    if (menus.inPlaceMenu == nullptr || menus.documentMenu == nullptr)
        return;
    deleteAllItems(menus.inPlaceMenu);
    insertPopupCopy(menus.documentMenu, kIdsMenuFile, menus.inPlaceMenu, false);
    AppendMenu(menus.inPlaceMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menus.inPlaceMenu, MF_SEPARATOR, 0, nullptr);
    insertPopupCopy(menus.documentMenu, kIdsMenuWindow, menus.inPlaceMenu, false);
    if (GetMenuItemCount(menus.inPlaceMenu) == 2)
        fillFromResourceMenu(menus.inPlaceMenu, keyboard);
}

} // namespace

void MenuConfigResetFirstRebuild()
{
    firstRebuild() = true;
}

int ApplyMenuConfiguration(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry,
                           int flags)
{
    std::vector<MenuConfigItem> items;
    bool bodyDamaged = false;
    const BOOL applied = menus.documentMenu != nullptr && MenuConfigRead(items, bodyDamaged);
    if (!applied) {
        // The resource menus stay; their shortcut texts follow the keyboard manager.
        if (keyboard != nullptr) {
            keyboard->RebuildCommandMap();
            for (HMENU menu : {menus.documentMenu, menus.inPlaceMenu, menus.defaultMenu})
                if (menu != nullptr)
                    UpdateShortcutTexts(menu, *keyboard);
            keyboard->ClearCommandMap();
        }
    } else {
        // The client shows an empty menu while the document menu is rebuilt.
        HMENU empty = CreateMenu();
        if (menus.mdiClient != nullptr)
            SendMessage(menus.mdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(empty), 0);
        clearDocumentMenu(menus.documentMenu, registry);
        if (keyboard != nullptr)
            keyboard->RebuildCommandMap();
        // A body cut off in the middle leaves the items read so far; the menu bar still gets
        // the document menu back, so that it stays usable.
        ReadMenuItems(items, menus.documentMenu, registry, keyboard);
        if (menus.mdiClient != nullptr)
            SendMessage(menus.mdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menus.documentMenu),
                        reinterpret_cast<LPARAM>(findPopup(menus.documentMenu, kIdsMenuWindow, nullptr)));
        if (keyboard != nullptr)
            keyboard->ClearCommandMap();
        DestroyMenu(empty);
        rebuildDefaultMenu(menus, keyboard, flags);
        rebuildInPlaceMenu(menus, keyboard);
        if (menus.mdiClient != nullptr)
            SendMessage(menus.mdiClient, WM_MDIREFRESHMENU, 0, 0);
    }
    if (menus.mainWindow != nullptr)
        DrawMenuBar(menus.mainWindow);
    return applied ? 1 : 0;
}
