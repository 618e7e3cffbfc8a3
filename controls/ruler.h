// Rulers: the ruler control of the desktop page window and the print preview. One ruler set groups up to
// three child windows of the class "TSL60_Ruler": a horizontal ruler, a vertical ruler and the
// corner square where they meet. The set maps the pixels of the window it measures (the client
// window) to measurement units through a resolution (pixels per 10^10 world units), a scale
// (the zoom) and an origin (the client-window pixel that reads zero), chooses its tick spacing
// from the unit and the zoom, shows the cursor position, and turns mouse gestures into
// notifications (message RULER_NOTIFY) to its owner window: presses, line drags out of a ruler
// (guidelines), drags of the corner (the zero point) and moves of a ruler.
//
// In the text layout (style 16) a ruler shows bands with gaps between them (the columns of a
// text frame, or the rows and columns of page cells), and the horizontal ruler the paragraph's
// indent knobs and tab stops. The user drags gaps, knobs and stops and adds stops by clicking;
// the owner is told when a drag ends and reads the new values back. A drag that loses the mouse
// capture (or is cancelled) puts every value back and tells nobody.
//
// Conventions: every operation takes the set first and does nothing, answering 0, for a null
// set. Flags name the windows: 1 the horizontal ruler, 2 the vertical ruler, 3 both. Lengths
// are world units (1/254000 inch) unless noted. User-interface thread only.
//
// A right click shows the rulers' context menu from the resource library (its text-layout
// variant with the tab kinds when asked for); a menu that cannot be loaded is reported to the
// owner as RULER_NO_MENU so that it can show one of its own.
#pragma once

#include "foundation/units.h"
#include "platform/window/winuser.h"

struct RulerSet;

// The notification message and its codes (wParam = code << 16 | control id, lParam = the
// owner window). The value of RulerGetNotifyValue says which window sent it (1 horizontal,
// 2 vertical, 3 corner) or what ended.
constexpr UINT RULER_NOTIFY = 21760;
enum : UINT {
    RULER_MOUSEMOVE = 1127,
    RULER_SHIFT_PRESS = 1131,
    RULER_PRESS = 1132,
    RULER_MOVE_END = 1133,
    RULER_LINE_END = 1134,
    RULER_DOUBLE_CLICK = 1135,
    RULER_CORNER_DOUBLE_CLICK = 1138,
    RULER_CTRL_DOUBLE_CLICK = 1139,
    RULER_SHIFT_DOUBLE_CLICK = 1140,
    // The left button went down on an indent knob or a tab stop of the text layout; value:
    // which ruler. The owner may start the drag itself (RulerBeginDrag types 4 and 5); when it
    // does not, the press starts it.
    RULER_KNOB_PRESS = 1142,
    RULER_KNOB_END = 1143,  // value: the knob kind
    RULER_BAND_END = 1145,  // value: which ruler (1, 2)
    RULER_TAB_PRESS = 1146,
    RULER_TAB_END = 1147,   // a stop was moved or removed; value: which ruler
    RULER_MENU_POPUP = 1148,   // menu command RULER_CMD_POPUP; value: which window (0, 1, 2)
    RULER_MENU_SETUP = 1149,   // menu command RULER_CMD_SETUP; value: which window
    RULER_MENU_COMMAND = 1150, // menu command RULER_CMD_OTHER; value: which window
    RULER_NO_MENU = 1153,
    RULER_TAB_ADDED = 1154, // value: which ruler
};

// The context menus in the resource library: the measuring one, and the text layout's with the
// tab kinds (RulerSetMenuVariant).
enum : UINT { IDR_RULER_MENU = 21581, IDR_RULER_TEXT_MENU = 21767 };
// Their commands: three told to the owner, and the four kinds of a tab stop (left, centre,
// right, decimal: stop kinds 0, 2, 1 and 3).
enum : UINT {
    RULER_CMD_POPUP = 53265,
    RULER_CMD_TAB_LEFT = 53266,
    RULER_CMD_TAB_CENTRE = 53267,
    RULER_CMD_TAB_RIGHT = 53268,
    RULER_CMD_TAB_DECIMAL = 53269,
    RULER_CMD_OTHER = 53270,
    RULER_CMD_SETUP = 53271,
};

// Ruler styles (RulerSetStyle): the measuring ruler and the text ruler; the bits 2 and 8 show
// the indent knobs and the tab stops.
enum : int { RulerStyleMeasuring = 1, RulerStyleShowIndents = 2, RulerStyleShowTabs = 8, RulerStyleText = 16 };

// The bands of one axis: Count pairs of a band's size and the gap after it. The axis is as long
// as every size and every gap but the last.
constexpr int kRulerMaxBands = 32;
struct RulerBandPair {
    LONG Size;
    LONG Gap;
};
struct RulerBands {
    LONG Count = 0;
    LONG Reserved = 0;
    RulerBandPair Pairs[kRulerMaxBands] = {};
};

// The paragraph's indents: the right indent measured leftward from the end of the current band,
// the first-line and left indents from the left edge of the current column. The knob
// rectangles (ruler pixels) are the ruler's, filled when it paints the knobs.
struct RulerIndents {
    RECT FirstLineKnob{};
    RECT LeftKnob{};
    RECT RightKnob{};
    LONG Reserved = 0;
    LONG Right = 0;
    LONG FirstLine = 0;
    LONG Left = 0;
};
// Knob kinds of RULER_KNOB_END.
enum : int { RulerKnobFirstLine = 1, RulerKnobLeft = 2, RulerKnobBoth = 3, RulerKnobRight = 4 };

// Tab stops ordered by position (from the left edge of the current column). Kinds 0 to 3 are
// the owner's; the ruler stores, draws and reports them.
constexpr int kRulerMaxTabs = 64;
struct RulerTabStop {
    LONG Reserved;
    LONG Kind;
    LONG Position;
};
struct RulerTabs {
    LONG Count = 0;
    LONG Reserved = 0;
    RulerTabStop Stops[kRulerMaxTabs] = {};
};

// Which window of a set; also the creation parameter's `which`.
enum : int { RulerVertical = 0, RulerHorizontal = 1, RulerCorner = 2 };

// The class name of the ruler windows.
constexpr const char* kRulerClassName = "TSL60_Ruler";
// The default resolution: 300 pixels per inch.
constexpr double kRulerDefaultResolution = 11811024.0;

// What CreateWindowEx of a ruler window takes as its creation parameter.
struct RulerCreateParams {
    RulerSet* set;
    int which;
};

// A point filter of the set: converts a point in client-window coordinates.
typedef void (*RulerPointFilter)(const POINT* in, POINT* out);

// Registration: counted; the first registers the class and makes the shared pen and metrics.
// Returns the class atom (non-zero) or 0.
ATOM RulerRegisterClass(HINSTANCE hInstance);
// Counts down; the last unregisters the class. 1.
int RulerUnregisterClass();

// A new set with the defaults (no windows, scales 1, units inch, origins 0, measuring style);
// null when memory is short. RulerDestroy frees it (destroy the windows first).
RulerSet* RulerCreate();
void RulerDestroy(RulerSet* set);

int RulerSetClientWindow(RulerSet* set, HWND hwnd);
int RulerSetHostWindow(RulerSet* set, HWND hwnd);
// The id is stored only when it is not 0.
int RulerSetOwner(RulerSet* set, HWND hwnd, int id);
int RulerSetScale(RulerSet* set, double horizontal, double vertical);
// Values below 1 mean the default resolution.
int RulerSetResolution(RulerSet* set, double horizontal, double vertical);
// Flag 1 sets the horizontal unit, flag 2 the vertical one, each only when that ruler exists.
int RulerSetUnits(RulerSet* set, UnitType unit, int flags);
// The zero point in client-window pixels: flag 2 takes point.x as the horizontal origin and
// flag 1 point.y as the vertical one (callers pass 3).
int RulerSetOrigin(RulerSet* set, POINT point, int flags);
// Flag 1: horizontal origin x; flag 2: vertical origin y.
int RulerSetOriginValues(RulerSet* set, double x, double y, int flags);
// Both origins, rounded half away from zero.
int RulerGetOrigin(RulerSet* set, POINT* out);
int RulerGetOriginValues(RulerSet* set, double* x, double* y);
int RulerSetPointFilter(RulerSet* set, RulerPointFilter filter);

// Shows or hides the flagged rulers and the corner; 1 when a window was touched.
int RulerShowWindows(RulerSet* set, int flags, int show);
// Destroys the flagged rulers; the corner goes with the last of them.
int RulerDestroyWindows(RulerSet* set, int flags);
HWND RulerGetWindow(RulerSet* set, int which);
// 0 and 1: the window rectangle of the vertical or horizontal ruler (empty when absent); 2:
// the corner size (0, 0, T, T).
int RulerGetWindowRect(RulerSet* set, int which, RECT* out);
// The rulers' thickness T in pixels.
int RulerGetThickness();
// Sizes the rulers along the host's client area and the corner to T by T, then moves them to
// their positions again.
int RulerResize(RulerSet* set, int flags);
// Moves the flagged rulers to (host left, y) and (x, host top), kept inside the host.
int RulerMoveTo(RulerSet* set, POINT point, int flags);
// Places the flagged rulers at (x, y) in their parent with the given size (0 keeps a window's
// own width or height), wherever that is: a ruler that stands alone (a strip in a dialog)
// rather than along the host's edges. Nothing is painted while they move; then all three
// windows are redrawn with erasing. 1 when a window was moved.
int RulerMoveWindows(RulerSet* set, int flags, int x, int y, int width, int height);
// The same, under the name the paragraph pages' ruler strip knows.
int RulerSetLayout(RulerSet* set, int flags, int x, int y, int width, int height);
// Flag 1: out.y = the horizontal ruler's y; flag 2: out.x = the vertical ruler's x.
int RulerGetPosition(RulerSet* set, POINT* out, int flags);
int RulerInvalidate(RulerSet* set, int flags);
int RulerRedraw(RulerSet* set, int flags, int erase);
// In the idle state, moves the cursor marker to the client-window point.
int RulerTrackCursor(RulerSet* set, POINT point);
// Starts a drag on the window named by which (1 horizontal, 2 vertical, 3 corner): type 0 a
// line drag, type 1 a ruler move; in the text layout type 3 a gap, 4 an indent knob and 5 a
// tab stop, each only when the press point lies on one (0 otherwise). The press point is the
// given one, the press being told by RULER_KNOB_PRESS or RULER_TAB_PRESS, or else the
// cursor's, in client-window coordinates.
int RulerBeginDrag(RulerSet* set, int type, int which, const POINT* point);
int RulerGetNotifyValue(RulerSet* set);
// The drop point of the last finished drag, in client-window coordinates.
int RulerGetDropPoint(RulerSet* set, POINT* out);
// The state: 0 no windows, 1 idle, 3 and 2 a line drag pending and running, 5 and 4 a ruler
// move pending and running, 9 a knob drag, 11 a band drag, 13 a tab-stop drag.
int RulerGetState(RulerSet* set);

// The text layout's records (rulertext.cpp). The setters copy the record, lay the bands out
// again and redraw; the getters copy out.
int RulerSetHorizontalBands(RulerSet* set, const RulerBands* bands);
int RulerSetVerticalBands(RulerSet* set, const RulerBands* bands);
int RulerGetHorizontalBands(RulerSet* set, RulerBands* out);
int RulerGetVerticalBands(RulerSet* set, RulerBands* out);
// Linked bands: a gap dragged changes every band and gap alike, keeping the axis length.
int RulerSetLinkedBands(RulerSet* set, int linked);
// The band the indents belong to; a negative index is ignored.
int RulerSetCurrentBand(RulerSet* set, int index);
int RulerSetIndents(RulerSet* set, const RulerIndents* indents);
int RulerGetIndents(RulerSet* set, RulerIndents* out);
int RulerSetTabs(RulerSet* set, const RulerTabs* tabs);
int RulerGetTabs(RulerSet* set, RulerTabs* out);
int RulerShowIndents(RulerSet* set, int show);
int RulerShowTabs(RulerSet* set, int show);
// Style 16 makes the text layout, style 1 the measuring one; then bit 2 shows the indents and
// bit 8 the tab stops (so 16 and 1 hide both). Redraws.
int RulerSetStyle(RulerSet* set, int style);
// Flag 1: the client-window x at which the horizontal bands start; flag 2: the y of the
// vertical ones. Each only when that ruler exists.
int RulerSetPixelOffset(RulerSet* set, POINT point, int flags);
// Whether the corner shows its content (default 1), and the bitmap it shows (kept only when
// none was given before; the caller keeps owning it).
int RulerShowCornerContent(RulerSet* set, int show);
int RulerSetCornerBitmap(RulerSet* set, HBITMAP bitmap);
// 1: the context menu is the text layout's (IDR_RULER_TEXT_MENU), 0 the measuring one.
int RulerSetMenuVariant(RulerSet* set, int variant);
// The kind new tab stops take (the new-tab kind selector 1 to 4 mapped to stop kinds 0, 1, 3,
// 2), and the stop the last context menu was opened over (-1 for none).
LONG RulerGetNewTabKind(RulerSet* set);
int RulerGetMenuTab(RulerSet* set);
// Ends a drag without a change and without a notification: a knob, band or tab-stop drag puts
// the values back as before the press; a line drag or ruler move takes its feedback off. 0 when
// no drag runs. Escape on a ruler window does this too.
int RulerCancelDrag(RulerSet* set);
// 1 while a knob, band or tab-stop drag runs.
int RulerInTextDrag(RulerSet* set);
// The band rectangle of the horizontal (flag 1) or vertical (flag 2) ruler in its window's
// pixels, as last laid out.
int RulerGetBandRect(RulerSet* set, int flags, RECT* out);

// The scale arithmetic, for the painter and the tests. The major interval in the unit and its
// length in pixels for a scale and resolution.
double RulerMajorInterval(UnitType unit, double resolution, double scale, double* pixels);
// The number of parts a major interval of interval units and P pixels is divided into.
int RulerSubdivisions(UnitType unit, double interval, double pixels);
// The client-window pixel at which the horizontal (flag 1) or vertical (flag 2) ruler shows the
// value (in the ruler's unit), rounded half away from zero.
int RulerPixelOfValue(RulerSet* set, int flags, double value);
