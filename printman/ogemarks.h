// Printer's marks on printers that print through their driver: registration marks, crop marks,
// densitometer strips, the colour bar, the file information and page numbers around the current
// cell of a sheet. The cell is the PostScript engine's job record's (printman/psoutput.h), so
// both kinds of output draw the marks at the same points. Everything is drawn on the job's
// printer device context, whose state every routine saves and restores, except the colour bar,
// which goes through the job's output pipeline in CMYK.
#pragma once

#include "printman/printjob.h"

// Registration marks, file information, densitometer and colour bar, each when its option of
// Flags2 is set; `platePosition` is the plate's place among the plates (0 to 3 and more).
void MarkDrawPageMarks(PrintJobBlock* job, LONG unused, LONG platePosition);
// Eight crop lines off the cell's corners: 24 points long and 0.15 inch out for one block on the
// sheet, 8 points and 0.05 inch when blocks repeat across or down.
void MarkDrawCropMarks(PrintJobBlock* job);
// The number of the cell's page, 0.1 inch under its middle.
void MarkDrawPageNumber(PrintJobBlock* job);
