// What the files of platform/window share: the records behind window classes and windows, the
// window table, and the internal operations on them.
#pragma once

#include "platform/gdi/region.h"
#include "platform/window/window.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Surface;

struct WndClassRec {
    std::string name; // as registered
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    ULONG_PTR menuId = 0; // when the menu name is an integer resource
    std::vector<BYTE> extra;
    int windows = 0;      // windows of this class that exist
    bool system = false;  // the window system's own classes
};

struct ScrollBarState {
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    UINT disabledArrows = 0;
    bool shown = false;
};

struct Wnd {
    HWND handle = nullptr;
    WndClassRec* cls = nullptr;
    Wnd* parent = nullptr; // the desktop for top-level windows; null for the desktop itself
    Wnd* owner = nullptr;
    std::vector<Wnd*> children; // z-order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{0, 0, 0, 0}; // in the parent's client coordinates (screen for top-level)
    RECT client{0, 0, 0, 0}; // likewise
    std::string text;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    ULONG_PTR id = 0; // control id of a child, menu handle of a top-level window
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    DWORD threadId = 0;

    // Painting: the region to repaint in window coordinates (origin at the window's top-left).
    RegionData update;
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;

    ScrollBarState hscroll;
    ScrollBarState vscroll;

    // Placement.
    RECT normalRect{0, 0, 0, 0}; // restored position while minimised or maximised
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    bool restoreToMaximized = false;

    bool created = false;    // WM_NCCREATE has been answered
    bool destroying = false; // DestroyWindow has started
    bool redrawOff = false;  // WM_SETREDRAW FALSE
    bool ncActive = false;   // the frame is drawn active (WM_NCACTIVATE)
    bool hiddenWithOwner = false; // hidden while its owner is minimised
};

// ---------------------------------------------------------------------------------------------
// The window table (window.cpp)

Wnd* WndGet(HWND hwnd);             // null for a bad handle, no error
Wnd* WndCheck(HWND hwnd);           // null with ERROR_INVALID_WINDOW_HANDLE for a bad handle
Wnd* WndDesktop();                  // created with the screen at first use
Wnd* WndAdd(std::unique_ptr<Wnd> wnd);
void WndRemove(Wnd* wnd);           // frees the record; the handle becomes stale
inline HWND H(Wnd* w) { return w ? w->handle : nullptr; }

bool WndIsTopLevel(const Wnd* w);
bool WndIsChild(const Wnd* w);
Wnd* WndTopLevel(Wnd* w);           // the top-level ancestor (w itself when top-level)
Wnd* WndRootOwner(Wnd* w);
bool WndIsDescendant(const Wnd* ancestor, const Wnd* w);
bool WndReallyVisible(const Wnd* w); // w and all its ancestors visible
bool WndReallyEnabled(const Wnd* w);

// Geometry, in screen coordinates.
POINT WndClientOrigin(const Wnd* w);
RECT WndScreenWindow(const Wnd* w);
RECT WndScreenClient(const Wnd* w);
// The client rectangle relative to the window's top-left.
RECT WndClientInWindow(const Wnd* w);

// The region the window may draw into, in screen coordinates: its client area (or whole window
// with DCX_WINDOW) clipped to its ancestors' client areas, minus overlapping windows above it
// (siblings with DCX_CLIPSIBLINGS, always for top-level windows) and minus its visible children
// with DCX_CLIPCHILDREN. Empty when the window is not really visible.
RegionData WndVisibleRegion(Wnd* w, DWORD dcxFlags);

// Calls the window procedure (through the window's current procedure).
LRESULT WndSend(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Positions (position.cpp)

// The whole SetWindowPos operation on a checked window.
bool WndSetPos(Wnd* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
void WndZOrderInsert(Wnd* parent, Wnd* w, HWND insertAfter);
void WndZOrderRemove(Wnd* w);
// The deepest visible, enabled window under a screen point and its hit-test code.
Wnd* WndFromPoint(Wnd* parent, POINT pt, int* hit);
// Recomputes the client rectangle by WM_NCCALCSIZE (no redraw).
void WndCalcClient(Wnd* w);

// ---------------------------------------------------------------------------------------------
// Painting (paint.cpp)

// Adds (RDW_INVALIDATE) or removes (RDW_VALIDATE) `region` (screen coordinates, null = the whole
// window) to and from the update regions of w and, by the flags, its children.
void WndRedraw(Wnd* w, const RegionData* screenRegion, UINT flags);
// Invalidates whatever lies under `screenRegion` on the screen (after a window moved away).
void WndExposeScreen(const RegionData& screenRegion);
// The next window of the thread that needs WM_PAINT and passes the filter; null when none.
Wnd* WndFindPaint(Wnd* filter);
// Sends WM_NCPAINT (and WM_ERASEBKGND when RDW_ERASENOW asks) without WM_PAINT.
void WndPaintFrameNow(Wnd* w);
// Forgets painting state and DCs of a window being destroyed.
void WndPaintForget(Wnd* w);
// Draws the screen's pending changes on the display.
void WndPresent();
void WndMarkScreenDirty();

// ---------------------------------------------------------------------------------------------
// Queue, input, focus (queue.cpp, input.cpp, focus.cpp)

struct InputEvent {
    enum Kind { MouseMove, MouseButton, MouseWheel, Key, Char } kind = MouseMove;
    int x = 0;
    int y = 0;
    int vk = 0;       // button, key or character
    bool down = false;
    bool extended = false;
    int wheel = 0;
    DWORD time = 0;
    uint64_t serial = 0; // identifies the event while handlers re-enter the queue
};

struct QueueState;
QueueState& WndQueue();

// Converts an input event into a message for the filter; FALSE when the event gives no message
// for it, and then `eat` set when it gives none for anyone (a click on a disabled window), so a
// taker drops it. With `remove` the event's effects are applied (key state, double-click
// tracking, activation, WM_SETCURSOR); they may also eat the event.
bool WndInputMessage(const InputEvent& ev, Wnd* filter, UINT first, UINT last, bool remove,
                     MSG* out, bool* eat);
void WndUpdateAsyncKeys(const InputEvent& ev);
// TRUE when Alt was pressed last with no other key or button after it: its release is meant
// for the menu bar, unlike the release that ends Alt with a letter or Alt+Tab.
bool WndAltPressedAlone();
// Gives back a mouse press taken by a loop that ends because of it, so that the window under
// the pointer takes it next, as a press of its own (not the second half of a double click).
void WndPutBackPress(const MSG& msg);
void WndForgetInput(Wnd* w);
void WndSetCursorShape(HCURSOR cursor);

void WndForgetFocus(Wnd* w);        // the window is going away
void WndActivate(Wnd* w, bool byMouse);
Wnd* WndActive();

// Timers (timer.cpp): the next due timer message for the filter (a window and its children,
// or only the thread's own timers), and the time to wait for the next one.
bool WndTimerMessage(Wnd* filter, bool threadOnly, UINT first, UINT last, bool remove, MSG* out);
DWORD WndTimerWait();
void WndTimersForget(Wnd* w);
void WndCaretTick();
DWORD WndCaretWait(); // until the caret's next blink, INFINITE when it does not blink
void WndCaretForget(Wnd* w);
void WndCaretHideForPaint(Wnd* w);
void WndCaretShowAfterPaint(Wnd* w);

// The clipboard (clipboard.cpp): a window being destroyed renders what it promised and gives up
// its ownership and the clipboard it holds open.
void WndClipboardForget(Wnd* w);

// Hooks (hooks.cpp).
LRESULT WndCallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam);
bool WndHasHooks(int idHook);

// ---------------------------------------------------------------------------------------------
// Default processing (defwnd.cpp, nonclient.cpp, scrollbar.cpp, movesize.cpp)

// The frame thicknesses and non-client layout of a style.
RECT WndNonClientInsets(DWORD style, DWORD exStyle, bool menu);
LRESULT WndNcCalcSize(Wnd* w, BOOL calcValidRects, LPARAM lParam);
LRESULT WndNcHitTest(Wnd* w, POINT screen);
void WndNcPaint(Wnd* w, bool active);
void WndNcButtonDown(Wnd* w, WPARAM hit, POINT screen);
bool WndCaptionButtonRect(Wnd* w, int hit, RECT* windowRect);
void WndMoveSizeLoop(Wnd* w, WPARAM command, POINT screen);
void WndContextHelpMode(Wnd* w);

// Scroll bars of a window: the bar's rectangle in window coordinates (empty when not shown).
RECT WndScrollBarRect(Wnd* w, int bar);
void WndScrollBarDraw(Wnd* w, HDC windowDc, int bar);
void WndScrollBarTrack(Wnd* w, int bar, POINT screen);

// A modal loop helper: takes the next message for the loop (dispatching paint and timers of
// other windows as usual); FALSE when WM_QUIT arrived (it is posted again).
bool WndModalGet(MSG* msg, int filterCode);

// For a stuck test (queue.cpp): what the thread is waiting on, the open message boxes first.
std::string WndDescribeModalState();

// Forgets the beeps recorded for tests (sysparams.cpp).
void WndTestClearBeeps();

// Drawing helpers shared by the non-client code and the message box.
void WndFill(HDC hdc, const RECT& rect, int sysColour);
void WndDrawButtonFace(HDC hdc, RECT rect, bool pressed);
// A caption button's picture (HTMINBUTTON, HTMAXBUTTON as a maximised window's restore button,
// HTCLOSE) or the window's symbol (HTSYSMENU) as a menu-sized bitmap, made once and kept.
HBITMAP WndCaptionGlyph(int hit);

} // namespace platform
