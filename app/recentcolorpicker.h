// CRecentColorPicker: the application's recent-colour picker, the tool-bar item of command 904.
// It resolves palette numbers in the application's colour context, applies the colour the user
// picks (from the four recent colours or through the more-colours dialog) as a uniform fill to
// the selection of the active view, and carries the pickers' shared ring of recent colours in
// the settings from one run to the next: LoadRecentColors reads it once the bars exist, and
// every picker hands it back to the settings store when it is destroyed.
//
// The ring's text form is the four numbers of the ring, oldest first, written and read with the
// format of string 61352.
#pragma once

#include "dialogs/recentcolourpicker.h"

#include "platform/framework/cstring.h"

class CPreferences;

class CRecentColorPicker : public CRecentColourPicker {
public:
    enum : UINT { IDS_RING_FORMAT = 61352 };

    static WToolBarItem* Make() { return new CRecentColorPicker; }

    CRecentColorPicker() = default;
    // Hands the ring to the settings store while the main window exists (the main frame hands
    // it over itself before its bars go).
    ~CRecentColorPicker() override;

    // Reads up to four numbers of the settings' text into the first four ring slots (a slot
    // the text gives no number keeps its value) and shows them in every picker, a number of
    // 100 or more as palette entry 0.
    static void LoadRecentColors(const CPreferences* pPreferences);
    // The ring's four numbers as the settings store them.
    static CString RingText();

    void OnValueChosen() override;
    void OnOtherChosen() override;
    void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom) override;

    // The current colour as a uniform fill of the active view's selection, in one undo step.
    // Nothing without a view or a selection.
    void ApplyToSelection();

private:
    void UseApplicationPalette();
};
