// The menu configuration file: the user's arrangement of the document menu as a tree of
// items after a header of identity strings, and the building of menus from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/types.h"

class WCommandRegistry;
class WKeyboardManager;

constexpr uint32_t kMenuConfigMark = 0x0BBCA402;
constexpr uint16_t kMenuConfigVersion = 3;
constexpr uint16_t kMenuConfigItemTag = 11;
constexpr uint16_t kMenuConfigEndTag = 13;
constexpr uint32_t kMenuConfigRuntimeCommand = 0xFFFFFFFF;
// Nesting deeper than this is taken as a damaged file.
constexpr int kMenuConfigMaxDepth = 32;

// Strings of the resource library with a fixed meaning as item texts.
constexpr UINT kIdsMenuSeparator = 21753;
constexpr UINT kIdsMenuPlaceholder = 21754;

struct MenuConfigItem {
    std::string text;
    uint32_t command = 0;
    std::string commandName;   // run-time commands only
    std::string categoryName;  // run-time commands only
    // Written (followed by the end tag) only for an item that has sub-items.
    std::vector<MenuConfigItem> children;
};

// Problems of MenuConfigRead/MenuConfigWrite, as the error box names them.
enum MenuConfigErrorKind {
    kMenuConfigCannotOpen = 1,
    kMenuConfigNotMenuFile = 2,
    kMenuConfigReadOnly = 3,
    kMenuConfigWrongVersion = 4,
};

// The file image: header with the layer's title and version, then the items and the end tag.
std::vector<uint8_t> MenuConfigEncode(const std::vector<MenuConfigItem>& items, const std::string& title,
                                      const std::string& version);
// Checks the header and reads the items. 0 on success; otherwise the error kind. A body that
// ends early or nests too deep gives kMenuConfigNotMenuFile with `items` holding what was read
// and `bodyDamaged` set.
[[nodiscard]] int MenuConfigDecode(const uint8_t* data, size_t size, const std::string& title,
                                   const std::string& version, std::vector<MenuConfigItem>& items,
                                   bool& bodyDamaged);
// Writes programDir + filePrefix + "menu.cfg" through a temporary file; a read-only file is
// left alone. Shows the error box and returns FALSE on failure.
BOOL MenuConfigWrite(const std::vector<MenuConfigItem>& items);
// Reads the file. FALSE when it is missing (no message) or cannot be used (error box shown,
// `items` empty; `bodyDamaged` tells a damaged body from a bad header); a read-only file is
// reported and read all the same.
BOOL MenuConfigRead(std::vector<MenuConfigItem>& items, bool& bodyDamaged);
// The error box: string 21662, the path, a reason and a consequence.
void MenuConfigError(const std::string& path, BOOL reading, int kind);

// Appends the items to `menu`: pop-ups with their children, separators, commands (run-time
// commands take their id from the registry; with a keyboard manager, whose command map is
// filled, each text gets the command's shortcut text).
void ReadMenuItems(const std::vector<MenuConfigItem>& items, HMENU menu, WCommandRegistry* registry,
                   const WKeyboardManager* keyboard);
// Cuts every command item's text at its tab and appends the keyboard manager's shortcut text.
void UpdateShortcutTexts(HMENU menu, const WKeyboardManager& keyboard);

// The menus a rebuild changes; the handles stay their holders'. A null handle is skipped.
struct MenuConfigMenus {
    HMENU documentMenu = nullptr;  // the document template's shared menu
    HMENU defaultMenu = nullptr;   // the main frame's menu while no document is open
    HMENU inPlaceMenu = nullptr;   // the template's menu for in-place work
    HWND mdiClient = nullptr;      // the client that shows the document menu
    HWND mainWindow = nullptr;     // whose menu bar is redrawn
};
// Flag of ApplyMenuConfiguration: the default menu is a whole copy of the document menu.
constexpr int kMenuConfigFullDefaultMenu = 1;
// Strings of the resource library that name the top-level pop-ups the derived menus take.
constexpr UINT kIdsMenuFile = 21758;
constexpr UINT kIdsMenuView = 21759;
constexpr UINT kIdsMenuTools = 21760;
constexpr UINT kIdsMenuWindow = 21761;
constexpr UINT kIdsMenuHelp = 21762;

// Rebuilds the menus from the menu configuration file: the document menu from the file, the
// default menu from its File, View, Tools and Help pop-ups, the in-place menu from its File
// and Window pop-ups. Without a usable file the menus stay and only their shortcut texts
// follow the keyboard manager (when given). Run-time command ids of a replaced document menu
// go back to the registry, except at the first rebuild. 1 when a file was applied, else 0.
int ApplyMenuConfiguration(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry,
                           int flags);
// Forgets that a rebuild happened (for tests): the next rebuild is the first again.
void MenuConfigResetFirstRebuild();
