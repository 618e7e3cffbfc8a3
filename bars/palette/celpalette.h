// WCelPalette: the dockable bar of colour cells. A WToolBar whose client area is covered by a
// WCelBar grid; the owner supplies the number of cells and a drawing callback, and the bar
// reports clicks and its commands to the owner as WM_CELPALETTE notifications. It docks along
// a whole side of the frame in one or more rows (or columns) or floats with a chosen number of
// rows and columns, and keeps its placement and appearance in the profile.
#pragma once

#include "bars/palette/palsettings.h"
#include "bars/palette/wtoolbar.h"

#include <memory>

class WCelBar;

// Draws one cell: device context, rectangle, cell value, the callback data.
typedef void (*CelPaletteDrawProc)(HDC hdc, const RECT* rect, int cell, void* userData);

// Filled by the owner and read once by Create.
struct CelPaletteDescriptor {
    int cellWidth = 0;   // 0: 16
    int cellHeight = 0;  // 0: 16 (both must be non-zero to be used)
    int cellCount = 0;
    UINT dockBarId = 0;  // default side, replaced by the stored settings
    CelPaletteDrawProc drawProc = nullptr;
    void* userData = nullptr;
    DWORD reserved = 0;
};

// The bar's geometry, handed to the grid when it is made.
struct PaletteLayout {
    DWORD style = 0;
    int originX = 0, originY = 0;
    int length = 0;
    int one = 1;
    int swatchWidth = 0, swatchHeight = 0;
    int cellWidth = 0, cellHeight = 0;
    int rows = 0, columns = 0;
    int visibleLength = 0;
    int zero = 0;
    UINT dockBarId = 0;
    int orientation = 1;  // 1 horizontal, 2 vertical
    int cellCount = 0;
};

// Code 16's record, valid during the notification.
struct PaletteChoice {
    int noFill;
    int button;  // 1 left, 0 right, -1 the no-fill cell of a command
    int cell;
};

// Notifications to the owner: (WM_CELPALETTE, code, value).
enum : UINT { WM_CELPALETTE = 20630 };
enum : int {
    CPN_MOVED = 2,          // a cell dragged onto another (from low word, to high word)
    CPN_SELECTED = 4,       // the selected cell
    CPN_COMMAND5 = 5,
    CPN_COMMAND6 = 6,
    CPN_COMMAND7 = 7,
    CPN_COMMAND8 = 8,
    CPN_HOVER = 9,          // the hovered cell
    CPN_CHOICE = 16,        // a PaletteChoice*
    CPN_SELECTED17 = 17,    // the selected cell
};

// The bar's own commands (its context menu).
enum : UINT {
    ID_CELPAL_CMD7 = 53272,
    ID_CELPAL_CMD8 = 53273,
    ID_CELPAL_CMD6 = 53274,
    ID_CELPAL_CMD5 = 53275,
    ID_CELPAL_CMD17 = 53278,
    ID_CELPAL_CMD4 = 53279,
    ID_CELPAL_SCROLL_END = 53281,
    ID_CELPAL_CHOOSE_LEFT = 53282,
    ID_CELPAL_CHOOSE_RIGHT = 53283,
    ID_CELPAL_SCROLL_START = 53284,
};

class WCelPalette : public WToolBar {
    DECLARE_DYNAMIC(WCelPalette)
public:
    enum : UINT { IDM_CELPALETTE = 21512 };
    enum : DWORD { HELP_CONTEXT_ID = 0x54010002 };

    WCelPalette();
    ~WCelPalette() override;
    WCelPalette(const WCelPalette&) = delete;
    WCelPalette& operator=(const WCelPalette&) = delete;

    // Makes the bar and its grid where the stored settings say (writing the defaults when there
    // are none). FALSE when a window cannot be made.
    BOOL Create(CFrameWnd* frame, const CelPaletteDescriptor& descriptor, UINT windowId, BOOL noNullFill);
    // Shows or hides the bar at once; the settings' show flag takes the value.
    int Show(int flag);
    void SetColorCount(int n);
    int ApplySettings(const PaletteSettings& settings);
    // The settings' wells flag, -1 without a window.
    int GetWellsState() const;
    BOOL SaveSettings(CFrameWnd* frame);
    // The first call after the main window appeared shows a floating bar as stored; a docked
    // bar docks again at its side for the frame's new size, keeping its selected cell.
    void Refit(LPCRECT rect);
    void Repaint();
    int ScrollToStart();
    int ScrollToEnd();
    // The selected or the last right-clicked cell, -2 for the no-fill cell, -1 for none.
    int GetLeftChoice() const;
    int GetRightChoice() const;
    BOOL IsHorizontalSide() const;

    virtual void DrawCell(CDC* dc, int cell, const RECT& rect);
    // Shows the bar's menu at a client point; its commands come back to the bar.
    virtual void ContextMenu(int x, int y);

    void DockAt(UINT dockBarId, LPCRECT rect) override;
    void FloatAt(int x, int y, DWORD style) override;
    CSize CalcVertSize() override;
    CSize CalcHorzSize() override;
    CSize CalcFloatSize(BOOL horizontal) override;
    void FitFloatRect(CRect& rect, BOOL measureOnly) override;

    WCelBar* GetGrid() const { return m_grid.get(); }
    const PaletteSettings& GetSettings() const { return *m_settings; }
    const PaletteLayout& GetLayout() const { return *m_layout; }
    UINT GetCurrentSide() const { return m_currentSide; }
    int GetCellSize() const { return m_cellWidth; }
    int GetDockedRows() const { return m_dockedRows; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the first pop-up of a menu of the resource library at a client point; its commands
    // come to the bar.
    void TrackMenu(UINT menuId, int x, int y, UINT flags);
    // Sends (WM_CELPALETTE, code, value) to the owner, else the frame.
    LRESULT Notify(int code, LPARAM value);

private:
    LRESULT onGridNote(WPARAM code, LPARAM lParam);
    // The docked sizes from the frame's current client area.
    void computeDockedSizes();
    // The grid fills the client area inside the bar's border.
    void placeGrid();
    void chooseByCommand(BOOL left);
    // A cell of the grid's choice queries as the owner sees it.
    int choiceOf(int cell) const;
    static int dialogFrame();

    std::unique_ptr<PaletteSettings> m_settings;
    BOOL m_noNullFill = FALSE;
    std::unique_ptr<PaletteLayout> m_layout;
    std::unique_ptr<WCelBar> m_grid;
    DWORD m_reserved = 0;
    UINT m_currentSide = 0;
    int m_showAtStart = 1;
    CelPaletteDrawProc m_drawProc = nullptr;
    void* m_callbackData = nullptr;
    int m_dockedRows = 1;
    int m_dockedColumns = 1;
    int m_vertWidth = 0, m_vertHeight = 0, m_horzWidth = 0, m_horzHeight = 0;
    int m_floatWidth = 0, m_floatHeight = 0;
    int m_cellWidth = 16;
    int m_cellHeight = 16;
    BOOL m_refitting = FALSE;
};
