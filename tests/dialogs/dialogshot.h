// Checks of a dialog as drawn on the screen: each control of its template stands where the
// template puts it (dialog units mapped by the dialog) and shows something there besides the
// dialog's background.
#pragma once

#include "platform/window/winuser.h"

#include <initializer_list>
#include <string>
#include <vector>

// A control of a dialog template: its id and rectangle in dialog units. Combo boxes keep the
// height of their closed field and list boxes a whole number of rows: for them only the
// top-left corner and the width are compared; a bitmap button sized to its picture keeps its
// own width.
struct TemplateItem {
    int nId;
    RECT rcUnits;
    bool bOwnHeight = false;
    bool bOwnWidth = false;
};

// Redraws the screen, saves it as <test name>-<step>.png in the test output folder, and
// expects the window shown and every item's window at its template rectangle with a pixel there
// that is not the dialog background.
void ExpectDrawnAsTemplate(HWND hDlg, const char* step, std::initializer_list<TemplateItem> items);
void ExpectDrawnAsTemplate(HWND hDlg, const char* step, const std::vector<TemplateItem>& items);
