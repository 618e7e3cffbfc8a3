// Menus: menu objects built at run time or loaded from MENU and MENUEX templates, their items
// (texts, separators, column breaks, check marks and radio checks, check-mark bitmaps,
// owner-drawn items), the menu bar of a top-level window with its keyboard (Alt, F10,
// mnemonics, arrows) and mouse navigation, and popup menus tracked at a point. Names, records
// and values are the customary ones.
//
// Menu handles are ids checked on entry: a stale or zero handle fails with
// ERROR_INVALID_MENU_HANDLE. A menu owns its submenus: DestroyMenu and DeleteMenu destroy
// them, RemoveMenu hands a submenu back to the caller.
//
// While a menu is open, the owner window gets WM_INITMENU (the top menu), WM_INITMENUPOPUP
// (each popup as it opens), WM_MENUSELECT (each item as it is selected, and 0xFFFF/null when
// the menu closes), WM_ENTERIDLE (MSGF_MENU, when the menu loop has nothing to do),
// WM_MEASUREITEM/WM_DRAWITEM (owner-drawn items, CtlType ODT_MENU) and finally WM_COMMAND
// with the chosen command (unless TrackPopupMenu's TPM_RETURNCMD or TPM_NONOTIFY says
// otherwise).
#pragma once

#include "platform/window/winuser.h"

// Menu item flags of the classic calls.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

// Item types and states of MENUITEMINFO.
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// WM_MENUCHAR answers (in the high word).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

typedef struct tagMENUITEMINFO {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
} MENUITEMINFO, *LPMENUITEMINFO;
typedef const MENUITEMINFO* LPCMENUITEMINFO;

typedef struct tagTPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// ---------------------------------------------------------------------------------------------
// Menu objects

HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a popup menu
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Menu `name` of `instance`'s resources (RT_MENU), a MENU or MENUEX template; null with
// ERROR_INVALID_DATA (13) for a malformed template. Submenus nest at most 16 deep.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// As LoadMenu from a template in memory.
HMENU LoadMenuIndirect(const void* tmpl);

// Items: `flags` are MF_ values; `idOrPopup` is the command id, or the submenu with MF_POPUP;
// `item` is the text (MF_STRING), the bitmap (MF_BITMAP) or the item data (MF_OWNERDRAW).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);

// The previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 when there is no such item.
// By command the submenus are searched too.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Gives `check` a radio check and clears the checks of the items from `first` to `last`.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
// The size of check-mark bitmaps: width in the low word, height in the high word.
LONG GetMenuCheckMarkDimensions();

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command of an item; -1 (as UINT) for a submenu or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
// Copies at most `maxCount` - 1 characters of the item's text; returns the number copied
// (the text's length when `buffer` is null).
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
// The MF_ flags of an item; for a submenu the high byte of the low word holds its item
// count. -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// ---------------------------------------------------------------------------------------------
// Menu bars and popup menus

// The menu bar of an MDI frame whose active child is maximised: the child's system menu first
// (shown as the window's symbol) and its minimise, restore and close buttons at the right. The
// MDI client calls it whenever the active child, its size or the frame's menu changes; a null
// child takes the items off again. Their commands reach the frame as WM_COMMAND with the
// system command's id.
void MenuSetMaximizedChild(HWND frame, HWND child);

// The menu bar of a top-level window; attaching one recomputes the frame. SetMenu does not
// destroy the previous menu.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
// The screen rectangle of item `index` of `menu`: an item of `hwnd`'s menu bar, or of a popup
// menu while it is shown. FALSE when the item is not on the screen.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT index, LPRECT rect);

// Shows `menu` at the screen point (x, y) aligned by the TPM_ flags and tracks it until an
// item is chosen or the menu is dismissed (Escape, a click elsewhere). The mouse button that
// chooses is the left one, or either with TPM_RIGHTBUTTON. With TPM_RETURNCMD the chosen
// command is returned (0 when none) and nothing is sent; otherwise WM_COMMAND goes to `owner`
// and the result is TRUE when an item was chosen. The menu stays clear of the exclusion
// rectangle of TrackPopupMenuEx where it can.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Closes the menu being tracked, as Escape would all the way up.
BOOL EndMenu();

// The window's own copy of the system menu, made from the standard one on first use; the
// program may edit it, and its items (its own ones too) arrive as WM_SYSCOMMAND. With `revert`
// the copy is dropped, the standard menu is used again and the result is null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
