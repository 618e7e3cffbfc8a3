// WBezierTool: builds a curve node by node. A click adds a node joined to the one before by a
// straight segment; a press that drags pulls out the handles of the node just placed, making the
// segment a cubic curve. Clicking an open end of the curve (or of the selected curve) continues
// from it, joins to it or closes the subpath; clicking the current node ends the continuation
// from it. Every release writes the curve: the first time as a new object of the document site,
// afterwards as the new geometry of the selected object, each one undo step.
//
// The node being shaped carries a coupling code in its continuity bits: 0 the two handles move
// independently, 1 the opposite handle stays on the line through the node (smooth), 2 it mirrors
// the dragged one (symmetrical). Shift on a press gives the new node code 0; Tab during a handle
// drag cycles the code. Escape or a lost capture during a press puts the curve back as it was
// before the press, and nothing is written.
//
//   beziertool.cpp
#pragma once

#include "tools/editor/dragtool.h"

#include <memory>

class WBezierTool : public WDragTool {
public:
    enum : UINT { IDC_BEZIER_TOOL = 25601 };
    // Half size, in device pixels, of the square a press picks nodes in and of the node marks.
    enum : int { kPickSize = 3 };
    // The step of Ctrl-constrained handle directions, in millionths of a degree.
    enum : int { kAngleStep = 15000000 };

    WBezierTool();
    ~WBezierTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // A press that does not capture the mouse.
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // Ends a handle drag and writes the curve; 1 when a handle was dragged.
    int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // Escape cancels the press in progress.
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    // Tab during a handle drag cycles the coupling code.
    int OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    void EraseDrag(WEditHost* pHost) override;
    // Puts the curve back as it was before the press; 1 when a press was in progress.
    int Cancel(WEditHost* pHost) override;

private:
    // What a press may change, kept so that a cancelled press can be taken back.
    struct State {
        WPath path;
        int nCurrent = -1;
        int nPending = -1;
        int bNewCurve = 0;
    };
    // The handle being dragged: its index, the opposite handle's (-1 for none) and the node
    // between them.
    struct HandleDrag {
        int nHandle = -1;
        int nOpposite = -1;
        int nNode = -1;
    };

    // Shows or removes the path and its marks through the host's scaled DC.
    void show(WEditHost* pHost, int bOn);
    // The press: picks at the point, then begins a curve or adds to it.
    void press(WEditHost* pHost, POINT device);
    void pick(WEditHost* pHost, POINT device, POINT world);
    void begin(POINT world);
    void add(POINT world);
    // Marks the current node selected; mode 1 also shows its handles, mode 2 also the nodes
    // beyond them.
    void markNodes(int nMode);
    // Sets or clears the handle mark of an end node. The end of a pending segment lies on the
    // current node and carries no mark until a click makes it a node of its own: drawn there it
    // would cancel part of the current node's mark.
    void showHandles(int nNode, bool bShow);
    // Removes the pending segment's three nodes.
    void dropPending();
    // Moves the dragged handle to the node plus the offset, the opposite one by the coupling.
    void moveHandles(POINT offset);
    // Writes the curve to the document at a release.
    void commit(WEditHost* pHost);
    int coupling() const;
    void setCoupling(int nNode, int nCode);

    int m_bArmed = 0;
    std::unique_ptr<WPath> m_pPath;
    HandleDrag m_drag;
    int m_bDragging = 0;
    int m_nCurrent = -1;
    int m_nPending = -1;
    int m_nPicked = -1;
    int m_bExtendForward = 1;
    int m_bNewCurve = 0;
    int m_bOnCurrent = 0;
    int m_bOneHandle = 0;
    int m_nCouplingChoice = -1;
    POINT m_dragStart = {0, 0};
    POINT m_lastWorld = {0, 0};
    std::unique_ptr<State> m_pBeforePress;
};
