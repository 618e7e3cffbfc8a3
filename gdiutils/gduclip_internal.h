// The boolean area engine shared by clipping, combining, welding and covered-area subtraction.
// It works in doubles on polylines: curves are flattened on the way in, each flattened edge
// remembering its curve and the curve's parameters at its ends. Contours that meet no other
// contour are handed back whole with their own node types; the others are cut at every crossing
// into pieces, each piece kept when the result region lies on exactly one side of it, and the
// kept pieces are linked into closed contours with the region on the left. Runs of pieces along
// one curve go out as that curve's part between the run's parameters, its ends moved onto the
// crossing points, so a curve cut by another contour stays a curve.
#pragma once

#include "gdiutils/gdiutils_internal.h"

#include <functional>
#include <vector>

struct GduEnginePoint {
    double x, y;
};

inline bool operator==(GduEnginePoint a, GduEnginePoint b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator<(GduEnginePoint a, GduEnginePoint b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Where an edge of a flattened contour comes from: a line (curve -1), or the part of the
// contour's curve `curve` between parameters t0 and t1.
struct GduEdgeSource {
    int curve = -1;
    double t0 = 0;
    double t1 = 1;
};

struct GduEngineCurve {
    GduEnginePoint p[4];
};

// One subpath of an operand: its flattened points (closed ones end on their first point), the
// source of each edge (edges[i] runs from points[i] to points[i + 1]), its curves in working
// units, and the original nodes it came from, handed back unchanged when the contour meets
// nothing.
struct GduEngineContour {
    std::vector<GduEnginePoint> points;
    std::vector<GduEdgeSource> edges;
    std::vector<GduEngineCurve> curves;
    bool closed = false;
    int firstNode = 0;
    int nodeCount = 0;
    int operand = 0;
};

struct GduEngineOperand {
    const POINT* points = nullptr;
    const BYTE* types = nullptr;
    int count = 0;
    std::vector<GduEngineContour> contours;
};

// Working units per world unit: results go back by truncation toward zero.
constexpr double kGduWorkScale = 65536.0;

// Builds the contours of a path in working units; snap ORs the grid mask into every coordinate.
// False when the flattened path would pass maxPoints.
bool gduBuildOperand(GduEngineOperand& operand, int index, const POINT* points, const BYTE* types,
                     int count, bool snap, int maxPoints);

// A point of the contour to test against another operand: the middle of its first segment,
// which lies on the contour itself and rarely on another's edge.
GduEnginePoint gduContourProbe(const GduEngineContour& contour);

// Even-odd test of a point against the closed contours of an operand; onEdge set when the
// point lies on one of its edges.
bool gduInsideOperand(const GduEngineOperand& operand, GduEnginePoint p, bool* onEdge = nullptr);

// Winding number of a point about one closed contour.
int gduWinding(const GduEngineContour& contour, GduEnginePoint p);

// The result being built: world points and node types, bounded by capacity.
struct GduEngineOutput {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int capacity = GduMaxClipPoints - 1;
    bool overflow = false;
    // Working values go back to world units truncated toward zero, as clipping does; welding
    // and subtraction work on world points and round half away from zero instead.
    bool rounded = false;

    // One edge of a result contour in working units and where it comes from (curve points to
    // its curve, null for a line).
    struct Edge {
        GduEnginePoint a, b;
        const GduEngineCurve* curve;
        double ta, tb;
    };
    // Appends a chain of edges (closed: the last ends where the first starts). Runs of edges
    // along one curve become one curve; consecutive equal world points and exactly collinear
    // middle points of lines are dropped.
    void addEdges(const std::vector<Edge>& edges, bool closed);
    // Appends the original nodes of a contour unchanged.
    void addOriginal(const GduEngineOperand& operand, const GduEngineContour& contour);
};

// Region of the result: a point belongs to it when member answers true. Contours whose edges
// meet no other contour are passed to whole(contour) which says whether to keep them whole.
// Open contours are cut at the crossings with the closed ones and their pieces kept when
// keepOpen(midpoint) says so. Returns false on overflow: more than 16384 crossings or more
// result points than the output's capacity.
bool gduRunEngine(std::vector<GduEngineOperand*> operands,
                  const std::function<bool(GduEnginePoint)>& member,
                  const std::function<bool(const GduEngineContour&)>& whole,
                  const std::function<bool(GduEnginePoint)>& keepOpen, GduEngineOutput& out);
