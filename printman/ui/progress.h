// Progress of a running job and its cancellation: a modeless dialog with a bar, four lines and
// Cancel, or the client's progress callback instead. Progress is counted in work units against a
// total estimated from the pages; Cancel sets the job's Cancelled byte, which every later report
// returns.
#pragma once

#include "printman/printjob.h"

// The dialog's message that draws the bar: wParam the percentage.
constexpr UINT PrnMsgProgressPercent = 20481;

// 1 when a dialog was created or the client reports progress itself; 0 when a dialog exists
// already or cannot be created.
int PrnProgressOpen(HWND owner, PrintJobBlock* job);
// Destroys the dialog; the result of destroying it, 0 when there is none.
int PrnProgressClose(PrintJobBlock* job);
// The counters and the expected total.
void PrnProgressReset(PrintJobBlock* job);
// Total times TileCount when tiling.
void PrnProgressScaleForTiles(PrintJobBlock* job);
// One unit done (pages of the router, items of the pipeline); 1 to stop, 0 to go on.
int PrnProgressStep(PrintJobBlock* job);
// The same as a draw-context hook (data: the job block).
int CALLBACK PrnProgressStepHook(void* data);
// Shows the percentage and the texts (each optional: a given text replaces the computed line) and
// handles pending messages; 1 to go on, 0 when the job is cancelled.
int PrnProgressUpdate(PrintJobBlock* job, int percent, LONG page, LONG reserved, LPCSTR pageText, LPCSTR plateText,
                      LPCSTR thirdText);
// The percentage done (limited to 99 while the application bands, else 100).
int PrnProgressPercent(const PrintJobBlock* job);
// A task-modal message box without owner.
void PrnRunMessage(LPCSTR text, LPCSTR caption);
