// WSelectTool: selects objects and moves, scales, rotates and skews the selection. Eight handles
// sit around the selection's bounds; a click that does not drag on a selection that allows it
// switches to rotate-and-skew handles with a ninth for the rotation centre. Tab walks the
// selection through the objects, the arrow keys nudge it by 2 pixels. Every change goes to the
// selection site, which records it as one undo step.
//
// Handles: 1 top-left, 2 top middle, 3 top-right, 4 middle right, 5 bottom-right, 6 bottom
// middle, 7 bottom-left, 8 middle left, 9 the rotation centre.
//
//   selecttool.cpp
#pragma once

#include "document/matrix.h"
#include "tools/editor/edittool.h"

#include <vector>

class WSelectTool : public WEditTool {
public:
    enum HandleMode : int { HandlesScale = 0, HandlesRotate = 1 };
    enum : UINT {
        IDS_SELECT_PROMPT_EMPTY = 25601,
        IDS_SELECT_PROMPT = 25602,
        IDB_HANDLE_FIRST = 25600,
    };

    WSelectTool();
    ~WSelectTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    // Starts a move of the selection.
    virtual void StartMove(WEditHost* pHost, UINT nFlags, POINT* pPoint);

    // The handle under a device point (after a Refresh); 0 for none.
    int HandleAt(POINT point) const;
    // The device centre of a handle.
    POINT HandlePosition(int nHandle) const;
    // Rebuilds the cached bounds, centre and markers from the selection site.
    void Refresh(WEditHost* pHost);
    int GetHandleMode() const { return m_nHandleMode; }

protected:
    void prepare(WEditHost* pHost, int bCentreOnly);
    // A cancelled drag keeps the handles it started with.
    void finish(WEditHost* pHost, int bCentreOnly, int nResult);
    void drawCentreHandle(WEditHost* pHost);

private:
    static void onMoveDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onTransformDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onCentreDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onMarqueeDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    int handleCount() const { return m_nHandleMode == HandlesRotate ? 9 : 8; }

    int m_nNudgeStep = 2;
    int m_nHandleMode = HandlesScale;
    int m_nModeAfterDrag = HandlesRotate;
    POINT m_centre = {0, 0};
    POINT m_centreOnScreen = {0, 0};
    RECT m_bounds = {0, 0, 0, 0};
    RECT m_boundsOnScreen = {0, 0, 0, 0};
    std::vector<POINT> m_markers;
    RECT m_working = {0, 0, 0, 0};
    CMatrix m_transform;
    POINT m_centreMoving = {0, 0};
};
