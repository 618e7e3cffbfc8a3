// What the modal drag and resize loops of the bars share: the desktop locked against updates
// with one device context for the whole drag, exclusive-or outlines drawn on it (each drawing
// removes the outline drawn before), the cursor clipped to the work area while the mouse is
// captured, and the paint messages dispatched before a drag starts so the screen under the
// outlines is clean.
#pragma once

#include "platform/framework/geometry.h"
#include "platform/window/winuser.h"

#include <functional>

// Dispatches the WM_PAINT messages that are pending (and nothing else).
void BarDispatchPendingPaints();

// The screen's device context for one drag, taken with the desktop locked against updates.
class BarDesktopDC {
public:
    BarDesktopDC() = default;
    ~BarDesktopDC() { End(); }
    BarDesktopDC(const BarDesktopDC&) = delete;
    BarDesktopDC& operator=(const BarDesktopDC&) = delete;

    void Begin();
    // Releases the context and unlocks the desktop; harmless when not begun.
    void End();
    HDC Get() const { return m_hdc; }

    // Draws an outline of `frame` thickness (0: none, which erases the last one), with the
    // halftone brush or an inverting white one, replacing the outline drawn last.
    void DrawOutline(const CRect& rect, CSize frame, BOOL halftone);
    const CRect& LastRect() const { return m_lastRect; }
    void ResetOutline();

private:
    HDC m_hdc = nullptr;
    BOOL m_locked = FALSE;
    CRect m_lastRect{0, 0, 0, 0};
    CSize m_lastFrame{0, 0};
    BOOL m_lastHalftone = FALSE;
};

// Clips the cursor to the desktop's work area and keeps the previous clip rectangle.
void BarClipCursorToWorkArea(RECT* savedClip);
// The thickness of a floating frame's outline: SM_CXFRAME - 1 by SM_CYFRAME - 1.
CSize BarFrameOutlineSize();
// A mouse message's point on the screen (its point is in its window's client coordinates).
CPoint BarMessageScreenPoint(const MSG& msg);

// What a modal drag loop does with the messages it consumes. Points are screen points.
struct BarDragLoopHandlers {
    std::function<void(CPoint)> move;   // WM_MOUSEMOVE
    std::function<void(CPoint)> finish; // WM_LBUTTONUP: the drop
    std::function<void()> cancel;       // Escape, the right button, a lost capture, WM_QUIT
    std::function<void(UINT, WPARAM)> key; // other key messages (optional; else swallowed)
};
// Captures the mouse for the window, clips the cursor to the work area and reads messages while
// the window holds the capture, dispatching those it does not consume; the clip is restored at
// the end. A WM_QUIT met is posted again. Refused (cancel, FALSE) while another window holds
// the capture. TRUE when the drag finished with a drop.
BOOL BarRunDragLoop(HWND hWnd, const BarDragLoopHandlers& handlers);
