// CPOSPalette: the main frame's on-screen colour palette. A WCelPalette whose cells are the
// entries of the current colour palette; a left click on a cell gives the selected objects that
// fill, a right click that outline colour, the no-fill cell removes them. It also keeps the
// cells in step with the palette when entries are moved, edited or deleted, and makes, opens
// and saves palette files. It is the animation cel palette of the main frame.
#pragma once

#include "bars/palette/celpalette.h"

struct ColorContext;

class CPOSPalette : public WCelPalette {
    DECLARE_DYNAMIC(CPOSPalette)
public:
    enum : UINT {
        IDS_CAPTION = 259,
        IDM_CONTEXT = 515,
        ID_APPLY_OUTLINE = 33154,
        ID_APPLY_FILL = 33155,
        ID_CUSTOMIZE = 33156,
        ID_SHOW_FIRST = 33157,
        ID_SHOW_LAST = 33158,
        ID_EDIT_COLOR = 33159,
        ID_DELETE_COLOR = 33160,
        ID_NEW_PALETTE = 33161,
        ID_OPEN_PALETTE = 33162,
        ID_SAVE_PALETTE = 33163,
        ID_SAVE_PALETTE_AS = 33164,
        ID_PALETTE_NOTHING = 32998,
        ID_CUSTOMIZE_PALETTE = 53354,
    };
    // The title of the colour dialog that edits a cell from the bar.
    enum : UINT { IDS_EDIT_TITLE = 247 };

    CPOSPalette() = default;

    // Makes the bar at the bottom of the frame with a cell for every entry of the context's
    // current palette, and gives it its caption.
    BOOL Create(CFrameWnd* frame, ColorContext* context);
    // The bar's notifications (WM_CELPALETTE), forwarded by the main frame; answers 1.
    LRESULT OnPaletteNotify(WPARAM type, LPARAM value);
    // Gives a colour of the current palette (or none) to the active view's selection as fill or
    // outline; a beep and nothing else without an active view. FALSE when nothing was applied.
    BOOL ApplyColor(BOOL none, BOOL fill, int cell);
    // The cells follow the palette's entry count and repaint.
    void Refresh();
    // Edits the cell's colour with the colour dialog (its title the string, none for 0); FALSE
    // when cancelled or without a colour dialog.
    BOOL EditColor(int cell, UINT nTitleId);
    // A new or an opened palette file becomes the user palette, which the bar then shows; a
    // modified palette is replaced only when the user lets its changes go.
    BOOL OpenPalette(BOOL bNew);
    // Writes the user palette, under a new name when asked.
    BOOL SavePalette(BOOL bSaveAs);
    // The context menu of the palette's own commands.
    void ContextMenu(int x, int y) override;

    // The cell painter handed to the bar: the crossed no-fill cell below 0, else the entry.
    static void DrawPaletteCell(HDC hdc, const RECT* rect, int cell, void* context);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int currentCount() const;

    ColorContext* m_context = nullptr;
};
