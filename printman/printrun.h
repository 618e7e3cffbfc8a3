// The print run: the engine start and stop of a job block, its page list, the orientation
// question and the resource scan, and PrnPrint, which plays every page of every sheet through the
// client's DrawPage into the output pipeline.
#pragma once

#include "printman/printjob.h"

// ---- Engine start (printengine.cpp) ----

// Allocates the run's records (engine state, sheet layout and cursors, pages, progress) and
// normalises the settings; 1, or 0 when memory runs out (nothing is left allocated then).
int PrnEngineStart(PrintJobBlock* job);
// Frees what PrnEngineStart allocated; 1.
int PrnEngineStop(PrintJobBlock* job);
// Builds PageList and PageCount from the page selection.
void PrnPreparePageList(PrintJobBlock* job);
// Asks whether to turn the paper when the pages' orientation differs from the paper's.
void PrnCheckOrientation(PrintJobBlock* job);
// The same for other pages of a job whose user may have answered already: the answer given
// holds (a yes turns the paper to suit these pages too), and only a job never asked asks.
void PrnRecheckOrientation(PrintJobBlock* job);
// Plays every page once into a resource-scan pipeline for its draw count and bounds and places
// it on the paper; 1, or 0 when cancelled.
int PrnScanResources(PrintJobBlock* job, int scanType, HWND owner, int resetPlacements);
// Forgets the scan (bit 25 of Flags2).
void PrnFreeScanResults(PrintJobBlock* job);
// The index into Pages of the first entry of that page number; 0 when none.
LONG PrnFindPageEntry(const PrintJobBlock* job, LONG pageNumber);

// ---- The run (printrun.cpp) ----

// Runs the job of the request; 1.
int PrnPrint(PrintRequest* request);
// Opens the output pipeline and walks the sheets; 1 to go on, 0 when the pipeline does not open
// or printing failed.
int PrnRunJob(PrintJobBlock* job);
// Pushes the job's colour mapping into the pipeline (also without one in Flags3 when `force` is
// set: grey then) and inserts the stage that leaves out what the job's options do not print.
// The mapping pushed, for PrnPopColorMapping; null when none was pushed.
ColorTransformStep* PrnPushColorMapping(PrintJobBlock* job, WUdxHead* pipeline, int force);
// Pops and frees a mapping PrnPushColorMapping pushed; nothing when either is null.
void PrnPopColorMapping(PrintJobBlock* job, WUdxHead* pipeline, ColorTransformStep* mapping);
// One sheet (all plates); the result of the last page.
int PrnPrintSheet(PrintJobBlock* job);
// One plate of the current sheet.
int PrnPrintSheetPage(PrintJobBlock* job, LONG plate, LONG lastSheet);
// Every cell of the current sheet; 1.
int PrnDrawSheetCells(PrintJobBlock* job, const WorldRect* band, LONG plate);
// The printer's marks of a marks cell (sheet marks, or a page's crop marks and number) as its
// options ask, around the placement of `lastPage` on a one-page sheet, for the print preview,
// which shows the sheet unscaled (a print scaled into the printable area moves them with the pages).
// `layout` is the sheet layout being walked, which has just given the marks cell.
void PrnDrawMarksCell(PrintJobBlock* job, const SheetLayout& layout, LONG plate, const CellCursor& cell, LONG lastPage);
