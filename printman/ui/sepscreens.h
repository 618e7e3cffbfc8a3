// The halftone screens dialog of separations (template 0x3007, opened from the Separations
// page): each plate's screen angle and frequency and its overprint switches, and predefined
// screen sets. A set is a profile-format file named in [PSScreenSets] of the print profile and
// found in the data folder or else the custom folder: a section per device resolution, a key per
// screen choice holding the angles of cyan, magenta, yellow and black, then their frequencies.
#pragma once

#include "printman/printjob.h"

struct PSPlateList;

constexpr UINT SepScreenTemplate = 0x3007;

// Runs the dialog on the job's plates; IDOK or IDCANCEL. Cancel gives the plates back as they
// were.
INT_PTR SepRunScreenDialog(HWND parent, PrintJobBlock* job);
INT_PTR CALLBACK SepScreenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The index of the last plate whose angle lies outside -360 to 360 degrees, or whose frequency
// is negative; -1 when there is none.
int SepFindBadAngle(const PSPlateList* plates);
int SepFindBadFrequency(const PSPlateList* plates);
// The values of a screen choice ("a, a, a, a, f, f, f, f"): the four process plates take their
// angles and frequencies, every spot plate those of black rounded down; 0 (plates unchanged)
// when the text does not hold eight numbers.
int SepLoadScreenValues(const char* values, PSPlateList* plates);
// True when the last accepted dialog chose a screen set or the custom entry, the job's advanced
// screen value names a spot function other than the first, or a plate overprints: the job then
// prints custom screens.
bool SepCustomScreensChosen(const PrintJobBlock* job, const PSPlateList* plates);
// The default screens at a frequency: cyan 15, magenta 75, yellow 0, black and the spots 45.
void SepLoadDefaultScreens(PSPlateList* plates, LONG frequency);
