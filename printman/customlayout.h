// Custom layouts: a grid of cells, across and down with gaps between them, each cell holding a
// page number of the sheet's group of pages (or nothing) and an upright or upside-down turn,
// with a second grid for the back of the sheet when the layout is two-sided. The job block keeps
// the current one; custom layouts are stored by name in the print configuration file, and the
// built-in layouts fill the same record with their fixed grids.
//
// Functions return 1 for success and 0 for failure. A layout that cannot be loaded leaves the
// record as it was.
#pragma once

#include "platform/system/types.h"

#include <string>
#include <vector>

// The special page indexes of a cell: an empty cell, the marks cell of a group of pages and the
// marks cell of the whole sheet.
enum : LONG { PrnCellEmpty = -5, PrnCellGroupMarks = -15, PrnCellSheetMarks = -20 };

// A cell of a layout: a page index (in a custom layout's grid the 1-based page number within the
// group) or a special index, and the turn of the page in degrees (0 or 180).
struct PrnCellEntry {
    LONG PageIndex = PrnCellEmpty;
    LONG Rotation = 0;
};

struct CustomLayout {
    LONG Across = 1; // 1 to 32
    LONG Down = 1;   // 1 to 32
    std::vector<PrnCellEntry> FrontCells{PrnCellEntry{1, 0}}; // Across x Down, row 0 at the top
    std::vector<PrnCellEntry> BackCells;  // the same when TwoSided, else empty
    LONG TwoSided = 0;
    LONG GapAcross = 0; // world units
    LONG GapDown = 0;
};

// Fills the record with the grid of built-in layout `layoutCode` (1 to 7); other codes leave it.
void PrnCustomFromBuiltIn(CustomLayout* record, LONG layoutCode);
// Reads the stored layout `name` (compared without case) into the record; 0 when no layout of
// that name is stored or its grid size lies outside 1 to 32. Stored lists longer than the grid
// give their first values only; missing values leave cells at page 0, turn 0.
int PrnCustomLoad(CustomLayout* record, const char* name);
// Stores the record under `name`.
int PrnCustomSave(const CustomLayout* record, const char* name);
// Removes the stored layout; 1 when it was stored.
int PrnCustomDelete(const char* name);
// The names of the stored layouts in the order of the file.
std::vector<std::string> PrnCustomNames();
// The stored name that equals `name` without case; empty when there is none.
std::string PrnCustomFind(const char* name);
