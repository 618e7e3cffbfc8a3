// Curve mathematics of the graphics layer: free functions over caller-owned arrays of points
// (signed 32-bit world coordinates, y up) with one node-type byte per point. Nothing here keeps
// state; every array belongs to the caller unless a function says otherwise.
//
// Node-type byte: the kind in bits 7-6 (move-to starts a subpath, line-to ends a straight
// segment, curve-to ends a cubic segment whose start is the node before its two control points),
// the continuity of an editable node in bits 5-4, and the flags below.
#pragma once

#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

#include <vector>

struct ScaledDC;

enum : BYTE {
    NodeKindMask = 0xC0,
    NodeMoveTo = 0x00,
    NodeLineTo = 0x40,
    NodeCurveTo = 0x80,
    NodeControl = 0xC0,
    NodeContinuityMask = 0x30,
    NodeCusp = 0x00,
    NodeSmooth = 0x10,
    NodeSymmetrical = 0x20,
    NodeClosed = 0x08,
    NodeVisible = 0x04,
    NodeSelected = 0x01,
};

inline BYTE CrvNodeKind(BYTE type)
{
    return static_cast<BYTE>(type & NodeKindMask);
}

// ---------------------------------------------------------------------------------------------
// Bezier segments: piece counts, bounds and subdivision (crvbezier.cpp). A segment is four
// points: start, two control points, end.

// Pieces for a segment whose larger extent is given: the maximum from 650 up, half of it from
// 160, a quarter from 30, an eighth below (integer division).
int CrvPiecesForExtent(LONG extent, int maximum);

// CrvPiecesForExtent of the larger of right - left and |top - bottom|.
int CrvPiecesForRect(LONG left, LONG top, LONG right, LONG bottom, int maximum);
int CrvPiecesForRect32(LONG left, LONG top, LONG right, LONG bottom);

// Bounds of the four points (y up); never empty: a zero width or height is made 1.
void CrvBezierBounds(const POINT* points, WorldRect* bounds);

// Pieces for the segment from its bounds in world units. 32, 16, 8 or 4 with a maximum of 32.
int CrvBezierPieces(const POINT* points, int maximum);
int CrvBezierPieces32(const POINT* points);
// The same with the bounds' two corners first mapped to the device of dc (SdcLPtoDP), so the
// count follows the size on the device; a null dc measures in world units (crvscaled.cpp).
int CrvBezierPieces(const ScaledDC* dc, const POINT* points, int maximum);

// Writes pieces + 1 on-curve points of the segment to out (its start first, its end last) by
// halving at t = 0.5 with midpoints (a + b) * 0.5, coordinates truncated toward zero. A count
// that is not a power of two is rounded down to one; 0 writes the start only. Returns the
// number of pieces written.
int CrvFlattenBezier(const POINT* points, POINT* out, int pieces);

// CrvBezierPieces then CrvFlattenBezier; returns the piece count. out needs maximum + 1 points.
int CrvFlattenBezierAuto(const POINT* points, POINT* out, int maximum);
int CrvFlattenBezierAuto32(const POINT* points, POINT* out);
// The same with the piece count measured on the device of dc (null: world units).
int CrvFlattenBezierAuto(const ScaledDC* dc, const POINT* points, POINT* out, int maximum);

// ---------------------------------------------------------------------------------------------
// Whole paths (crvflatten.cpp).

// TRUE when every control node is the first of two control nodes followed by a curve-to node
// after some earlier node, and every curve-to node ends such a segment. Readers of stored and
// pasted paths reject anything else.
BOOL CrvNodeTypesAreValid(const BYTE* types, int count);

// Number of points CrvPathToPolyline produces with the same maximum (callers size buffers with
// it): a move-to followed by a drawable node 1, a line-to 1, a curve segment its piece count.
int CrvFlatPointCount(const POINT* points, const BYTE* types, int count, int maximum);
int CrvFlatPointCount32(const POINT* points, const BYTE* types, int count);
// The same with each curve's piece count measured on the device of dc (null: world units).
int CrvFlatPointCount(const ScaledDC* dc, const POINT* points, const BYTE* types, int count, int maximum);

// Converts the path into a polyline of move-to and line-to nodes (kinds only, no flags),
// curves in CrvBezierPieces32 pieces; isolated move-to nodes and stray curve-to nodes are
// dropped. Returns the number of output points, 0 for a capacity of 0, -1 when the output does
// not fit (partly written).
int CrvPathToPolyline(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                      BYTE* outTypes, int capacity);

// Length in world units: truncated distances of the line-to segments plus those of each curve's
// polyline (maximum pieces). Move-to nodes add nothing. Clamped to the LONG range.
LONG CrvPathLength(const POINT* points, const BYTE* types, int count, int maximum);
LONG CrvPathLength32(const POINT* points, const BYTE* types, int count);

// ---------------------------------------------------------------------------------------------
// Hit tests (crvhittest.cpp).

// Even-odd test of the point against the path's subpaths taken as closed polygons; a path
// without any NodeClosed node contains nothing. Returns 0 when the point lies exactly on the
// outline (*inside untouched), else 1 with *inside set to 1 (inside) or 0.
int CrvPathContainsPoint(const POINT* points, const BYTE* types, int count, POINT point, int* inside);

// 1 when the straight segment touches or crosses the rectangle, else 0.
int CrvSegmentIntersectsRect(POINT p0, POINT p1, const WorldRect* rect);

// 1 when the curve segment (four points) touches or crosses the rectangle, else 0.
int CrvBezierIntersectsRect(const POINT* points, const WorldRect* rect);

// 1 at the first segment of the path that touches or crosses the rectangle, else 0. With
// useMatrix every segment is mapped through the matrix first (on a copy).
int CrvPathIntersectsRect(const POINT* points, const BYTE* types, int count, const WorldRect* rect,
                          const AffineMatrix* matrix, BOOL useMatrix);

// ---------------------------------------------------------------------------------------------
// Polylines of move-to and line-to nodes: lengths, offsetting and loops (crvoffset.cpp).
// Segment lengths are Euclidean distances truncated toward zero.

// lengths[i]: the running sum of the line-to segment lengths up to node i (a move-to repeats
// the sum). A null array does nothing.
void CrvCumulativeLengths(const POINT* points, const BYTE* types, int count, LONG* lengths);

// Sum of the lengths of the line-to segments ending at nodes first + 1 to last.
LONG CrvPolylineLength(const POINT* points, const BYTE* types, int first, int last);

// Replaces the vector by its normal of length 256, (round(256 dy / L), round(-256 dx / L)) with
// L its truncated length (the right-hand side with y up); a zero vector stays. Returns 1.
int CrvNormal256(POINT* vector);

// The sign (-1, 0, 1) of (point - p0) x (p1 - p0) as (y - y0)(x1 - x0) - (y1 - y0)(x - x0).
int CrvSideOfLine(POINT p0, POINT p1, POINT point);

// The direction in which node b between a and c moves for an offset of 256 units.
POINT CrvJoinOffset(POINT a, POINT b, POINT c);

// Fills offsets[i] for every node: the normal of the first segment at a move-to, the join
// offset between two segments, the normal of the last segment at the end of an open subpath;
// the end of a closed subpath (last point = first) joins around to the first. Returns 1.
int CrvNodeOffsets(POINT* offsets, const POINT* points, const BYTE* types, int count);

// Shifts the polyline in place by distance world units (positive to the left of the direction
// of travel), removes the stretches the shift turns over and then the loops. Returns the new
// node count (the count unchanged for a distance of 0), -1 without working memory.
int CrvOffsetPolyline(POINT* points, BYTE* types, int count, LONG distance);

// Removes self-intersection loops from every subpath in place; *count receives the new count.
// Returns 1.
int CrvRemoveLoops(POINT* points, BYTE* types, int* count);

// ---------------------------------------------------------------------------------------------
// Positions along a polyline (crvmeasure.cpp). Angles are whole degrees counter-clockwise from
// the positive x axis; lengths are those of CrvCumulativeLengths.

enum : LONG { CrvNoAngle = 2147483647 };

// The point at distance along the polyline, *angle the direction of its segment. Outside
// 0 .. the total length: (0, 0) with *angle = CrvNoAngle.
POINT CrvPointAtDistance(const POINT* points, const BYTE* types, int count, const LONG* lengths,
                         LONG distance, LONG* angle);

// The point of the polyline nearest to target. *distanceAlong (0 when nothing) and *side (+1 or
// -1: the target's side of the segment there) are optional.
POINT CrvNearestPoint(const POINT* points, const BYTE* types, int count, const LONG* lengths,
                      POINT target, LONG* distanceAlong, int* side);

enum : int { CrvSideTop = 1, CrvSideLeft = 2, CrvSideBottom = 3, CrvSideRight = 4 };

// The point where the polyline meets the centre line of bounds on the given side (the highest
// crossing of the vertical centre line for the top...), with its distance along the polyline
// and its segment angle. Without a crossing, the segment start nearest to the middle of that
// side. Without any segment: (0, 0), distance 0 and CrvNoAngle.
POINT CrvPointOnSide(const WorldRect* bounds, const POINT* points, const BYTE* types, int count,
                     int sideCode, LONG* distanceAlong, LONG* angle);

// ---------------------------------------------------------------------------------------------
// Polygon sets for text flow (crvpolyset.cpp): every subpath a polygon, all points in one block.

struct CrvPolygonSet {
    int count;          // number of polygons
    POINT** polygons;   // first point of each polygon, inside the point block
    int* pointCounts;   // points of each polygon
    POINT* pointBlock;  // the points of all polygons, polygon after polygon
};

// The raw set: one polygon per subpath, curves flattened into pieces (a power of two). Null
// when memory fails. Free it with CrvFreePolygonSet.
CrvPolygonSet* CrvMakePolygonSet(const POINT* points, const BYTE* types, int count, int pieces);

// Keeps the first and last point of each horizontal run and closes every polygon. Returns 1.
int CrvPolygonSetReduce(CrvPolygonSet* set);

// CrvMakePolygonSet then CrvPolygonSetReduce; the second form uses 16 pieces per curve.
CrvPolygonSet* CrvPolygonSetFromPathN(const POINT* points, const BYTE* types, int count, int pieces);
CrvPolygonSet* CrvPolygonSetFromPath(const POINT* points, const BYTE* types, int count);

// Largest and smallest y over all points (0 for a set without points).
LONG CrvPolygonSetMaxY(const CrvPolygonSet* set);
LONG CrvPolygonSetMinY(const CrvPolygonSet* set);

// Writes at most capacity x positions where the horizontal line at y crosses the (reduced)
// polygons, sorted ascending; returns how many were written.
int CrvPolygonSetScanline(const CrvPolygonSet* set, LONG y, LONG* crossings, int capacity);

// Frees the set; null is harmless.
void CrvFreePolygonSet(CrvPolygonSet* set);

// ---------------------------------------------------------------------------------------------
// Node editing in place (crvedit.cpp).

// The point at parameter t of the segment ending at index: (1 - t) P(index - 1) + t P(index)
// for a line-to node, the cubic for a curve end; coordinates truncated toward zero. 0 for a
// move-to, a control point, a line-to at index 0 or a curve end fewer than three entries from
// the start; else 1.
int CrvEvaluateSegment(const POINT* points, const BYTE* types, int count, int index, double t,
                       POINT* out);

// The other node of a closed subpath's pair (its move-to and its closing node), or -1.
int CrvTwinNode(const BYTE* types, int count, int i);
// Sets or clears NodeSelected on the node and its twin.
void CrvSetSelected(BYTE* types, int count, int i, int state);
// Gives the node and its twin the continuity mode (0 cusp, 1 smooth, 2 symmetrical).
void CrvSetContinuity(BYTE* types, int count, int i, int mode);
// Smooth needs a curve on one side of the node, symmetrical curves on both.
int CrvCanBeSmooth(const BYTE* types, int count, int i);
int CrvCanBeSymmetrical(const BYTE* types, int count, int i);
// Puts the control points of a smooth or symmetrical node on one line through it (each at its
// own distance, or both at their mean for a symmetrical node), or continues a straight
// segment on one side by the control point on the other. CrvKeepSmoothSelected does so for
// every node that is selected or next to a selected one.
void CrvKeepSmooth(POINT* points, const BYTE* types, int count, int i);
void CrvKeepSmoothSelected(POINT* points, const BYTE* types, int count);

// The editing operations. Each works in place, returns the new count and needs the room
// given in brackets after count entries: a node inserted in the segment ending at i at
// parameter t, returning the entries added (0 for a node that ends no segment) [1 for a
// line, 3 for a curve]; a node in the middle of every selected segment [1 per selected
// line-to, 3 per selected curve end]; selected curves made lines [none]; selected lines made
// curves with controls at thirds [2 per selected line-to]; the continuity mode given to every
// selected node that allows it [none]; the path broken at every selected interior node, a
// closed subpath opened there [1 per selected node]; the selected nodes deleted, ends with
// their segments, closed subpaths whole when every node goes, interior runs replaced by one
// fitted segment [none]. The structural edits end with CrvNormalizeNodes; breaking answers -1
// when a closed node has no twin.
int CrvInsertNode(POINT* points, BYTE* types, int count, int i, double t);
int CrvAddNodes(POINT* points, BYTE* types, int count);
int CrvToLines(POINT* points, BYTE* types, int count);
int CrvToCurves(POINT* points, BYTE* types, int count);
int CrvSetNodeContinuity(POINT* points, BYTE* types, int count, int mode);
int CrvBreakNodes(POINT* points, BYTE* types, int count);
int CrvDeleteNodes(POINT* points, BYTE* types, int count);
// Reverses the subpath holding entry i so that each node again carries the kind of the
// segment arriving at it; of a closed pair only the move-to stays shown. Returns the new index
// of node.
int CrvReverseSubpath(POINT* points, BYTE* types, int count, int i, int node);
// Joins two open ends: the two ends of one subpath close it at their midpoint; ends of two
// subpaths become one node at their midpoint, the subpaths turned as needed so that a's ends
// where b's begins. Returns the new count, -2 when a or b is not an open end. *joined
// (optional) receives the joined node.
int CrvJoinEnds(POINT* points, BYTE* types, int count, int a, int b, int* joined);
// Connects two open subpaths at both ends: the first pair of ends is joined, then the second,
// which must by then lie in one subpath, closes it (the second pair's indices follow the
// nodes the first join moved). When only one pair is a pair of open ends only that pair is
// joined. Returns the new count, -2 when neither pair can be joined.
int CrvJoinTwoPairs(POINT* points, BYTE* types, int count, int a1, int b1, int a2, int b2);
// The join command: two selected open ends are joined (nothing for the ends of a single
// segment); with more, every subpath of more than one segment whose ends are both selected
// closes. -2 with fewer than two selected ends.
int CrvJoinSelected(POINT* points, BYTE* types, int count);
// 1 when the join command has something to join: exactly two selected open ends, or both ends
// of an open subpath of more than one segment.
int CrvCanJoinSelected(const BYTE* types, int count);
// The clean-up of structural edits: a move-to first, no empty subpaths, a closed subpath that
// a break left open joined with its rest into one open subpath, continuity the segments
// allow; 0 when fewer than two visible nodes remain.
int CrvNormalizeNodes(POINT* points, BYTE* types, int count);

// Inserts n nodes after the node at index, moving the rest up; the arrays hold capacity
// entries. Returns the new count, or -1 (nothing changed) when index is outside the path, the
// nodes do not fit, or index is a control point (the insertion would split a curve segment).
int CrvInsertPoints(POINT* points, BYTE* types, int count, int capacity, int index,
                    const POINT* newPoints, const BYTE* newTypes, int n);

// ---------------------------------------------------------------------------------------------
// Least-squares fitting (crvfit.cpp).

// The error CrvFitBezier answers when its equations are singular; callers treat it as too large.
constexpr double CrvFitSingular = 1e16;

// Fits one cubic from points[0] to points[n - 1] whose control arms run along the given
// tangents (the end tangent pointing from the end back into the curve), by least squares over
// a chord-length parameter, then moves each point's parameter to where it projects onto the
// fitted curve and solves again, iterations times. out receives start, two control points
// (truncated toward zero) and end. Answers sqrt(R / sqrt(n - 2)) with R the sum of squared
// distances of the points from the curve at their parameters; 0 for fewer than four points
// (control points on the ends for fewer than three, a third of the chord length along the
// tangents for three); CrvFitSingular, control points unwritten, when the equations are
// singular (coinciding points, a zero tangent).
double CrvFitBezier(const POINT* points, int n, POINT* out, POINT startTangent, POINT endTangent,
                    int iterations);

// The points of a freehand stroke with a curvature estimate each (0 for the two newest).
struct CrvPointList {
    int capacity;
    int growth;
    POINT* points;
    LONG* curvature;
    int count;
};

// Null when memory fails. Free with CrvFreePointList (null is harmless).
CrvPointList* CrvCreatePointList(int capacity, int growth);
void CrvFreePointList(CrvPointList* list);
// Appends a point (a repeat of the last one is ignored, answering 1), growing by the growth
// step when full; 0 when the list cannot grow. From the third point on, the point two before
// the newest gets its curvature from its four neighbours.
int CrvAddPoint(CrvPointList* list, LONG x, LONG y);
// The newest point; 0 for an empty list.
int CrvLastPoint(const CrvPointList* list, POINT* out);
// The room the fit of the list needs: twice its point count.
int CrvFitCapacity(const CrvPointList* list);

// Fits the stroke with cubic and straight segments, each within the tolerance, writing from
// index first up to capacity: a move-to (0x04), then per segment a line-to or two control
// points and a curve end, each end visible and smooth unless the stroke has a corner there
// (curvature above 8 cornerThreshold + 20); the last node is a cusp. A segment whose control
// points stray from its chord by less than the straightness threshold becomes a line.
// Returns the index after the last node written (first when nothing was written).
int CrvFitFreehand(const POINT* points, const LONG* curvature, int count, POINT* outPoints,
                   BYTE* outTypes, int first, int capacity, LONG straightness, double tolerance,
                   LONG cornerThreshold);
int CrvFitPointList(const CrvPointList* list, POINT* outPoints, BYTE* outTypes, int first,
                    int capacity, LONG straightness, double tolerance, LONG cornerThreshold);

// ---------------------------------------------------------------------------------------------
// Node reduction (crvreduce.cpp). Node indices name points that are not control points.

// Half the distance of the point from the line through start and end; 0 for a zero-length line.
double CrvHalfDistanceToLine(POINT point, POINT start, POINT end);
// Half the distance of a line-to node from the chord of its neighbours when it and the next
// node are line-to nodes and none of the three is smooth or symmetrical; else FLT_MAX.
double CrvFlatness(const POINT* points, const BYTE* types, int count, int node);
// Fits one cubic through the stretch from node a to node b, sampled at each segment's start
// and at a third and two thirds of it, with the tangents at a and b kept; out receives its
// four points. Answers the fit's error.
double CrvFitSegments(const POINT* points, const BYTE* types, int count, int a, int b, POINT* out);
// The error of replacing the stretch from a to b by one segment: the fit's for more than two
// segments, the middle node's flatness for two, FLT_MAX for one.
double CrvFitError(const POINT* points, const BYTE* types, int count, int a, int b);
// The farthest node after a, up to b, that one segment reaches from a within the tolerance;
// *error receives that segment's error.
int CrvLongestFit(const POINT* points, const BYTE* types, int a, int b, int count, double* error, double tolerance);
// The first node at or after index that is not selected; -1 when a move-to or the end comes
// first.
int CrvNextUnselected(const BYTE* types, int index, int count);
// Makes the closed subpath from start to last (its closing node) start at newStart, which
// keeps its selection and continuity on the new move-to; the old start becomes an interior
// node. 1, or -1 (nothing changed) for a newStart that is not an interior node.
int CrvRotateClosedSubpath(POINT* points, BYTE* types, int start, int last, int newStart);
// Removes the selected nodes where one segment can replace a run of them within the
// tolerance: ends of open subpaths and corners of more than 45 degrees stay, each run is
// covered by the longest fits from its start (where two are needed, their split moved back
// while their summed error does not grow), each replaced stretch becomes one fitted cubic
// (a single straight middle node: a line), and every selected curve lying flat between two
// cusps becomes a line. The kept nodes keep their selection; control points lose theirs. Returns the new count, never more
// than count.
int CrvReduceNodes(POINT* points, BYTE* types, int count, double tolerance);

// ---------------------------------------------------------------------------------------------
// Node selection, hit detection and dragging (crvselect.cpp).

// The first visible node (or shown control point) inside the rectangle, else -1.
int CrvHitNode(const WorldRect* rect, const POINT* points, const BYTE* types, int count);
// The end node of the first segment touching the rectangle, else -1; *t receives the
// parameter of the click on it: its projection on a straight segment (kept within the
// segment), CrvCurveHitParameter on a curve (a curve whose parameter cannot be found is not hit).
int CrvHitSegment(const WorldRect* rect, double* t, const POINT* points, const BYTE* types, int count, POINT click);
// The parameter of the part of a curve (four points) inside the pick rectangle: the on-curve
// midpoints of up to seven halvings in turn (0.5, then 0.25 and 0.75, ...), the first inside
// the rectangle winning; else the first of the last level's 128 pieces crossing the rectangle,
// at the click's fraction along it; else the piece end where the distance to the click stops
// decreasing, walking from the start (0.5 when it decreases to the end).
double CrvCurveHitParameter(POINT click, const WorldRect* rect, const POINT* curve);
// The parameter of p projected on the line through a and b: (b - a)·(p - a) / |b - a|²
// (0 when a and b are one point).
double CrvProjectParameter(POINT a, POINT b, POINT p);
// The item a press picks: CrvHitNode, except that a curve's end node hit with the toggle
// modifier alone while it is the one selected node gives way to the control point after it
// when that point too lies in the rectangle (so that Shift can grab a handle lying on its node).
int CrvHitNodeAtPress(const WorldRect* rect, const POINT* points, const BYTE* types, int count, int toggle,
                      int subpath);
// Clears every selection and hides every control point.
void CrvDeselectAll(BYTE* types, int count);
// Marks the control points of the curves at each selected node selected, shown when exactly
// one node is selected. Returns the number of selected nodes.
int CrvRefreshHandles(BYTE* types, int count);
void CrvSelectOnly(BYTE* types, int count, int i);
// Toggles every visible node inside the rectangle (nothing for an empty one); returns the
// last node that became selected, or -1.
int CrvMarqueeSelect(const WorldRect* rect, const POINT* points, BYTE* types, int count);
// A click on a node: with both modifiers its whole subpath alone is selected, with the toggle
// modifier it is toggled, else it is selected alone unless it already is (so that a drag moves
// the whole selection). A click on a control point selects its node alone unless it is
// selected.
void CrvClickNode(BYTE* types, int count, int i, int toggle, int subpath);
// Selection by key: codes 0 and 1 act on the first and the last node (toggled with the toggle
// modifier, its whole subpath's with both; its subpath alone with the subpath modifier; else
// it alone), code 2 moves the selection pattern one visible node on (back with the toggle
// modifier), code 3 deselects all.
void CrvSelectByKey(BYTE* types, int count, int code, int toggle, int subpath);
// Moves a node with the control points next to it, or a control point, which the other side
// of a smooth node follows (a symmetrical node mirrors it).
void CrvMoveNode(POINT* points, const BYTE* types, int count, int i, LONG dx, LONG dy);

// A drag in progress: it always works from the points as they were at its start.
struct CrvDragContext {
    std::vector<POINT> saved;
    int grabbed;     // the grabbed node or control point, -1 for a segment drag
    int segment;     // the end node of a grabbed curve segment, or -1
    double t;        // the parameter grabbed on it
    POINT curvePoint; // the curve point there at the start
    int neighbours[2]; // the grabbed segment's start and end node when smooth, else -1
    std::vector<int32_t> weights; // 16.16 per entry for an elastic drag, else empty
};
// A drag of a curve segment at t, of the grabbed item when it is selected, else of the
// selected nodes; null when nothing can be dragged. An elastic drag of a grabbed node moves
// the run of selected nodes around it in proportion to their path distance from the run's
// unselected ends, which stay.
CrvDragContext* CrvBeginDrag(const POINT* points, const BYTE* types, int count, int grabbed, int segment, double t,
                             int elastic);
// Sets the points to the saved ones moved by the offset since the start: a curve segment is
// bent through the dragged point (at a smooth end the curve beyond turns its control point to
// stay in line, a straight segment beyond keeps the moved one in its direction), a control
// point moves alone, selected nodes move with their control points; smooth nodes are kept
// smooth.
void CrvDragTo(CrvDragContext* pContext, POINT* points, const BYTE* types, int count, LONG dx, LONG dy);
void CrvEndDrag(CrvDragContext* pContext);

// The commands the selection allows (CrvSelectionSummary).
enum : int {
    CrvSummaryLine = 0x0001,           // a selected straight segment
    CrvSummaryCurve = 0x0002,          // a selected curve segment
    CrvSummaryJoin = 0x0004,           // two ends that can be joined
    CrvSummaryBreak = 0x0008,          // a node that can be broken
    CrvSummaryNotCusp = 0x0010,        // such a node is smooth or symmetrical
    CrvSummarySmooth = 0x0020,         // a node that can be smooth
    CrvSummarySymmetrical = 0x0040,    // a node that can be symmetrical
    CrvSummaryAnyButOpenStart = 0x0080, // a selected node other than an open start, or a click
    CrvSummaryAny = 0x0100,
    CrvSummarySeveral = 0x0200,        // more than one selected node (set with the next)
    CrvSummarySeveralToo = 0x0400,
    CrvSummaryTwo = 0x0800,
    CrvSummarySubpaths = 0x1000,
    CrvSummaryAlways = 0x2000,
};
// The second mask of the summary.
enum : int {
    CrvSummary2Join = 0x0001, // set with CrvSummaryJoin
};
// The summary of the selection: the number of selected nodes, a closed pair counted once.
// *mask receives what the commands can do (a clicked segment, its end node or -1, adds what a
// command on it can do); *oneSubpath 1 when the path has more than one subpath and every
// selected node, of at least one, lies in one of them; *mask2 the second mask. Each output may
// be null.
int CrvSelectionSummary(const BYTE* types, int count, int clickedSegment, int* mask, int* oneSubpath, int* mask2);
