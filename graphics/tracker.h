// WTracker: the interactive editing companion of one geometry. A geometry hands one out while
// the user edits it (WGeoShape::CreateTracker); the editing tools feed it mouse, key and
// command events in world units and ask it for feedback, which it draws in inverting mode so
// that drawing the same feedback twice removes it. The base answers every event as not
// handled.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

class CCmdUI;
class WGeoShape;
struct ScaledDC;

// Key flags of the mouse events.
enum : UINT { TrackShift = 4, TrackCtrl = 8 };

class WTracker {
public:
    WTracker() = default;
    WTracker(const WTracker&) = delete;
    WTracker& operator=(const WTracker&) = delete;
    virtual ~WTracker();

    WGeoShape* GetGeometry() const { return m_pGeometry; }

    // A press at (x, y): Refresh, then 0 (nothing to drag).
    virtual int MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y);
    virtual int DoubleClick(ScaledDC* pDC, UINT nFlags, LONG x, LONG y);
    // The release: Refresh, then 1.
    virtual int MouseUp(ScaledDC* pDC);
    virtual int KeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags);
    virtual int KeyUp(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags);
    // A marquee from (x1, y1) to (x2, y2); 0 when it selects nothing.
    virtual int SelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2);
    // Draws (or, drawn a second time, erases) the tracker's marks.
    virtual void DrawFeedback(ScaledDC* pDC);
    // An operation of one argument kept free for trackers; none implements it, so it does
    // nothing.
    virtual void Reserved(LPARAM lArg);
    // Recomputes what the tracker's commands act on.
    virtual void Refresh();
    // The cursor over (x, y): the size cursor in every tracker.
    virtual HCURSOR GetCursor(LONG x, LONG y);
    // 1 while the tracker edits its geometry.
    virtual int IsActive();
    // A drag from (x0, y0) to (x1, y1); non-zero when something moved.
    virtual int Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1);
    // A question of two arguments kept free for trackers; every tracker answers 0.
    virtual int Query(LPARAM lFirst, LPARAM lSecond);
    // Sets the state of a command's button; 0 when the command is not the tracker's.
    virtual int UpdateCommand(CCmdUI* pCmdUI);
    // Carries out a command; -1 when it is not the tracker's.
    virtual int DoCommand(UINT nID);

protected:
    explicit WTracker(WGeoShape* pGeometry) : m_pGeometry(pGeometry) {}

    WGeoShape* m_pGeometry = nullptr; // not owned
};
