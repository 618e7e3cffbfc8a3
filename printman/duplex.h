// Manual two-sided printing: a job whose layout prints both sides on a printer that cannot turn
// the paper prints all fronts, asks the user to put the stack back, and prints the backs. How a
// printer delivers its paper is a seven-digit setup that the print wizard (a program of its own,
// run once per printer) writes into the print profile under the printer's name; the setup says
// in which order each side's sheets print, which side comes first, and where a guide page and a
// blank page go.
#pragma once

#include "printman/printjob.h"
#include "printman/sheetlayout.h"

// The setup's seven digits, in order.
struct DuplexSetup {
    LONG FrontReverse = 0;   // fronts from the last sheet to the first
    LONG BackReverse = 0;    // backs from the last sheet to the first
    LONG BackFirst = 0;      // the run starts with the backs
    LONG GuideFirst = 0;     // the guide page before the job, else at the turn-over prompt
    LONG GuideArrowFlip = 0; // turns the guide's arrow round
    LONG GuideText = 0;      // the guide's orientation text: string 12936, else 12937
    LONG BlankAfter = 0;     // a blank page after the turn-over, else at the end of the job
};

// Seven decimal digits; 0 for anything else (a shorter text, other characters).
int PrnParseDuplexSetup(const char* text, DuplexSetup* setup);
// The setup of the job's printer from the print profile; 1 when it was found.
int PrnReadDuplexSetup(const PrintJobBlock* job, DuplexSetup* setup);
// Starts the print wizard for the job's printer (the programs folder's wizard, the printer's
// name as its one argument) and waits until it has ended; 0 when it could not be started.
int PrnRunDuplexWizard(const PrintJobBlock* job);
// The guide page and the blank page, each printed as a document of its own on the job's printer
// (one copy; the guide in portrait).
void PrnPrintDuplexGuide(PrintJobBlock* job, const DuplexSetup& setup);
void PrnPrintBlankPage(PrintJobBlock* job);
// The guide's arrow in the rectangle: a shaft from the bottom edge to the centre, a head from the
// centre to the top edge as wide as the rectangle, the shaft's second side 5 pixels right; `down`
// turns it round. The polyline's result.
BOOL PrnDrawGuideArrow(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int down);
// Between the sides: the guide page (unless it came first), the question with OK and Cancel,
// the blank page (when the setup puts it here). 1 to print the backs, 0 when the user cancelled.
int PrnPromptTurnPaper(const DuplexSetup& setup, PrintJobBlock* job, PrnEngineState* state);
// Ends PostScript sent through the printer early: an open string closed, "%%Job cancelled" and
// quit, so that the printer drops what follows.
void PrnWriteCancelTrailer(PrintJobBlock* job, PrnEngineState* state);
// The next sheet of a two-sided layout printed by hand: each side in the order its reverse digit
// says, collated copies side by side, then the other side. 1 while there is a sheet.
int PrnLayoutNextSheetDuplex(SheetLayout* layout, SheetCursor* cursor, const DuplexSetup& setup);
// Puts the layout before its first sheet: on the side the setup starts with, one step away from
// that side's first sheet.
void PrnLayoutStartDuplex(SheetLayout* layout, const DuplexSetup& setup);
// The sheets of a two-sided layout on a printer that does not print both sides: the wizard when
// the printer has no setup, then the fronts, the prompt and the backs in the setup's order, or
// the plain order without a setup. The result of the last sheet (1 when the user cancelled at
// the first question).
int PrnPrintSheetsTwoSided(PrintJobBlock* job);
