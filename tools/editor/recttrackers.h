// The rectangle trackers of the graphic editor: the creation (and marquee) rectangle, the move
// of the selection's bounds and the scale by one of its eight handles. Each fills what its
// maker handed it when the drag completes; the maker's completion callback applies it.
//
// Handles: 1 top-left, 2 top middle, 3 top-right, 4 middle right, 5 bottom-right, 6 bottom
// middle, 7 bottom-left, 8 middle left (world edges, y up).
//
//   recttrackers.cpp
#pragma once

#include "tools/editor/dragtool.h"

class CMatrix;

// Cursors and prompts of the trackers in the resource library.
enum : UINT {
    IDC_EDIT_ROTATE_CORNER = 25602,
    IDC_EDIT_SKEW_VERTICAL = 25603,
    IDC_EDIT_SKEW_HORIZONTAL = 25604,
    IDC_EDIT_SCALE_CORNER = 25606,
    IDC_EDIT_SCALE_HORIZONTAL = 25607,
    IDC_EDIT_SCALE_VERTICAL = 25608,
    IDC_EDIT_MOVE = 25609,
    IDC_EDIT_CREATE = 25610,
    IDC_EDIT_CENTRE = 25611,
    IDS_EDIT_PROMPT_SIZE = 25600,
    IDS_EDIT_PROMPT_SCALE = 25604,
    IDS_EDIT_PROMPT_SCALE_VERTICAL = 25605,
    IDS_EDIT_PROMPT_SCALE_HORIZONTAL = 25606,
    IDS_EDIT_PROMPT_MOVE = 25607,
    IDS_EDIT_PROMPT_ANGLE = 25608,
};

// World units to inches, for the prompts.
constexpr double kInchesPerWorldUnit = 3.937008e-6;

// A rectangle dragged from the press (snapped): Ctrl makes a square, Shift centres it on the
// press. The result is the world rectangle.
class WCreateRectTracker : public WRectTracker {
public:
    explicit WCreateRectTracker(RECT* pOutput);
    RECT StartRect(WEditHost* pHost, POINT* pPoint) override;
    RECT TrackRect(WEditHost* pHost, const RECT* pTracked, UINT nFlags, POINT* pPoint) override;
    void OnRectChanged(WEditHost* pHost, RECT* pDevice) override;
};

// The selection's world bounds moved with the pointer; Ctrl keeps the move to one axis. The
// moved left-top corner snaps. Leaving the windows while the host can drag out hands the
// selection to the host and cancels the move.
class WMoveTracker : public WRectTracker {
public:
    explicit WMoveTracker(RECT* pBounds);
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    RECT StartRect(WEditHost* pHost, POINT* pPoint) override;
    RECT TrackRect(WEditHost* pHost, const RECT* pTracked, UINT nFlags, POINT* pPoint) override;
    void OnRectChanged(WEditHost* pHost, RECT* pDevice) override;
};

// Scales the bounds by a handle about the opposite handle (about the centre with Shift);
// corners keep the proportions. The scale goes into the matrix.
class WScaleTracker : public WRectTracker {
public:
    WScaleTracker(CMatrix* pMatrix, RECT* pBounds, int nHandle);
    RECT StartRect(WEditHost* pHost, POINT* pPoint) override;
    RECT TrackRect(WEditHost* pHost, const RECT* pTracked, UINT nFlags, POINT* pPoint) override;
    void OnRectChanged(WEditHost* pHost, RECT* pDevice) override;

    // The factors for a world point; an axis of zero extent keeps the factor 1.
    void ComputeFactors(POINT p, UINT nFlags, POINT* pAnchor);
    float GetHorizontalFactor() const { return m_fHorizontal; }
    float GetVerticalFactor() const { return m_fVertical; }

private:
    CMatrix* m_pMatrix; // the caller's
    int m_nHandle;
    int m_bScaleVertically;
    int m_bScaleHorizontally;
    float m_fVertical = 1.0f;
    float m_fHorizontal = 1.0f;
};

// The point of a handle (its own when bOpposite is 0, else the handle across the bounds) of a
// world rectangle; centres are the integer means of the edges.
POINT HandlePoint(const RECT& bounds, int nHandle, int bOpposite);
