// The PostScript engine's records of a print job and the ways its output leaves: the engine's
// job record and state, the job's colour and font lists and each page's colour list live beside
// the job block (in its engine state) from the engine start to its stop. The job record is
// filled from the block's settings before the document starts; its output goes through the
// printer's pass-through escape (PostScript through the printer) or into the multimedia file of
// the block (PostScript into a file). A write that falls short cancels the job, and once the job
// is cancelled nothing more is written.
#pragma once

#include "printman/printjob.h"
#include "printman/reslist.h"
#include "psengine/psengine.h"

#include <memory>
#include <vector>

struct PrnPsOutput {
    PrnJob Job;
    PSJobState State;
    PSPlateList Colors; // the job's colour list (printman/reslist.h)
    std::unique_ptr<PSFontResources> Fonts;
    ResNameList FileNames; // the files that the pages' images are linked to
    std::vector<PSPlateList> PageColors; // the colour list of each page entry
    std::vector<WorldRect> PageBounds;   // the bounds of each page entry
    std::vector<LONG> PageNumbers;       // the number printed for each page entry
    std::string CellName;                // the named page of the current cell (Job.CellName)
    std::vector<char> Block;             // a pass-through block being sent
    bool WriteFailed = false;            // the output took fewer bytes than given
};

// The engine's records of the job block; null before PrnEngineStart and after PrnEngineStop.
PrnPsOutput* PrnPsOf(const PrintJobBlock* job);
// The client's open multimedia file that PostScript into a file is written to (the request's
// ExtOutput when its ExtValid is set; not owned); null without.
HMMIO PrnPsFileOf(const PrintJobBlock* job);
// Creates them (empty lists) in an engine state; 0 when memory runs out.
int PrnPsCreate(PrnEngineState* state);

// Copies the block's settings into the job record: the route of the output kind, options,
// copies, paper, printable area, page, tiles, resolution, layout, plates, the pages' bounds and
// numbers, and the output procedure. Called before the document starts and before every sheet.
void PrnPsPrepare(PrintJobBlock* job);
// The current cell of the sheet into the job record (the marks are drawn around it).
void PrnPsSetCell(PrintJobBlock* job, const WorldRect& cell, LONG pageIndex);
// The sides of the current cell that get crop marks: all, or with `outerOnly` the outer sides
// of the grid among `sides` (PrnEdge... bits).
void PrnPsSetCropSides(PrintJobBlock* job, bool outerOnly, DWORD sides);

// Writes a text through the engine's write primitive; the results of PSWrite.
int PrnPsWrite(PrintJobBlock* job, const char* text);
// Cancels the job. PostScript sent through the printer first ends with an open string closed,
// "%%Job cancelled" and quit, so that the printer drops the rest.
void PrnPsCancel(PrintJobBlock* job);
