// The tool-bar module: the state every tool bar of the program shares (the item catalogue and
// flyout table the application supplies, the button image strips, the item font, the drag
// cursors, the customisation and status-help switches), the registered bar definitions, each
// frame's list of bars, and the operations on whole bars (finding, showing bar sets, new and
// deleted user bars).
//
// Conventions: one module per process, used on the user-interface thread only. BarModuleInit
// runs while the main frame is created and BarModuleShutdown/BarModuleFrameDone while it is
// destroyed; between them the bar configuration file (barconfig.h) makes each frame's list of
// bars. A null frame argument always means the main frame (BarGetMainFrame). Bars in a list are
// owned by the list: BarModuleFrameDone deletes them.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/frame.h"
#include "platform/system/types.h"

#include <climits>
#include <map>
#include <vector>

class WOrvexToolBar;
class WToolBarItem;
class WFlyoutBar;

// ---------------------------------------------------------------------------------------------
// Ids and dock states

// The control id of every tool-bar window (the framework's tool-bar id).
constexpr UINT kBarWindowId = 0xE800;

// Dock states of a bar.
enum BarDockStateCode : int {
    BAR_STATE_FLOATING = 1,
    BAR_STATE_TOP = 2,
    BAR_STATE_BOTTOM = 3,
    BAR_STATE_LEFT = 4,
    BAR_STATE_RIGHT = 5,
};

// 2..5 to the frame's dock bar ids, everything else to the floating dock bar id.
UINT BarDockBarId(int dockState);
// The dock bar ids back to states; any other id is floating.
int BarDockState(UINT dockBarId);
// States 4 and 5 lay their items out vertically; all others horizontally.
inline BOOL BarStateIsVertical(int dockState) { return dockState == BAR_STATE_LEFT || dockState == BAR_STATE_RIGHT; }

// ---------------------------------------------------------------------------------------------
// Item catalogue and flyout table (supplied by the application)

// Makes a new item object; the bar owns it.
typedef WToolBarItem* (*BarItemFactory)();

struct BarCatalogueEntry {
    int id;           // command id of the item, 0 for the separator
    int alternateId;  // id of the vertical variant, or 0
    BarItemFactory factory;
    int imageRow;     // below 1000 a row of the application strips, else row - 1000 of the shared ones
    int imageColumn;  // 0..9
};

struct BarFlyoutEntry {
    int keyId;          // the flyout button's id
    int flyoutBarId;    // the bar definition whose items the flyout shows
    int initialCommand; // what a last-used flyout button shows first (0: its own image)
};

// ---------------------------------------------------------------------------------------------
// Bar definitions

// Flag bits of BarAddDefinition.
enum : DWORD {
    BARDEF_VISIBLE = 0x0001,
    BARDEF_SOURCE_ONLY = 0x0002,
    BARDEF_FLYOUT_MODE = 0x0004,
    BARDEF_LISTED_WHEN_VISIBLE = 0x0008,
    BARDEF_SIDE_MASK = 0x0F00,
    BARDEF_BOTTOM = 0x0100,
    BARDEF_LEFT = 0x0200,
    BARDEF_RIGHT = 0x0400,
    BARDEF_FLOATING = 0x0800,
};

// A docked rectangle's top with this value means "no position": the framework places the bar.
constexpr LONG kBarNoPosition = static_cast<LONG>(0x80000000u);

struct BarDefinition {
    CString caption;
    int barId = 0;
    int builtIn = 1;
    int sourceOnly = 0;
    int visible = 0;
    int listedWhenVisible = 0;
    int flyoutMode = 0;
    RECT dockedRect{0, kBarNoPosition, 0, 0};
    POINT floatPos{100, 100};
    int floatWidth = INT_MAX;
    int sizeMode = 0;
    UINT dockBarId = AFX_IDW_DOCKBAR_TOP;
    std::vector<int> itemIds;
};

// ---------------------------------------------------------------------------------------------
// Module state

// A frame's bars in creation order and the window that owns every bar made in that frame.
struct BarList {
    std::vector<WOrvexToolBar*> bars;
    HWND owner = nullptr;
};

// One of the four button image strips.
struct BarImageStrip {
    UINT bitmapId = 0;
    int cell = 0; // cells are square
};

struct BarModuleState {
    std::vector<BarCatalogueEntry> catalogue;
    std::vector<BarFlyoutEntry> flyoutTable;
    // BtnCache of the resource library holding the four strips (0 before init).
    DWORD images = 0;
    BarImageStrip appLarge, appSmall, sharedLarge, sharedSmall;
    HFONT itemFont = nullptr;
    HCURSOR moveCursor = nullptr;
    HCURSOR copyCursor = nullptr;
    HCURSOR noDropCursor = nullptr;
    std::vector<BarDefinition> definitions;
    std::map<CFrameWnd*, BarList> frameBars;
    std::map<CFrameWnd*, HWND> framePalette;
    CString appName;
    CString configDirectory;
    int customising = 0;
    int customDragLocked = 0;
    int uniformCells = 1;
    int statusHelp = 1;
    int arranging = 0;
    // The bar file was refused at the start (damaged, or of another version): saving leaves it
    // for the user to mend or replace until the user saves a layout of their own.
    bool keepRefusedFile = false;
    // The tool-tip state shared by all bars: the command and bar last hit (-1: none), the screen
    // point of the last filtered message.
    struct {
        int lastHit = -1;
        WOrvexToolBar* lastBar = nullptr;
        POINT lastPoint{-1, -1};
    } tip;
    struct {
        WFlyoutBar* bar = nullptr;
        WToolBarItem* opener = nullptr;
        int closing = 0;
    } flyout;
};

// The module's state, and its reset for tests (forgets everything without deleting windows).
BarModuleState& BarModule();
void BarModuleResetForTest();

// ---------------------------------------------------------------------------------------------
// Set-up and tear-down (barmodule.cpp)

// Stores the tables and the lock flag, keeps the name and directory, loads the four image strips
// (the shared pair 21519/21520 when sharedBitmapLarge is 0) from the resource library, takes the
// layer's dialog font and the three drag cursors. FALSE when the image cache cannot be made.
BOOL BarModuleInit(const BarCatalogueEntry* catalogue, int catalogueCount, UINT appBitmapLarge, UINT appBitmapSmall,
                   UINT sharedBitmapLarge, UINT sharedBitmapSmall, LPCSTR appName, const BarFlyoutEntry* flyoutTable,
                   int flyoutCount, LPCSTR configDirectory, BOOL lockCustomDrag);
// Deletes the image cache and every definition and lets the font go.
void BarModuleShutdown();
// Deletes every bar of the frame's list (and their windows), the list and its map entry.
void BarModuleFrameDone(CFrameWnd* frame);

// The catalogue entry of an id, or null.
const BarCatalogueEntry* BarFindCatalogueEntry(int id);
// The flyout table entry of a button id, or null.
const BarFlyoutEntry* BarFindFlyoutEntry(int keyId);
// The strip a cell is drawn from: the row below 1000 chooses the application strips, else the
// shared ones (with the row made relative); size mode 1 the large strip, else the small one.
const BarImageStrip& BarStripFor(int imageRow, int sizeMode, int* rowInStrip);

// ---------------------------------------------------------------------------------------------
// Definitions (barmodule.cpp)

// Appends a definition; flags as BARDEF_...; position (x, y) or null; see BarDefinition.
void BarAddDefinition(LPCSTR caption, int barId, const int* itemIds, int count, DWORD flags, const POINT* position,
                      int floatWidth);
// The same with the side as a dock state (2..5, anything else floating).
void BarAddDefinitionBySide(LPCSTR caption, int barId, const int* itemIds, int count, BOOL visible, BOOL sourceOnly,
                            int side, const POINT* position, int floatWidth);
// The first definition with the id (caption and item ids copied out); FALSE when none.
BOOL BarFindDefinition(int barId, CString& caption, std::vector<int>& itemIds);
const BarDefinition* BarDefinitionOf(int barId);

// ---------------------------------------------------------------------------------------------
// Frames and their bar lists (barmodule.cpp)

// The application's main window as a frame, or null.
CFrameWnd* BarGetMainFrame();
// Registers (replacing) the frame's list; the owner is the given window or the frame.
void BarSetList(CFrameWnd* frame, HWND owner);
BarList* BarListOf(CFrameWnd* frame);
BOOL BarHasList(CFrameWnd* frame);
HWND BarListOwner(CFrameWnd* frame);

WOrvexToolBar* BarFindById(int barId, CFrameWnd* frame);
// Exact comparison with the bars' window texts.
WOrvexToolBar* BarFindByCaption(LPCSTR caption, CFrameWnd* frame);
// The smallest id 1..999 no bar of the frame has, 0 when all are taken.
int BarNextFreeId(CFrameWnd* frame);
// "<string 21541><n>" with the first n from 1 to 999 that no bar of the frame has as caption.
void BarMakeUniqueName(CFrameWnd* frame, CString& name);

// ---------------------------------------------------------------------------------------------
// Operations on whole bars (barmodule.cpp)

// Shows the bars of the first zero-terminated list and hides those of the second (delayed),
// recalculates the frame's layout once and arranges its bars. Ids without a bar are skipped.
BOOL BarShowBarSet(const int* showIds, const int* hideIds, CFrameWnd* frame);
BOOL BarIsVisible(int barId, CFrameWnd* frame);
// Shows or hides the main frame's bar at once; FALSE when there is none.
BOOL BarShowById(int barId, BOOL show);
// A new floating user bar (see the tool bars dialog and the customisation page); a copy of the
// item is appended when one is given. FALSE when its window cannot be made.
BOOL BarCreateNew(CFrameWnd* frame, LPCSTR caption, int sizeMode, int x, int y, BOOL visible, WToolBarItem* item);
// Removes a user bar (window and object); FALSE for a built-in bar.
BOOL BarDelete(WOrvexToolBar* bar);
// Runs the tool bars dialog for the main frame (customize/toolbarsdialog.cpp); OK after its
// Customize button posts command 53350 to the frame.
void BarRunToolBarsDialog();

// Whether bars are being customised: the customisation page is shown, or Alt is held, and
// dragging is not locked.
BOOL BarIsCustomizing();
