// WCurveTracker: node editing of a curve geometry's path. A press picks a node (or a control
// point) and selects it, or a point on a segment where a node can be inserted; a drag moves
// the selection, the control point or the segment; the arrow keys nudge; a marquee toggles
// the nodes inside it; the node-editing commands act on the selection. All feedback is drawn
// inverted: the tracker erases what it showed before each change and shows it again after.
#pragma once

#include "graphics/tracker.h"

class WGeoCurve;
class WPath;
struct CrvDragContext;

// Commands of the curve tracker.
enum : UINT {
    IdNodeAdd = 53440,
    IdNodeDelete = 53441,
    IdNodeJoin = 53442,
    IdNodeBreak = 53443,
    IdNodeAutoReduce = 53444,
    IdNodeToLine = 53445,
    IdNodeToCurve = 53446,
    // Commands of the node-editing set that change no node: the first two are enabled for a
    // selection of several nodes, the third for exactly two. They answer the node count.
    IdNodeSeveralFirst = 53447,
    IdNodeSeveralSecond = 53448,
    IdNodeCusp = 53449,
    IdNodeSmooth = 53450,
    IdNodeSymmetrical = 53451,
    IdNodePair = 53452,
    IdNodeElastic = 53453,
    // The main window's command that opens the node-editing roll-up.
    IdNodeEditRollup = 53430,
};

class WCurveTracker : public WTracker {
public:
    // World units an arrow key moves the selection per repeat, and the tolerance of the
    // auto-reduce command.
    enum : LONG { kNudgeStep = 10, kReduceTolerance = 5 };

    // Clears the node selection of the curve's path.
    explicit WCurveTracker(WGeoCurve* pCurve);
    // Ends a drag and clears the node selection again.
    ~WCurveTracker() override;

    // Returns non-zero when something that can be dragged was hit (and starts its drag).
    int MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y) override;
    // A press; when it hit something draggable the main window is asked to open the
    // node-editing roll-up.
    int DoubleClick(ScaledDC* pDC, UINT nFlags, LONG x, LONG y) override;
    // Ends a drag; a segment clicked without moving shows its insertion mark. Returns whether
    // the drag moved anything.
    int MouseUp(ScaledDC* pDC) override;
    int Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1) override;
    // The arrow keys move the selection in one drag, ended when the key is released; Home,
    // End, Tab and Escape select by key (the Shift and Ctrl states read from the keyboard).
    int KeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int KeyUp(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags) override;
    // Toggles the nodes in the rectangle; 1 when one became selected.
    int SelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2) override;
    // The node marks and the pending insertion mark.
    void DrawFeedback(ScaledDC* pDC) override;
    void Refresh() override;
    int IsActive() override { return 1; }
    // Enables the node-editing commands by what the selection allows; 0 for other commands.
    int UpdateCommand(CCmdUI* pCmdUI) override;
    // The new node count; -1 for a command that is not the tracker's or that changes no node
    // (the elastic switch). Draws nothing: the caller repaints.
    int DoCommand(UINT nID) override;

    int GetCurrentNode() const { return m_nCurrent; }
    int HasPendingClick() const { return m_bPending; }
    static int IsElastic();

private:
    WPath& Path() const;
    // Erases (or shows) the marks and, during a drag, the path's segments.
    void DrawAll(ScaledDC* pDC, bool bSegments);
    void EndDrag();
    // Ends a drag, erasing the moving outline it showed, and takes a move into the geometry.
    void FinishDrag(ScaledDC* pDC);
    // Hands the path's new bounds to the geometry.
    void PathChanged();

    WGeoCurve* m_pCurve;
    int m_nSummary = 0;
    int m_nCurrent = -1;
    int m_bPending = 0;
    int m_nPendingSegment = -1;
    double m_dPendingT = -1.0;
    CrvDragContext* m_pDrag = nullptr;
    int m_bMoved = 0;
    POINT m_nudge = {0, 0};
};
