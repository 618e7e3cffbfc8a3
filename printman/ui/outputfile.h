// The output file of print to file: proposed from the document's name, chosen with the save-file
// dialog, kept in the job block as folder and file name.
#pragma once

#include "printman/printjob.h"

// 1 when the job does not print to a file or a file was chosen, 0 when the user cancelled. `mode` is handed to the file dialog.
int PrnAskOutputFile(HWND dialog, PrintJobBlock* job, int mode);
// The save-file dialog on `path` (MAX_PATH characters, holding the proposed name); 1 with the
// chosen path in it, 0 on cancel.
int PrnOutputFileDialog(HWND dialog, PrintJobBlock* job, LPSTR path, int mode);
