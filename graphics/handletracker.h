// WHandleTracker: handle editing of a rectangle, ellipse or polygon-or-star geometry. A press
// picks one of the geometry's few handles (corner roundness, arc angles, the star's arm), a drag
// moves it and rebuilds the shape, a release lets it go. The handles are drawn inverted, the
// picked one filled and with the shape's outline, so that drawing twice erases them.
#pragma once

#include "graphics/tracker.h"

#include <memory>

class WGeoPolygon;
class WPath;

class WHandleTracker : public WTracker {
public:
    // Half size in device pixels of a handle and of the press that picks it.
    enum : int { kHandleSize = 4 };

    explicit WHandleTracker(WGeoPolygon* pPolygon);
    ~WHandleTracker() override;

    // Picks the first handle within the press's pick square (edges included); non-zero when
    // a handle is picked.
    int MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y) override;
    // Lets the picked handle go; 1.
    int MouseUp(ScaledDC* pDC) override;
    void DrawFeedback(ScaledDC* pDC) override;
    // Moves the picked handle to (x1, y1) and rebuilds the shape; 0 without a picked handle.
    int Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1) override;
    // The node commands have nothing to act on: they are shown unavailable.
    int UpdateCommand(CCmdUI* pCmdUI) override;

    int GetPickedHandle() const { return m_nPicked; }

private:
    // Erases the feedback, makes the change and draws the feedback again.
    template <class Change>
    void redrawAround(ScaledDC* pDC, Change change);

    WGeoPolygon* m_pPolygon; // not owned
    std::unique_ptr<WPath> m_pEditingPath;
    int m_nPicked = -1;
};
