// WFreehandTool: draws curves. A press and drag records a freehand stroke that is fitted with
// curve and line segments on the release; a click instead starts a straight line that follows
// the pointer until the next click (Ctrl turns it in steps of 15 degrees). A curve whose ends
// come within 15 pixels of each other is closed. Each curve is a new object of the document
// site, one undo step.
//
//   freehandtool.cpp
#pragma once

#include "tools/editor/dragtool.h"

#include <memory>

struct CrvPointList;

class WFreehandTool : public WEditTool {
public:
    enum : UINT { IDC_FREEHAND_TOOL = 25601 };
    // Ends closer than this (device pixels, in x and in y) close the new curve.
    enum : int { kCloseDistance = 15 };

    WFreehandTool();
    ~WFreehandTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;

private:
    static void onStrokeDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onLineDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    // Makes the curve of the stroke path.
    void finish(WEditHost* pHost);

    std::unique_ptr<WPath> m_pStroke;
};

// Records the stroke in device points; Shift erases back along it. The fitted stroke goes into
// the path in world units.
class WFreehandTracker : public WDragTool {
public:
    explicit WFreehandTracker(WPath* pStroke) : m_pStroke(pStroke) {}
    ~WFreehandTracker() override;

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

private:
    WPath* m_pStroke; // the tool's
    CrvPointList* m_pPoints = nullptr;
};

// A line from the press to the pointer; the first release keeps it following the pointer, the
// next one ends it.
class WLineTracker : public WDragTool {
public:
    explicit WLineTracker(WPath* pStroke);

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

private:
    WPath* m_pStroke; // the tool's
    int m_nStarts = 0;
};
