// WCustomizeSheet: the modal sheet in which the user customises tool bars, menus, keyboard
// shortcuts and the on-screen palette, with OK, Cancel and Help (no Apply).
#pragma once

#include "controls/prodsheet.h"

#include "bars/menuconfig.h"

class CFrameWnd;
class WCommandRegistry;
class WKeyboardManager;

class WCustomizeSheet : public WProdSheet {
    DECLARE_DYNAMIC(WCustomizeSheet)
public:
    enum : UINT { IDS_CAPTION = 195 };

    WCustomizeSheet(LPCSTR caption, CWnd* parent, UINT firstPage);
    ~WCustomizeSheet() override;
};

// Runs the customisation sheet for the frame with the registry's commands, the keyboard
// manager's shortcuts, the program's menus and the palette bar registered for the frame; a
// request while a sheet is open is ignored. The open sheet is reachable through
// BarOpenCustomizeSheet.
void BarRunCustomizeSheet(CFrameWnd* frame, WCommandRegistry* registry, WKeyboardManager* keyboard,
                          const MenuConfigMenus& menus);
// The sheet while it runs, else null.
WCustomizeSheet* BarOpenCustomizeSheet();
