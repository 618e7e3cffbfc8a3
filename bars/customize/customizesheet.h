// WCustomizeSheet: the modal sheet in which the user customises tool bars, menus, keyboard
// shortcuts and the on-screen palette, with OK, Cancel and Help (no Apply).
#pragma once

#include "dialogs/prodsheet.h"

class CFrameWnd;
class WCommandRegistry;

class WCustomizeSheet : public WProdSheet {
    DECLARE_DYNAMIC(WCustomizeSheet)
public:
    enum : UINT { IDS_CAPTION = 195 };

    WCustomizeSheet(LPCSTR caption, CWnd* parent, UINT firstPage);
    ~WCustomizeSheet() override;
};

// Runs the customisation sheet for the frame with the registry's commands; a request while
// a sheet is open is ignored. The open sheet is reachable through BarOpenCustomizeSheet.
void BarRunCustomizeSheet(CFrameWnd* frame, WCommandRegistry* registry);
// The sheet while it runs, else null.
WCustomizeSheet* BarOpenCustomizeSheet();
