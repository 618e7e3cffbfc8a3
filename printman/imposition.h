// Imposition: the arithmetic of placing several pages on a sheet. A layout table says which page
// goes into which cell of which sheet side and with which turn (fold layouts turn pages upside
// down so that the sheet can be folded, the book layout prints both sides); the cell division
// splits an area into a grid of cells; the block grid places repeated blocks on the paper; and
// the free-placement operations edit a sheet layout cell by cell.
//
// Lengths are world units, rectangles left, top, right, bottom with y up. Page numbers in a
// table are 0-based indexes into the pages being printed; the special entries are those of
// sheetlayout.h (PrnCellEmpty, PrnCellGroupMarks, PrnCellSheetMarks). Functions return nonzero
// for success. A failed operation leaves the sheet layout it was given as it was.
#pragma once

#include "printman/sheetlayout.h"

#include <vector>

// Layout codes of a table (the sheet layout's template codes).
enum : LONG {
    LayOnePage = 1,     // sequential, one cell
    LayBook = 2,        // 2 x 1: book order on both sides, or sequential on one side
    LayStackedPair = 3, // 1 x 2: the upper page turned
    LayFourTurnedA = 4, // 2 x 2: the upper row turned
    LayFourTurnedB = 5, // 2 x 2: the left column turned
    LayThreeAcross = 6, // 3 x 1, sequential
    LayFreePlacement = 8,
    LayCustom = 9,
};

// What a table is built from.
struct LaySettings {
    LONG LayoutType = LayOnePage;
    LONG Columns = 1, Rows = 1;
    LONG OneSided = 1;
    LONG Book = 1;        // the book layout printed on one side keeps the pages in order
    LONG GutterX = 0;     // added once to the sheet width (not once per gap); the custom
                          // grid's gap between neighbouring cells
    WorldRect PageRect{};
    LONG PageCount = 0;
    LONG GutterY = 0;     // likewise for heights and rows
    WorldRect CellInsets{}; // kept free inside every cell of the fixed layouts (left, top, right,
                            // bottom; left and right change places on the back)
    // The custom order: Columns x Rows cells, top row first, each a 1-based page number within
    // the sheet's group of pages (below 1: an empty cell) and a turn in degrees.
    std::vector<PrnCellEntry> FrontOrder, BackOrder;
};

// The plan of one layout: which page is in which cell of every sheet side.
struct LayTable {
    LONG SheetCount = 0;
    LONG TwoSided = 0;
    LONG CellsPerSide = 0;
    LONG InnerWidth = 0, InnerHeight = 0; // the cell size of the last side divided
    LONG EntryCount = 0;                  // SheetCount x CellsPerSide
    std::vector<WorldRect> FrontRects, BackRects; // CellsPerSide each; no back when one-sided
    // Entry k of sheet s at s x CellsPerSide + k, in cell rectangle k.
    std::vector<PrnCellEntry> FrontEntries, BackEntries;
};

// ---------------------------------------------------------------------------------------------
// Tables

// A new empty table, or null when memory runs out; LayTableFree releases it (null is harmless).
LayTable* LayTableCreate();
void LayTableFree(LayTable* table);
// Fills the table for the settings' layout type, dividing `sheetRect` into the cells. The book
// layout on one side without the book flag starts with a blank cell and adds that cell to the
// settings' page count. 0 for a type without a table (free placement, unknown types), for no
// cells, or when memory runs out.
int LayTableBuild(LayTable* table, const WorldRect& sheetRect, LaySettings* settings);
// The sheet size the layout type needs for the settings' page rectangle.
SIZE LaySheetSizeForPage(const LaySettings* settings);

// ---------------------------------------------------------------------------------------------
// Grids

// Divides `area` less `margins` into columns x rows cells, each less `insets`; the back side
// mirrors the left and right margins and insets. Writes the cells top row first, each row left to
// right, into `rects` when given; returns the inner size of a cell. margins and insets may be
// null (no margins, no insets).
SIZE LaySplitIntoCells(WorldRect* rects, LONG columns, LONG rows, const WorldRect& area, const WorldRect* margins,
                       const WorldRect* insets, bool back);
// Places rows x columns blocks of `block`'s size on `paper`, `gx` and `gy` apart, from the left
// margin (the right one when mirrored), the top row first. The grid hangs from the top margin
// within `availableHeight`; a full-size grid hangs from the top whether or not it fits, otherwise
// it rests on the bottom margin once it does not. `margins` holds the four margins in its fields.
void LayComputeCellGrid(WorldRect* rects, const WorldRect& paper, const WorldRect& margins, LONG availableHeight,
                        LONG columns, LONG rows, const WorldRect& block, LONG gx, LONG gy, bool fullSize, bool mirror);

// ---------------------------------------------------------------------------------------------
// Free placement (a sheet layout edited cell by cell)

// Page cells of one sheet.
LONG LayGetCellCount(const SheetLayout* sheet);
// Rebuilds with n page cells when n differs; the result of the rebuild, or 1 when nothing changed.
int LaySetCellCount(SheetLayout* sheet, LONG n);
// Rebuilds with every cell of a side showing the same page, or not, when that changes.
int LaySetRepeatPage(SheetLayout* sheet, LONG repeat);
// The rectangle of an entry of one sheet: index >= 0 on the front, index i < 0 entry -1 - i of
// the back; reduced modulo the entries of a sheet. 0 (and an empty rectangle) for a side that
// has no entries.
int LayGetCellRect(const SheetLayout* sheet, LONG index, WorldRect* out);
// Stores the rectangle of a page cell (same indexing) and of its frame entry, and recomputes the
// bounds of that side.
int LaySetCellRect(SheetLayout* sheet, LONG index, const WorldRect& rect);
// Makes a free-placement layout of n page cells a sheet (without repeat at most one a page), each
// with its frame entry and one bounds entry; the rectangles of the cells kept are kept, new ones
// follow the previous half an inch right and down. 0 for no cells or when memory runs out.
int LayRebuild(SheetLayout* sheet, LONG n, LONG repeat, LONG twoSided);
// The union of the page cells of the first sheet of a side into every bounds entry of that side.
void LayUpdateBounds(SheetLayout* sheet, bool back);
