// The output file of print to file: proposed from the document's name, chosen with the save-file
// dialog, kept in the job block as folder and file name.
#pragma once

#include "printman/printjob.h"

#include <string>

// 1 when the job does not print to a file or a file was chosen, 0 when the user cancelled. `mode` is handed to the file dialog.
int PrnAskOutputFile(HWND dialog, PrintJobBlock* job, int mode);
// The save-file dialog on `path` (MAX_PATH characters, holding the proposed name); 1 with the
// chosen path in it, 0 on cancel.
int PrnOutputFileDialog(HWND dialog, PrintJobBlock* job, LPSTR path, int mode);
// The save-file dialog of the print dialogs: its title, default extension and filter ("|"
// between the parts) are strings of the resource library; it starts in `folder` (trailing
// separators dropped), asks before replacing a file and keeps the current folder. 1 with the
// chosen path in `path` (MAX_PATH characters, holding the proposed name), 0 on cancel.
int PrnSaveFileDialog(HWND owner, UINT titleId, UINT extensionId, UINT filterId, const char* folder, LPSTR path,
                      int mode);
// Splits a path after its last separator into folder (with the separator) and name.
void PrnSplitPath(const std::string& path, std::string* folder, std::string* name);
