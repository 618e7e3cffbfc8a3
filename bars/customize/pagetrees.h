// The command trees of the tool-bar page and the keyboard page: each shows the entries of the
// default menu whose label marks offer them on that page, labelled without ampersands and
// without the part from the tab.
#pragma once

#include "bars/customize/customizetree.h"

// The tool-bar page's groups: the menus marked for tool bars, kept as single nodes even when no
// command goes under them, and under each category only its items (menu commands are shown
// on the page's own button bar instead).
class WToolCommandTree : public WCommandTreeCtrl {
public:
    WToolCommandTree();
    BOOL IncludeEntry(CString& menuText, CString& entryText, UINT commandId) override;
};

// The keyboard page's commands: the menus and commands marked for the keyboard.
class WKeyCommandTree : public WCommandTreeCtrl {
public:
    BOOL IncludeEntry(CString& menuText, CString& entryText, UINT commandId) override;
};
