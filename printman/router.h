// The output router: the one place that knows where a job's output goes. Every step of the print
// run that touches the device goes through it, by the job's output kind: the printer driver
// (kind 0), the PostScript engine (kinds 1 and 2) or nothing (kind 3). Once the job is cancelled
// the steps do nothing and answer 0; the document end then aborts the printer's job.
#pragma once

#include "printman/printjob.h"

// Creates the printer's device context and starts the document; 1 on success, 0 on failure
// (then nothing is left open).
int PrnRouterStartDoc(HWND owner, PrintJobBlock* job);
// Ends (or, once cancelled, aborts) the document and deletes the device context; 1 on success.
// A job whose output could not be written or queued reports it with string 12461.
int PrnRouterEndDoc(PrintJobBlock* job);
int PrnRouterBeginSheet(PrintJobBlock* job);
int PrnRouterEndSheet(PrintJobBlock* job, LONG sheetCode);
int PrnRouterBeginPage(PrintJobBlock* job, LONG plate);
// A tile of the current page: the printer driver maps the tile onto the paper (saving the device
// context's state), PostScript starts the tile pass. `rect` (optional) receives the part of the
// page the tile shows, world units.
int PrnRouterBeginTile(PrintJobBlock* job, LONG tile, WorldRect* rect);
// Ends the tile: the printer driver's state comes back, PostScript ends the tile pass.
int PrnRouterEndTile(PrintJobBlock* job, LONG tile, LONG plate);
int PrnRouterEndPage(PrintJobBlock* job);
// The next band of the page into `cell` (world units); *more = 0 after the last.
int PrnRouterNextBand(PrintJobBlock* job, LONG* more, WorldRect* cell);
// 1 while the job goes on (not cancelled, a kind that prints).
int PrnRouterContinue(PrintJobBlock* job);
// Moves and scales the device mapping (printer driver): offsets in world units, scales in percent.
int PrnRouterTransform(PrintJobBlock* job, LONG dx, LONG dy, LONG sx, LONG sy);
// The printer's marks around the current cell (the cell of the PostScript engine's job record):
// registration marks, file information, densitometer strips and colour bar of the plate at
// `platePosition`, the crop marks, the page number. A printer driver draws them on its device,
// PostScript through the printer writes them; PostScript into a file has none.
void PrnRouterSheetMarks(PrintJobBlock* job, LONG unused, LONG platePosition);
void PrnRouterCropMarks(PrintJobBlock* job);
void PrnRouterPageNumber(PrintJobBlock* job);
// The page number of the first page cell of the current sheet on a one-page-a-sheet layout; 0
// otherwise.
LONG PrnFirstPageOfSheet(const PrintJobBlock* job);
// 1 when the client wants `page` in the other orientation than the paper's.
int PrnOrientationDiffers(PrintJobBlock* job, LONG page);
// Turns the paper for the coming sheet (one page a sheet only): the printer driver takes the
// other orientation in its device mode, PostScript through the printer turns its coordinates.
// The job's paper follows, so that the next sheet is compared with the turned paper.
void PrnRouterResetOrientation(PrintJobBlock* job);
// The tiles of the job's print area; 1 when TileCount changed.
int PrnRouterComputeTiles(PrintJobBlock* job, double scale);
// The printer's draw context (kind 0).
void PrnRouterInitDrawContext(PrintJobBlock* job);
// 0 to 3 a process plate, 4 a spot plate, 5 no separations.
int PrnPlateKind(const PrintJobBlock* job, const PrnEngineState* state);
// The output kind the router acts on.
int PrnRouterKind(const PrintJobBlock* job);
// The CellsDrawn count of the last printer document.
LONG PrnRouterLastCellsDrawn();
