// WOutlineTracker: a rectangle outline drawn on the screen while the user drags something,
// following the cursor and erasing itself by exclusive-or so nothing underneath is disturbed.
// The status bar uses it while the user drags the bar to another edge or to another height.
#pragma once

#include "platform/framework/geometry.h"

class WOutlineTracker {
public:
    // Outline styles: a 3-pixel halftone frame, or an inverted one-pixel frame; kDefault asks
    // for the tracker's default style (thick).
    enum Style : int { kNone = 0, kThick = 1, kThin = 2, kDefault = 3 };

    WOutlineTracker() = default;
    ~WOutlineTracker();
    WOutlineTracker(const WOutlineTracker&) = delete;
    WOutlineTracker& operator=(const WOutlineTracker&) = delete;

    // The cursor position at which the outline lies exactly on the base rectangle.
    void SetAnchor(int x, int y) { m_anchor = CPoint(x, y); }
    // Redraws the outline shown; the new base takes effect at the next Begin or Move.
    void SetBaseRect(int left, int top, int right, int bottom);
    // Takes the screen, draws the outline for the cursor position. Nothing when active.
    void Begin(int x, int y, int style);
    // Moves the outline (only while active).
    void Move(int x, int y, int style);
    // Erases the outline and lets the screen go (only while active).
    void End(int x, int y);

    BOOL IsActive() const { return m_active; }
    int DrawnStyle() const { return m_drawnStyle; }
    const CRect& CurrentRect() const { return m_currentRect; }

private:
    // Draws (or, drawn twice, erases) the outline of the current rectangle in a style.
    void DrawOutline(int style);
    void Place(int x, int y, int style);

    int m_active = 0;
    int m_drawnStyle = kNone;
    int m_defaultStyle = kThick;
    CPoint m_anchor{0, 0};
    CRect m_baseRect{0, 0, 0, 0};
    CRect m_currentRect{0, 0, 0, 0};
    HDC m_screenDC = nullptr;
};
