// Sheet layouts: the plan of a job's sheets (which cells each sheet has, where they lie on the
// paper, which page goes into which cell, copies and collation) and the cursors the print run
// walks it with.
//
// Rectangles are world units, y up, the paper centred on the origin. Page indexes in a cell entry
// point into the job's page list; the special indexes are PrnCellEmpty, PrnCellGroupMarks and
// PrnCellSheetMarks.
#pragma once

#include "printman/customlayout.h"
#include "printman/printjob.h"

#include <vector>

// What a build starts from (filled by PrnLayoutDescribe and PrnLayoutSetType).
struct SheetLayoutSpec {
    LONG MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    WorldRect PaperRect{};
    LONG GutterX = 0, GutterY = 0;
    LONG GroupsAcross = 1, GroupsDown = 1;
    LONG SameOrder = 0;
    LONG PrinterDuplex = 0;
    LONG Copies = 1;
    LONG Collate = 0;
    LONG TemplateCode = 1;
    LONG TemplateAcross = 1, TemplateDown = 1;
    LONG TemplateOptionB = 0; // the template prints on one side only
    LONG Tiling = 0;
    LONG SheetOption = 1;     // the request's: the book template keeps one-sided pages in order
    LONG TemplateGapX = 0;    // the gap inside a group: the custom layout's between its columns
    WorldRect PageRect{};
    LONG PageCount = 0;
    LONG MarginsComputed = 0;
    LONG TemplateGapY = 0;    // and between its rows
    std::vector<PrnCellEntry> CustomFront, CustomBack; // the custom layout's cells
    LONG NupRequested = 0;
};

struct SheetLayout {
    LONG Copies = 1;
    DWORD LayoutFlags = 0; // bit 0 SameOrder, bit 1 PrinterDuplex, bit 2 Collate
    LONG TwoSided = 0;
    WorldRect PaperRect{};
    LONG CellIndex = 0;
    LONG SheetIndex = -1;
    LONG CopyIndex = 0;
    LONG Side = 0;
    LONG SheetCount = 0;
    LONG CellsPerSheet = 0;
    LONG GroupWidth = 0, GroupHeight = 0;
    LONG CellCount = 0;
    // CellsPerSheet rectangles of each side, the same on every sheet; no back when one-sided.
    std::vector<WorldRect> FrontRects, BackRects;
    // CellCount entries of each side: page cells, then group marks cells, then the sheet marks.
    std::vector<PrnCellEntry> FrontCells, BackCells;
    WorldRect SheetBounds{};
    LONG PageCount = 0;
    LONG PagesPerSheet = 0;
};

struct SheetCursor {
    LONG Last = 0;
    LONG First = 0;
    LONG Index = 0;
    WorldRect Rect{};
};

struct CellCursor {
    LONG PageIndex = 0;
    LONG Rotation = 0;
    WorldRect Rect{};
    LONG GlobalIndex = 0;
    LONG MarksPage = 0;
};

// The layout type of a custom layout (the job block's CustomLayout).
constexpr LONG PrnLayoutCustom = 4096;

constexpr DWORD PrnLayoutSameOrder = 1;
constexpr DWORD PrnLayoutPrinterDuplex = 2;
constexpr DWORD PrnLayoutCollate = 4;

SheetLayout* PrnLayoutNew();
void PrnLayoutFree(SheetLayout* layout);
SheetLayout* PrnLayoutDuplicate(const SheetLayout* layout);
// Fills the spec from the job block; the job's margins are first computed for n-up when asked
// and raised to half the unprintable edges.
void PrnLayoutDescribe(SheetLayoutSpec* spec, PrintJobBlock* job);
// The template of a layout type with the groups of an n-up grid; 0 for a type not built here.
int PrnLayoutSetType(SheetLayoutSpec* spec, LONG layoutType, LONG rows, LONG columns);
// Builds the plan; 0 when the spec's template cannot be made. The fold layouts place their pages
// turned and ordered for folding; the book layout prints both sides. Free placement (layout 9)
// keeps the cells placed before and gives a layout without cells one cell, the page centred.
int PrnLayoutBuild(SheetLayout* layout, const SheetLayoutSpec* spec);
// Describes, types and builds the job's own layout; with tiling the sheets are the tiles. 0 when
// the job's layout type has no plan or memory runs out.
int PrnLayoutBuildForJob(PrintJobBlock* job);
// Moves to the next sheet (or copy of it); 1 while there is one.
int PrnLayoutNextSheet(SheetLayout* layout, SheetCursor* cursor);
// A copy of the plan to walk its sheets once, from before the first sheet, without copies (for
// looking at the sheets without moving the job's own cursors).
SheetLayout PrnLayoutWalkCopy(const SheetLayout* layout);
// Moves to the next cell of the current sheet; 1 while there is one, 0 (and back to the first
// cell) after the last.
int PrnLayoutNextCell(SheetLayout* layout, CellCursor* cursor);
// One sheet back: the front before the back of a sheet when the printer prints both sides, else
// the sheet before (from the first to the last front). 1 when the first sheet is reached.
int PrnLayoutPrevSheet(SheetLayout* layout, SheetCursor* cursor);
// The sides of the grid of `rows` by `columns` page groups on which the cell just taken (a
// group's marks cell) lies; the printer's marks may mark only those outer edges.
constexpr DWORD PrnEdgeTop = 0x80, PrnEdgeRight = 0x100, PrnEdgeBottom = 0x200, PrnEdgeLeft = 0x400;
DWORD PrnLayoutEdgeFlags(const SheetLayout* layout, LONG rows, LONG columns);
// The gap between `count` cells of `size` spread over `length` (start for fewer than 2 cells);
// below 1 it is 0.
LONG PrnLayoutGap(LONG start, LONG count, LONG size, LONG length);
// The width and height of one page group of the job's layout.
SIZE PrnLayoutGroupSize(const PrintJobBlock* job);
// Centres the n-up grid on the paper, shrinking the groups when they do not fit.
void PrnComputeNupMargins(PrintJobBlock* job);
