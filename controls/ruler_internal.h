// What the ruler's sources share: the ruler set record, the process-wide resources, and the
// measuring ruler's helpers that the text layout (rulertext.cpp) uses too.
#pragma once

#include "controls/ruler.h"

#include "platform/window/commctrl.h"

// Drag states of the set.
enum : int {
    RulerStateNone = 0,
    RulerStateIdle = 1,
    RulerStateLineDrag = 2,
    RulerStateLinePending = 3,
    RulerStateMove = 4,
    RulerStateMovePending = 5,
    RulerStateKnobDrag = 9,
    RulerStateBandDrag = 11,
    RulerStateTabDrag = 13,
};

struct RulerSet {
    HWND client = nullptr;
    HWND owner = nullptr;
    int id = 0;
    HWND host = nullptr;
    RulerBands bandsV;
    RulerBands bandsH;
    int linked = 0;
    RulerIndents indents;
    RulerTabs tabs;
    HWND vertical = nullptr;
    HWND horizontal = nullptr;
    HWND corner = nullptr;
    int layout = 0; // 0 measuring, 1 text
    double resolutionX = kRulerDefaultResolution;
    double resolutionY = kRulerDefaultResolution;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int state = RulerStateNone;
    int dragKind = 0;
    int notifyValue = 0;
    UnitType unitV = UNIT_INCH;
    UnitType unitH = UNIT_INCH;
    int cornerShown = 1;
    int showIndents = 0;
    int showTabs = 0;
    int pixelOffsetX = 0; // client-window pixels
    int pixelOffsetY = 0;
    double originX = 0.0;
    double originY = 0.0;
    int verticalX = 0;
    int horizontalY = 0;
    POINT marker = {-1, -1};
    POINT markerDrawn = {-1, -1};
    POINT drop = {0, 0};
    POINT press = {0, 0};
    POINT feedback = {0, 0};
    int limitLow = 0; // knob drags: ruler pixels
    int limitHigh = 0;
    int style = RulerStyleMeasuring;
    int knobKind = 0;
    int bandIndex = 0;
    int bandHandle = -1;
    int knobMask = 7;
    int tabIndex = 0;
    int hotSpotX = 0;
    int imageY = 0;
    int currentBand = 0;
    RECT bandRectH{}; // ruler-window pixels
    RECT bandRectV{};
    RECT columnRect{};
    int newTabKind = 0;
    int menuVariant = 0;
    int menuTab = -1; // the stop the context menu was opened over, -1 for none
    HBITMAP cornerBitmap = nullptr; // not owned
    RulerPointFilter filter = nullptr;
    // A text-layout drag: the window that holds the capture, the last point (client-window
    // pixels) and what the records were at the press, for a cancel.
    HWND dragWindow = nullptr;
    // Set while the owner is told of a press on a knob or a stop (set->press holds it).
    int pressTold = 0;
    POINT previous = {0, 0};
    RulerBands savedBands;
    RulerIndents savedIndents;
    RulerTabs savedTabs;
};

// The process-wide part: the registration count, the XOR pen of the drag feedback, the glyph
// image lists and the metrics taken from the dialog font.
struct RulerModule {
    int registrations = 0;
    ATOM atom = 0;
    HPEN feedbackPen = nullptr;
    HIMAGELIST tabGlyphs = nullptr;    // 8-pixel cells
    HIMAGELIST knobGlyphs = nullptr;   // 12-pixel cells
    HIMAGELIST cornerGlyphs = nullptr; // 17-pixel cells
    int unitHeight = 0;                // h: eight vertical dialog units
    int thickness = 0;                 // T
    int major = 0;                     // M
};
RulerModule& rulerModule();

// ruler.cpp
// Sends a notification to the owner (when there is one), the value stored first.
void RulerNotify(RulerSet* set, UINT code, int value);
// A point of a ruler window in client-window coordinates, and back.
POINT RulerToClient(RulerSet* set, HWND hwnd, POINT point);
POINT RulerFromClient(RulerSet* set, HWND hwnd, POINT point);
LONG RulerRoundAway(double value);
void RulerLine(HDC hdc, int x0, int y0, int x1, int y1);
// The notification value of a window: 1 horizontal, 2 vertical, 3 corner.
int RulerValueOf(int which);
int RulerWhichOf(HWND hwnd);
// Ends a line drag or a ruler move, pending or running, without a notification: the feedback
// goes, the set is idle, a ruler's capture is given back and the marker returns. 0 when none
// runs.
int RulerEndLineDrag(RulerSet* set);

// rulertext.cpp
// Lays out the band rectangles and the current column of the text layout.
void RulerTextLayout(RulerSet* set);
// Paints the band field of a ruler before its ticks, and its grips, stops and knobs after them.
void RulerTextPaintField(RulerSet* set, HWND hwnd, HDC hdc);
void RulerTextPaintMarks(RulerSet* set, HWND hwnd, HDC hdc);
// A left press on a ruler of the text layout (ruler-window point).
void RulerTextPress(RulerSet* set, HWND hwnd, POINT point);
// Starts the drag of the type (3 gap, 4 knob, 5 tab stop) when the ruler-window point lies on
// such a mark; 0 otherwise.
int RulerTextBeginDrag(RulerSet* set, HWND hwnd, int type, POINT point);
// Mouse moves and the release of the text layout's drags (ruler-window points); the idle hover
// sets the cursor over a gap. RulerTextMove answers 0 in a state that is not its own.
int RulerTextMove(RulerSet* set, HWND hwnd, POINT point, bool bButton);
void RulerTextRelease(RulerSet* set, HWND hwnd, POINT point);
// The index of the tab stop drawn under a point of the horizontal ruler, or -1.
int RulerTextTabAt(RulerSet* set, POINT point);
// A tab command of the context menu: the kind of the stop the menu was opened over, or else
// the kind of new stops.
void RulerTextSetTabKind(RulerSet* set, UINT nCommand);
// Pixels of a length in world units along an axis (flag 1 horizontal, 2 vertical).
int RulerTextPixels(const RulerSet* set, int flags, double world);
