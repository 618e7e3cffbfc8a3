// What's-this help of the program's dialogs, property pages and wizard pages: the help bases
// of their classes and the control a help request is about. A control's help id is its class's
// help base x 65536 + its control id; a click that finds no control asks for the window's own
// topic instead.
#pragma once

#include "platform/system/types.h"

// An entry of a help-base table: a run-time class name (NUL-padded) and the high word of the
// help ids of that class's controls (0: none).
struct DialogHelpEntry {
    char szClassName[30];
    WORD wHelpBase;
};

// The tables, in the program's constant data; entries are compared in order.
extern const DialogHelpEntry g_dialogHelpTable[30];
extern const DialogHelpEntry g_pageHelpTable[30];
extern const DialogHelpEntry g_wizardPageHelpTable[4];

// The help base of a class name in a table of count entries (case-sensitive, first equal
// entry wins); 0 for a name in no entry. The name is compared as the first 31 characters of
// lpszClassName, as it would be after copying into a 32-byte buffer.
WORD DialogHelpFindBase(const DialogHelpEntry* pTable, int nCount, LPCSTR lpszClassName);

// The control id that a help request about hWndChild names: 0 for none (no window, a static
// text, the id 0xFFFF that static texts usually carry), else the window's id as 16 bits.
WORD DialogHelpControlId(HWND hWndChild);

// TRUE when the window is a static text (window class "STATIC", any case).
BOOL DialogHelpIsStatic(HWND hWnd);
