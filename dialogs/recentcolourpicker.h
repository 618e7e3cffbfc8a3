// Two controls a tool bar hosts through its item interface:
//
// CRecentColourPicker, a recent-value picker whose values are colours: values 0 to 99 are
// entries of a palette, values from 100 up custom colours whose ColorValue the value's data
// names. All pickers share one ring of the four most recent colours and keep one another in
// step. The application derives its own picker, which supplies the palette and keeps the ring in
// the settings; the base leaves the palette empty.
//
// CToolBarFrameWnd, an empty transparent frame window of 600 x 100 pixels that a bar places
// for command 33014; it draws nothing of its own.
//
// User-interface thread only.
#pragma once

#include "bars/toolbar/toolbarcontrol.h"
#include "colour/colour.h"
#include "platform/framework/frame.h"

#include <map>
#include <vector>

struct ColorContext;

class CRecentColourPicker : public WToolBarMruCtrl {
public:
    enum : int {
        kControlId = 19397,
        kWidth = 90,
        kHeight = 22,
        kCellSize = 15,
        kStyle = 0x408,
        kPaletteValues = 100, // values below are palette entries
        kRows = 7,
        kColumns = 6,
        kRecent = 4,
    };
    enum : UINT { IDS_OTHER_CAPTION = 256 };

    static WToolBarItem* Make() { return new CRecentColourPicker; }

    CRecentColourPicker();
    ~CRecentColourPicker() override;

    // Creates the picker in the bar at (x, y), lists it and shows the recent colours.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;

    void OnValueChosen() override;
    void OnValueHover() override {}
    void OnValueDataReleased(const DWORD* data) override;
    void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom) override;
    void OnOtherChosen() override;

    // Takes a colour as the colour dialog gives it (see OnOtherChosen).
    void TakeColour(const ColorValue& colour);

    void GetColour(ColorValue* colour) const { *colour = m_colour; }
    const BYTE* GetDisplayColour() const { return m_display; }
    ColorContext* GetPalette() const { return m_palette; }
    void SetPalette(ColorContext* palette) { m_palette = palette; }

    // The four recent values, oldest first.
    static std::vector<int> RecentValues();
    // Adds a value to the shared ring: it takes the ring index in both halves and the index
    // moves on.
    static void AddRecent(int value);
    // The colour a value's data names, or null.
    static const ColorValue* ColourOfData(DWORD data);

protected:
    ColorContext* m_palette = nullptr;

private:
    void RecomputeDisplay();
    // A copy of the colour as data a picker can hold.
    static DWORD NewColourData(const ColorValue& colour);
    // Makes a copy of the colour a new custom value of the picker, current without notice.
    void AdoptCustomColour(const ColorValue& colour);

    ColorValue m_colour{ClrModelRGB, 5, 0, {0, 0, 0, 0}};
    BYTE m_display[3] = {0, 0, 0};
};

// What the recent-colour pickers share, with a reset for tests.
struct RecentColourShared {
    std::vector<CRecentColourPicker*> pickers;
    // At program start the recent colours are palette entries 0 to 3.
    int ring[2 * CRecentColourPicker::kRecent] = {0, 1, 2, 3, 0, 0, 0, 0};
    int ringIndex = 0;
    std::map<DWORD, ColorValue> colours; // the custom colours the pickers' values name
    DWORD nextData = 1;
};
RecentColourShared& RecentColourState();
void RecentColourResetState();

class CToolBarFrameWnd : public CFrameWnd, public WToolBarControl {
public:
    enum : int { kWidth = 600, kHeight = 100 };
    static WToolBarItem* Make() { return new CToolBarFrameWnd; }

    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;

protected:
    // The bar owns the item: the window's end does not delete it.
    void PostNcDestroy() override {}
};
