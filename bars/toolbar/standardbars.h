// The program's standard tool bars: the items of the catalogue that the bar layer makes itself
// (plain, tool, toggle, flyout, last-used flyout and launcher buttons, and the separator), the
// flyout table, the thirteen built-in bar definitions, and the calls the main frame makes.
//
// How the main frame uses them (it derives from WOrvexMDIFrameWnd, barframe.h):
//
//   int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
//   {
//       ... CMDIFrameWnd::OnCreate, the status bar (statusbar.h: WStatusBar::Create, Setup) ...
//       EnableDocking(CBRS_ALIGN_ANY);
//       BarMainFrameCreate(this, kShellItems, std::size(kShellItems)); // after the framework's creation
//       ...
//   }
//   void CMainFrame::OnClose()   { ...save the placement...; BarMainFrameSave(); CMDIFrameWnd::OnClose(); }
//   void CMainFrame::OnDestroy() { BarMainFrameDestroy(this); CMDIFrameWnd::OnDestroy(); }
//
// kShellItems are the catalogue entries the application makes itself: the buttons 32834 and
// 32892 (the toolbox's pick and shape tool buttons, whose double click forwards 57642 and 53430)
// and its hosted controls. Ids without an entry are skipped wherever a bar names them.
#pragma once

#include "bars/toolbar/barmodule.h"

#include <vector>

// Resource ids of the bars.
enum : UINT {
    IDB_BAR_APP_LARGE = 139,
    IDB_BAR_APP_SMALL = 138,
    IDS_BAR_APP_NAME = 467,
};

// The bars the views show and hide by view mode: they are always saved as shown / hidden.
extern const int kBarSavedVisible[];
extern const int kBarSavedHidden[];

// The catalogue entries of the bar layer's own item classes.
const std::vector<BarCatalogueEntry>& BarStandardCatalogue();
// The flyout table of the standard bars (7 entries).
const std::vector<BarFlyoutEntry>& BarStandardFlyouts();
// Registers the thirteen built-in definitions, captions from the resource library.
void BarAddBuiltInDefinitions();

// The main frame's bars: sets the module up (standard catalogue plus the application's own
// entries, bitmaps 139/138, string 467), registers the built-in definitions and makes the bars
// from the bar configuration file or the definitions. FALSE when the module or a bar window
// could not be made.
BOOL BarMainFrameCreate(CFrameWnd* frame, const BarCatalogueEntry* appEntries, int appCount);
// Saves the bar layout into the bar configuration file (while the main frame closes).
BOOL BarMainFrameSave();
// Tears the module down with the frame's bars (while the main frame is destroyed).
void BarMainFrameDestroy(CFrameWnd* frame);
