// The tab control: window class "TSL60_TabCtl", a row of equally wide tabs (a text or a bitmap
// each) over a framed page area, that switches the pages of a dialog by showing one tab's
// controls and hiding the others'. A page is a range of dialog item ids or a list of windows.
// Hidden static texts and buttons lose their mnemonics so that Alt with a letter cannot reach
// them. A change of the selected tab reaches the parent as WM_COMMAND, code 1. Only the tab row
// takes the mouse: the page area lets clicks through to the windows below it.
// A plain window procedure over a TabCtlState kept in window value 0.
#pragma once

#include "platform/system/types.h"

#include <string>
#include <vector>

#define TABCTL_CLASS "TSL60_TabCtl"

enum : WORD {
    TABCTL_SELCHANGE = 1, // notification code: another tab became the selected one
};

// The prefix a hidden page's static text or button carries in front of its own text: the caret
// becomes its mnemonic, which no key reaches.
#define TABCTL_MNEMONIC_PREFIX "&^  "

// How the pages of the tabs are given.
enum TabCtlPageMode : int {
    TABCTL_IDRANGE = 1,    // each page is the range of parent item ids first ... last
    TABCTL_WINDOWLIST = 2, // each page is a list of windows
};

struct TabCtlEntry {
    std::string text;
    WORD bitmapId = 0; // a bitmap of the module instance shown instead of the text; 0 = text
    int firstId = 0;   // id-range mode
    int lastId = 0;
    std::vector<HWND> windows;      // window-list mode
    std::vector<int> visibleStates; // per window: its visibility when the page was left
    std::vector<int> enabledStates; // per window: its enabled state when the page was left
};

struct TabCtlState {
    HINSTANCE instance = nullptr; // module of the tab bitmaps
    HWND window = nullptr;
    HWND parent = nullptr; // the dialog whose items the pages name; receives notifications
    RECT tabRow{0, 0, 0, 0};
    int tabWidth = 0;  // 0 until measured at a paint
    int tabHeight = 0; // 0 until measured at a paint
    int count = 0;
    int selected = -1; // -1 before the first selection
    int idRangePages = 0;
    int windowListPages = 0;
    HFONT font = nullptr; // none: the parent's font
    std::vector<TabCtlEntry> tabs;
};

// What TabCtlSetTabs takes for one tab. windows is a null-terminated list (window-list mode).
struct TabCtlPage {
    const char* text = nullptr;
    WORD bitmapId = 0;
    int firstId = 0;
    int lastId = 0;
    const HWND* windows = nullptr;
};

// Creates the process-wide shadow pen and registers the class under instance; 1 on success,
// else 0 (and no pen is kept).
int TabCtlRegister(HINSTANCE instance);
// Deletes the pen and unregisters the class.
void TabCtlUnregister(HINSTANCE instance);

// Fills the tab table: count pages in mode, replacing any earlier table. The measured sizes are
// reset and no tab is selected, so the next paint measures again and selects tab 0 (hiding the
// other pages' controls) without notifying. A window-list page's windows are remembered as
// visible with their present enabled state. FALSE when control is not a tab control, count is
// negative, pages is null with a positive count or the mode is unknown.
BOOL TabCtlSetTabs(HWND control, const TabCtlPage* pages, int count, TabCtlPageMode mode);

// The tab control's record, null when hwnd is not a tab control.
TabCtlState* TabCtlGetState(HWND hwnd);
