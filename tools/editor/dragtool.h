// The drag trackers' bases. A tool that starts a drag pushes a tracker on its manager with a
// completion callback and passes the pending press on; the tracker follows the mouse with
// inverted feedback, waits for a movement of 5 pixels before it calls the press a drag, and pops
// itself with 1 when the drag completed or 0 when it was only a click. Escape and a lost capture
// cancel a drag: the feedback is erased and the tool below is told TrackerCancelled, so that it
// can restore what it showed before the press.
//
// A tracker deletes itself when it pops: nothing of it is touched after the pop.
//
//   dragtool.cpp     WDragTool and WRectTracker
#pragma once

#include "graphics/path.h"
#include "tools/editor/edittool.h"

#include <memory>

class WDragTool : public WEditTool {
public:
    // The result a cancelled drag pops with.
    enum : int { TrackerCancelled = -1 };

    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // Escape cancels the drag.
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;

    virtual int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) = 0;
    virtual int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) = 0;
    virtual int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) = 0;
    // Erases the feedback shown; the cancel then pops with 0.
    virtual void EraseDrag(WEditHost* pHost) = 0;
    // Ends the gesture without a result (Escape, a lost capture); nothing once the release is
    // being handled. 1 when a gesture was cancelled.
    virtual int Cancel(WEditHost* pHost);

protected:
    int m_bWaiting = 1;
    int m_bEnding = 0;
};

class WRectTracker : public WDragTool {
public:
    // The output rectangle belongs to the caller; it holds a world rectangle for the start and
    // receives the result.
    explicit WRectTracker(RECT* pOutput) : m_pOutput(pOutput) {}
    ~WRectTracker() override;

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

    virtual RECT StartRect(WEditHost* pHost, POINT* pPoint) = 0;
    virtual RECT TrackRect(WEditHost* pHost, const RECT* pTracked, UINT nFlags, POINT* pPoint) = 0;
    // Stores the rectangle, in world units, into the output rectangle.
    virtual void FinishRect(WEditHost* pHost, RECT* pDevice);
    virtual void OnRectChanged(WEditHost* /*pHost*/, RECT* /*pDevice*/) {}
    // Inverted feedback of one device rectangle: the prototype fitted into it, else a dotted
    // rectangle.
    virtual void DrawRect(WEditHost* pHost, RECT* pDevice);

    // Takes the path (owned) shown fitted into the tracked rectangle, drawn in the world
    // reference rectangle.
    void SetPrototype(WPath* pPath, const RECT& reference);

protected:
    void drawNormalised(WEditHost* pHost, const RECT& rect);

    RECT* m_pOutput;
    RECT m_start = {0, 0, 0, 0};
    RECT m_tracked = {0, 0, 0, 0};
    int m_bDragging = 0;
    std::unique_ptr<WPath> m_pPrototype;
    RECT m_reference = {0, 0, 0, 0};
};
