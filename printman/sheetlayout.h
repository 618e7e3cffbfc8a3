// Sheet layouts: the plan of a job's sheets (which cells each sheet has, where they lie on the
// paper, which page goes into which cell, copies and collation) and the cursors the print run
// walks it with.
//
// Rectangles are world units, y up, the paper centred on the origin. Page indexes in a cell entry
// point into the job's page list; the special indexes are PrnCellEmpty, PrnCellGroupMarks and
// PrnCellSheetMarks.
#pragma once

#include "printman/printjob.h"

#include <vector>

enum : LONG { PrnCellEmpty = -5, PrnCellGroupMarks = -15, PrnCellSheetMarks = -20 };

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
    LONG Tiling = 0;
    WorldRect PageRect{};
    LONG PageCount = 0;
    LONG MarginsComputed = 0;
    LONG NupRequested = 0;
};

struct PrnCellEntry {
    LONG PageIndex = PrnCellEmpty;
    LONG Rotation = 0; // 0 or 180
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
    std::vector<WorldRect> FrontRects; // CellsPerSheet rectangles, the same on every sheet
    std::vector<PrnCellEntry> FrontCells; // CellCount entries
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
// Builds the plan; 0 when the spec's template cannot be made.
int PrnLayoutBuild(SheetLayout* layout, const SheetLayoutSpec* spec);
// Moves to the next sheet (or copy of it); 1 while there is one.
int PrnLayoutNextSheet(SheetLayout* layout, SheetCursor* cursor);
// A copy of the plan to walk its sheets once, from before the first sheet, without copies (for
// looking at the sheets without moving the job's own cursors).
SheetLayout PrnLayoutWalkCopy(const SheetLayout* layout);
// Moves to the next cell of the current sheet; 1 while there is one, 0 (and back to the first
// cell) after the last.
int PrnLayoutNextCell(SheetLayout* layout, CellCursor* cursor);
// The gap between `count` cells of `size` spread over `length` (start for fewer than 2 cells);
// below 1 it is 0.
LONG PrnLayoutGap(LONG start, LONG count, LONG size, LONG length);
// The width and height of one page group of the job's layout.
SIZE PrnLayoutGroupSize(const PrintJobBlock* job);
// Centres the n-up grid on the paper, shrinking the groups when they do not fit.
void PrnComputeNupMargins(PrintJobBlock* job);
