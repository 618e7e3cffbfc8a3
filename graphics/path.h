// WPath: the outline of every vector shape. Points in world units (y up) with one node-type
// byte each (foundation/crv.h), a bounding rectangle kept up to date while building, and a
// capacity that grows by 32 nodes when appending. Not a framework object: it is stored through
// its own Serialize inside the objects that own it.
#pragma once

#include "foundation/worldrect.h"
#include "platform/framework/forward.h"
#include "platform/system/types.h"

#include <memory>

class WAffineMatrix;
struct CrvPointList;

class WPath {
public:
    // Bounds of a path that nothing has been appended to since construction or Clear.
    static constexpr WorldRect kUnsetBounds = {32000, -32000, -32000, 32000};

    // An empty path with room for nCapacity nodes.
    explicit WPath(int nCapacity = 10);
    // A copy of the nodes (through Set).
    WPath(const POINT* pPoints, const BYTE* pTypes, int nCount);
    WPath(const WPath& other);
    WPath& operator=(const WPath& other);
    virtual ~WPath();

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    const POINT* GetPoints() const { return m_pPoints.get(); }
    POINT* GetPoints() { return m_pPoints.get(); }
    const BYTE* GetTypes() const { return m_pTypes.get(); }
    BYTE* GetTypes() { return m_pTypes.get(); }
    const WorldRect& GetBounds() const { return m_bounds; }

    // Set from the other path unless it is this one.
    void Assign(const WPath& other);
    // Replaces everything by exactly nCount copied nodes (no arrays for 0 or less) and
    // recomputes the bounds.
    void Set(const POINT* pPoints, const BYTE* pTypes, int nCount);
    // Empties the path with room for 10 nodes and the unset bounds.
    void Clear();

    // Capacity += n (not below the count); the nodes move to new arrays. Returns 1.
    int Grow(int n);
    // Grows to exactly n nodes when the capacity is smaller. Returns 1.
    int EnsureCapacity(int n);
    // Capacity = count.
    void Compact();

    // Appending: move-to 0x04, line-to 0x44, two controls 0xD0 and a curve end 0x94. Each
    // returns 1. The first node appended to an empty path sets the bounds to its point.
    int MoveTo(LONG x, LONG y);
    int LineTo(LONG x, LONG y);
    int CurveTo(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3);
    // Inserts a line-to node (0x44), or two control nodes and a curve end (0xD0, 0xD0, 0x94),
    // after the node at nIndex and widens the bounds. 0 (nothing changed) when nIndex is not a
    // node of the path or is a control point; else 1.
    int InsertLineTo(int nIndex, POINT point);
    int InsertCurveTo(int nIndex, const POINT* pPoints);
    // Marks the current subpath closed: NodeClosed on its move-to and on the last node, whose
    // NodeVisible is cleared. Returns 1.
    int ClosePath();
    // A closed subpath: (left, top), (right, top), (right, bottom), (left, bottom), (left, top).
    void AddRectangle(const WorldRect& rect);
    // A closed subpath with one cubic segment of control arms (9 r) / 20 per corner.
    void AddRoundedRectangle(const WorldRect& rect, LONG nRadius);
    // Appends the other path's nodes from nStart on (nothing for an empty path or a start
    // outside 0 .. its count) and recomputes the bounds.
    void AppendFrom(const WPath& other, int nStart);
    // Joins the run of nodes nFirst .. nLast (one subpath appended last, its first and last
    // points already on the ends it joins) to the open end nStartEnd and/or the open end
    // nFinishEnd of the nodes before it (-1: no end). The subpaths joined become one, where
    // the first of them stood, each turned as the join needs; a run from one end of a subpath
    // to its other end closes it. Returns the new node count, or -1 (path unchanged) when an
    // index is no open end before the run or the run is not the path's last subpath.
    int JoinEnds(int nStartEnd, int nFinishEnd, int nFirst, int nLast);

    // Replaces the nodes by the fit of the freehand stroke (CrvFitPointList with the three
    // values) and compacts. 0 (path unchanged) for a missing or empty list, else 1.
    int FitFreehand(const CrvPointList* pList, LONG nStraightness, double dTolerance,
                    LONG nCornerThreshold);

    // Node editing: each makes the room the operation needs, runs it and returns the new node
    // count, or -1 (path unchanged) when it fails. SplitSegment inserts a node in the segment
    // ending at nIndex at parameter t (a move-to or control point ends none: -1).
    int SplitSegment(int nIndex, double t);
    int SplitSelectedSegments();
    int DeleteSelectedNodes();
    int BreakAtSelectedNodes();
    int JoinSelectedEnds();
    int SelectedToLines();
    int SelectedToCurves();
    // Mode 0 cusp, 1 smooth, 2 symmetrical.
    int SetSelectedContinuity(int nMode);

    // Replaces runs of selected nodes by fitted segments within the tolerance
    // (CrvReduceNodes); returns the new node count.
    int ReduceNodes(double dTolerance);

    // Bounds over all nodes, control points included; over none: left and bottom
    // 2147483647, top and right -2147483648.
    void RecalcBounds();
    void ExtendBounds(LONG x, LONG y);
    void Offset(LONG dx, LONG dy);
    void Transform(const WAffineMatrix& matrix);
    // Moves, turns and stretches the path along its chord so that its first node lands on a
    // and its last on b. 0 (path unchanged) for an empty path or one whose first and last
    // nodes coincide, else 1.
    int MapChord(POINT a, POINT b);

    // 1 when the point lies within the bounds and inside the path by the even-odd rule; a
    // point on the outline is not inside.
    int ContainsPoint(POINT point) const;
    // 1 when the rectangle meets the bounds (edges touching count) and some segment, mapped
    // through the matrix when one is given, touches or crosses it.
    int IntersectsRect(const WorldRect& rect, const WAffineMatrix* pMatrix) const;

    // The number of move-to nodes.
    int CountSubpaths() const;
    // The subpath starting at nPosition (up to the next move-to node) as a new path, advancing
    // nPosition past it; null at or past the end.
    std::unique_ptr<WPath> ExtractSubpath(int& nPosition) const;
    // NodeVisible on every node but control nodes and the closing node of a closed subpath.
    void RefreshVisibleFlags();

    // Stored form: int32 count n, two reserved words, four bound words (ignored by readers),
    // n points of two int32, n type bytes. Loading checks the count against the data and the
    // node structure (CrvNodeTypesAreValid) and throws CArchiveException otherwise, leaving the
    // path cleared.
    virtual void Serialize(CArchive& ar);

private:
    void Reset();
    // Makes room for n more nodes, growing by 32 when fewer are free.
    void Reserve(int n);
    void Append(LONG x, LONG y, BYTE type);
    int Insert(int nIndex, const POINT* pPoints, const BYTE* pTypes, int n);
    // Makes room for nRoom more nodes and runs the edit on the arrays; stores and returns the
    // new count, or -1 when the edit fails (the path is then restored).
    int Edit(int nRoom, int (*pfnEdit)(POINT*, BYTE*, int));
    // How many selected nodes of a kind (0 for any node that is no control point or closed).
    int CountSelected(BYTE kind) const;

    int m_nCount = 0;
    std::unique_ptr<POINT[]> m_pPoints;
    std::unique_ptr<BYTE[]> m_pTypes;
    WorldRect m_bounds = kUnsetBounds;
    int m_nCapacity = 0;
    int m_nSubpathStart = 0;
};
