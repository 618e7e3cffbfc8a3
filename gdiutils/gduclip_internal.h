// The boolean area engine shared by clipping, combining, welding and covered-area subtraction.
// It works in doubles; contours are polylines (curves are flattened on the way in). Contours
// that meet no other contour are handed back whole with their own node types; the others are
// cut at every crossing into pieces, each piece kept when the result region lies on exactly one
// side of it, and the kept pieces are linked into closed contours with the region on the left.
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

// One subpath of an operand: its flattened points (closed ones end on their first point) and
// the original nodes it came from, handed back unchanged when the contour meets nothing.
struct GduEngineContour {
    std::vector<GduEnginePoint> points;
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

    // Appends a polyline of working points (closed: ends on its first point). Consecutive equal
    // world points and exactly collinear middle points are dropped.
    void addPolyline(const std::vector<GduEnginePoint>& pts, bool closed);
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
