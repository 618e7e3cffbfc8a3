// The two-colour pattern editor: a modal dialog in which the user paints a square one-bit
// pattern cell by cell and appends it to the pattern file.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

// Template and help context of the dialog.
enum : UINT { IDD_PATTERN_EDITOR = 22533 };

// Controls of the dialog.
enum : int {
    IDC_PATEDIT_HELP = 9,
    IDC_PATEDIT_AREA = 22544,   // hidden; only gives the drawing area
    IDC_PATEDIT_GRID16 = 22545, // grid sizes 16, 32, 64: ids 22545 to 22547
    IDC_PATEDIT_PEN1 = 22548,   // pen sizes 1, 2, 4, 8: ids 22548 to 22551
};

// The editor's work: a square of grid x grid cells, 8 bytes a row whatever the grid, a bit 0
// black and a bit 1 white, leftmost cell in the high bit.
struct PatternEditState {
    BYTE bits[512];
    int grid; // 16, 32 or 64
    int pen;  // 1, 2, 4 or 8
};

// All white, grid 32, pen 1; a valid square pattern of side 16, 32 or 64 is copied in and sets
// the grid.
void PatEditInit(PatternEditState* state, MemHandle current);
// A new grid size (16, 32 or 64; others are ignored) clears the work to white.
void PatEditSetGrid(PatternEditState* state, int grid);
// Whether cell (column, row) is black.
bool PatEditCellIsBlack(const PatternEditState* state, int column, int row);
// Where edge index (0 to grid) of the cells falls in the area, across (vertical false: x) or down
// (true: y): left + index x width / grid, rounded down.
LONG PatEditCellEdge(const RECT& area, int index, int grid, bool vertical);
// Paints the pen's square under point (area coordinates as the dialog's) black or white.
// Returns whether a cell of the grid was touched; changed gets the touched cells' rectangle,
// clipped to the area.
bool PatEditPaint(PatternEditState* state, const RECT& area, POINT point, bool black, RECT* changed);
// A new pattern block of the work (grid x grid), or 0 when memory is short.
[[nodiscard]] MemHandle PatEditBuildPattern(const PatternEditState* state);

// Runs the editor on the current pattern (0 for none); returns the index of the new pattern in
// the pattern file, or -1 on cancel or when it could not be added.
int PatternEditor(HWND owner, MemHandle current);
