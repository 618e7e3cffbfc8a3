// The customisation marks of menu labels. A label of the default menu may carry, after a tab,
// letters that say on which customisation pages its entry is offered: T the tool-bar page, M
// the menu page, A the keyboard page (either case), C a further mark. GetMenuLabelFlags reads
// them; StripMenuLabel takes the ampersands and the part from the tab away for display.
#pragma once

#include "platform/framework/cstring.h"

enum : int {
    MENULABEL_TOOLBAR = 0x01,
    MENULABEL_MENU = 0x02,
    MENULABEL_KEYBOARD = 0x04,
    MENULABEL_ALL_PAGES = 0x07,
    MENULABEL_MARK_C = 0x10,
};

// 7 for a label without a tab. After the tab each of T, M and A replaces the page bits by its
// own bit (the last such letter counts), C adds 0x10, and any other character makes the whole
// result 0 (a shortcut text after the tab offers the entry on no page).
int GetMenuLabelFlags(const char* label);

// Stripping modes: bit 0 removes every ampersand, bit 1 cuts the label at its first tab.
enum : int { STRIP_AMPERSANDS = 1, STRIP_TAB = 2 };
void StripMenuLabel(CString& label, int mode);
