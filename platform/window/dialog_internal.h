// What the dialog manager's files share: the state behind each dialog and the focus helper.
#pragma once

#include "platform/window/dialog.h"

#include <string>

namespace platform {

struct DialogState {
    HFONT font = nullptr;      // the dialog font (null: the system font)
    bool ownsFont = false;     // made from the template, deleted with the dialog
    int baseX = 0;             // dialog base units of the font
    int baseY = 0;
    int defId = 0;             // the default push button (DM_SETDEFID), 0 when none
    HWND savedFocus = nullptr; // the control to give the focus back to on activation
    bool modal = false;
    bool ended = false;        // EndDialog was called
    INT_PTR result = 0;
};

// The dialog class "#32770", registered on first demand like the standard controls.
const char* DlgClassName();

// The state of a dialog made by the dialog manager; null for other windows.
DialogState* DlgState(HWND dialog);

// The control's WM_GETDLGCODE answer (0 for a bad window); `msg` is the message being looked at.
UINT DlgCode(HWND control, const MSG* msg = nullptr);

// Gives the focus to a control of the dialog: selects an edit control's whole text and moves
// the default push button's look to a focused push button (and back).
void DlgSetFocus(HWND dialog, HWND control);

// The control Tab (Shift+Tab when `previous`) moves the focus to from `from` (null: the first
// tab stop). A group of radio buttons is entered at its checked button, if any.
HWND DlgNextTabTarget(HWND dialog, HWND from, bool previous);

// The character after the single '&' of a control's or menu item's text ("&&" is a plain
// '&'), upper-cased; 0 when there is none.
unsigned char DlgMnemonic(const std::string& text);

// The dialog base units of a font (average character width, height).
SIZE DlgBaseUnits(HFONT font);

} // namespace platform
