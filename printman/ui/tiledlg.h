// The tiling dialog (template 12303): repeats the page layout as a grid of blocks on the sheet
// (blocks down and across, margins, gaps, even spacing, centring, repeating one page in every
// cell, full size) with named presets kept in the print profile, and a window of the class
// "PRN_PREVIEW_CLASS" that shows the sheet, its printable area and the blocks. The dialog edits
// the job block in place; Cancel puts back what it changed.
#pragma once

#include "printman/printjob.h"

#include <string>
#include <vector>

constexpr UINT PrvTileTemplate = 12303;
constexpr UINT PrvSavePresetTemplate = 12306;

// Registers and unregisters "PRN_PREVIEW_CLASS"; the class atom, 0 on failure.
ATOM PrvRegisterPreviewClass();
void PrvUnregisterPreviewClass();
LRESULT CALLBACK PrvPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog on the job; IDOK or IDCANCEL. `presetName` (at most 30 characters) names the
// preset chosen when the dialog closed with OK.
INT_PTR PrvRunTileDialog(HWND parent, PrintJobBlock* job, std::string* presetName);
INT_PTR CALLBACK PrvTileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrvSavePresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Presets: sections of the print profile named by string 12859 and the preset's name.
std::vector<std::string> PrvListPresets();
// Names are compared without regard to case.
bool PrvPresetExists(const char* name);
// Reads every key present (a missing key leaves its field); 0 when there is no such preset.
int PrvLoadPreset(PrintJobBlock* job, const char* name);
void PrvSavePreset(const PrintJobBlock* job, const char* name);
void PrvDeletePreset(const char* name);
