// The print options dialog (template 0x3002): a tabbed dialog on a duplicate of the print
// dialog's job block with the pages Layout, Separations (when the client offers separations),
// Prepress and the client's own page, the printer's-mark toggles, and the live preview of the
// sheet with its sheet buttons, plate chooser and full-screen switch (command 5071, F9). Its tab
// table ("PTA") names the kind of page at each tab position. On OK the pages have written their
// settings into the block; Cancel leaves the duplicate to be thrown away.
#pragma once

#include "printman/printjob.h"

#include <string>

struct PSPlateList;

// Flags3 bit 24: the job prints no process plate (its plate lists start at the spot plates).
constexpr DWORD PrnFlag3NoProcessColour = 1u << 24;

constexpr UINT PrnOptionsTemplate = 0x3002;

// Controls of the options dialog.
enum PrnOptionsItem : int {
    PrnIdPreviewSeparations = 5054,
    PrnIdPreview = 5055,
    PrnIdPlateCombo = 5059,
    PrnIdFirstMark = 5060, // the printer's-mark toggles 5060 to 5067
    PrnIdLastMark = 5067,
    PrnIdMarksInside = 5068,
    PrnIdTabs = 5069,
    PrnIdMarkOption = 5070,
};

// Kinds of page in the tab table.
enum PrnTabKind : LONG { PrnTabNone = 0, PrnTabLayout = 1, PrnTabSeparations = 2, PrnTabPrepress = 3, PrnTabClient = 4 };
constexpr int PrnTabPositions = 4;

// Runs the modal options dialog on `job`; IDOK or IDCANCEL (-1 when it cannot be made).
INT_PTR PrnRunOptionsDialog(HWND parent, PrintJobBlock* job);
INT_PTR CALLBACK PrnOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Reads back and checks the page at a tab position; the client's page and an empty position
// always pass. 1 when valid.
int PrnOptionsValidatePage(HWND dialog, int position, PrintJobBlock* job);
// Every page and the printer's-mark controls show the job block again (after a style was loaded).
void PrnOptionsRefresh(HWND dialog, PrintJobBlock* job);
// The plate chooser: "Composite" first and chosen.
void PrnFillPlateCombo(HWND dialog, int comboId, PrintJobBlock* job);
// Redraws the live preview of the options dialog that holds `page` (or is `page`).
void PrnOptionsRedrawPreview(HWND dialog);
// Draws an owner-drawn button as the style buttons' save-as picture (or the delete picture) from
// the open options dialog's button pictures: pressed while selected, greyed while disabled.
void PrnDrawStyleButton(const DRAWITEMSTRUCT* item, bool deleteButton);
// The per-plate options of a row of the separations list in its column: the text-overprint
// picture in the left half (flag bit 2), the graphics-overprint picture in the right half (bit 3),
// greyed when the list is disabled.
void PrnDrawPlateOptions(HDC dc, const RECT& column, DWORD flags, bool enabled);
// The options dialog a page belongs to (the page's parent), null for another window.
HWND PrnOptionsOfPage(HWND page);
// A page's OK or Cancel (Enter or Escape on the page) goes on to the options dialog while the
// pages are ready; the dialog's own OK and Cancel reach the pages after it cleared the flag.
void PrnOptionsPassOn(HWND page, int command);
// The enabling of the mark controls after the layout changed.
void PrnOptionsUpdateMarks(HWND page, PrintJobBlock* job);
// The mark toggles after separations were switched on or off.
void PrnOptionsFollowSeparations(HWND page, PrintJobBlock* job);

// The tab table of the property "PTA".
int PrnTabsCreate(HWND dialog);
void PrnTabsSet(HWND dialog, LONG kind, int position);
LONG PrnTabsKind(HWND dialog, int position);
int PrnTabsIndexOf(HWND dialog, LONG kind);
HWND PrnTabsPage(HWND dialog, LONG kind);
void PrnTabsFree(HWND dialog);

// The n-up grid back to one page a sheet without margins.
void PrnNupReset(PrintJobBlock* job);

// The option pages: procedures and read-backs (optionpages.cpp).
INT_PTR CALLBACK PrnLayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// A drag in the preview: the image rectangle (paper frame) goes into the Layout page's position
// and size boxes that are enabled, each followed by its change notification.
void PrnLayoutPlaceFromPreview(HWND page, const RECT* image);
INT_PTR CALLBACK SepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
int SepReadPage(HWND page, PrintJobBlock* job);
int PrepReadPage(HWND page, PrintJobBlock* job);
// The Prepress page's colour mapping after separations were switched on or off.
void PrepFollowSeparations(HWND page, PrintJobBlock* job);
// After the preview switched its full redraws (prepress option 14): a Prepress page showing that
// option shows the new value, so that leaving the page does not read the old one back.
void PrepSyncOption14(HWND page, PrintJobBlock* job);
// The name of plate `index` of the job's plates: a process ink, else the spot ink's name.
std::string PrnPlateName(const PSPlateList* plates, int index);
// True when spot colours print as spots, the job has spot plates and none of the four process
// plates prints.
bool PrnUsesNoProcessColour(const PrintJobBlock* job);
// The job's plates, the colour list of the resource scan; null before the scan.
PSPlateList* PrnJobPlates(const PrintJobBlock* job);
// The screen frequency the print profile gives for a resolution ([PSScreenFreqDefaults]: the
// key nearest to it); 60 without one.
LONG PrnDefaultScreenFrequency(LONG resolution);
// The default screens: cyan 15, magenta 75, yellow 0, black and every spot plate 45 degrees, all
// at the job's screen frequency or the default for its resolution.
void PrnSetDefaultScreens(const PrintJobBlock* job, PSPlateList* plates);
// The registration-mark flyout of the Prepress page: 74 pixels a side, its top-left corner 37
// pixels left of the choices' right edge and below their bottom, kept inside the work area and
// never left of 0 (screen coordinates).
constexpr int PrepFlyoutSize = 74;
POINT PrepFlyoutPosition(const RECT& choices, const RECT& workArea);
// Moves and shows the flyout (made hidden on first use); the window, null when it cannot be made.
HWND PrepShowFlyout(PrintJobBlock* job, HWND page, int x, int y);
void PrepHideFlyout();
// Destroys the flyout and unregisters its class.
void PrepDestroyFlyout();
// The prepress options from and into the print profile.
void PrepLoadOptions(PrintJobBlock* job);
void PrepSaveOptions(PrintJobBlock* job);
