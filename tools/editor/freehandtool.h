// WFreehandTool: draws curves. A press and drag records a freehand stroke that is fitted with
// curve and line segments on the release; a click instead starts a straight line that follows
// the pointer until the next click (Ctrl turns it in steps of 15 degrees). A stroke or line
// that starts or ends on an open end of the selected curve, or of the curve just drawn, joins
// it there and replaces the selected object's geometry; any other becomes a new object of the
// document site, closed when its ends come within 15 pixels of each other. One undo step each.
//
//   freehandtool.cpp
#pragma once

#include "tools/editor/dragtool.h"

#include <memory>

struct CrvEndPointList;
struct CrvPointList;

class WFreehandTool : public WEditTool {
public:
    enum : UINT { IDC_FREEHAND_TOOL = 25601 };
    // Ends closer than this (device pixels, in x and in y) close the new curve.
    enum : int { kCloseDistance = 15 };
    // A gesture picks an open end within this many device pixels of its press or release.
    enum : int { kPickSize = 4 };

    WFreehandTool();
    ~WFreehandTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;

    // The outline new strokes may join; null when there is none.
    const WPath* GetJoinPath() const { return m_pJoin.get(); }

private:
    static void onStrokeDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onLineDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    // Makes the curve of the stroke path, or joins it to the join path.
    void finish(WEditHost* pHost);
    // Whether the selected object still has the join path as its outline.
    bool joinPathIsSelected(WEditHost* pHost) const;

    std::unique_ptr<WPath> m_pJoin;
    std::unique_ptr<WPath> m_pStroke;
    std::unique_ptr<CrvEndPointList> m_pEnds;
};

// Records the stroke in device points; Shift erases back along it. The fitted stroke goes into
// the path in world units, its first and last nodes on the open ends it was started and
// released on.
class WFreehandTracker : public WDragTool {
public:
    WFreehandTracker(WPath* pStroke, CrvEndPointList* pEnds) : m_pStroke(pStroke), m_pEnds(pEnds) {}
    ~WFreehandTracker() override;

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

private:
    WPath* m_pStroke;         // the tool's
    CrvEndPointList* m_pEnds; // the tool's
    CrvPointList* m_pPoints = nullptr;
};

// A line from the press (or the open end it was pressed on) to the pointer; the first release
// keeps it following the pointer, the next one ends it, on the open end released on.
class WLineTracker : public WDragTool {
public:
    WLineTracker(WPath* pStroke, CrvEndPointList* pEnds);

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;

private:
    WPath* m_pStroke;         // the tool's
    CrvEndPointList* m_pEnds; // the tool's
    int m_nStarts = 0;
};
