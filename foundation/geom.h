// Plane geometry helpers on caller-owned integer points (world units, y up): bounds, vector
// angles, line and segment intersection, point-in-path, figure length, area and sorting.
//
// Path data is an array of points with a parallel array of type bytes: below 64 the first point
// of a figure (bit 3 set: the figure is closed); 64..127 the end of a straight segment;
// 128..191 the end of a cubic Bezier segment whose start and controls are the three points
// before; 192..255 a Bezier control point.
#pragma once

#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

// Bounding rectangle of the points (left = min x, right = max x, top = max y, bottom = min y);
// all zeros for no points.
void GeomPointsBounds(const POINT* points, int count, WorldRect* bounds);

// Signed angle from the vector (x1 - x0, y1 - y0) to the vector (x2 - x0, y2 - y0), in
// -180000000 .. 180000000; 0 when either vector is (nearly) of zero length.
Angle GeomVectorAngle(LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2);

// *out = 0.0 when x lies strictly within 1e-8 of zero, else |x|.
void GeomSnapAbs(double x, double* out);

// Exchanges top and bottom (turns a rectangle between y-down and y-up order). Returns rect.
WorldRect* GeomSwapRectTopBottom(WorldRect* rect);

// *out = (x1 - x2, y1 - y2).
void PointDiff(LONG x1, LONG y1, LONG x2, LONG y2, POINT* out);

// 1 with the meeting point written when segment p1-p2 meets segment p3-p4; 0 (outputs
// untouched) when they miss or are parallel within 1e-8.
int GeomIntersectSegments(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, LONG x4, LONG y4,
                          LONG* x, LONG* y);

// 1 when the lines (with segmentsOnly, the segments) p1-p2 and p3-p4 meet, else 0. On success
// the point goes to x and y, the parameter on p1-p2 to t12 and the one on p3-p4 to t34 (each
// output optional).
int GeomIntersectLines(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, LONG x4, LONG y4,
                       LONG* x, LONG* y, BOOL segmentsOnly, float* t12, float* t34);

// 1 when the point at figureStart + offset lies inside an odd number of the path's other closed
// figures (those whose bounds contain its own figure's bounds), else 0.
int GeomPointInPath(const POINT* points, const BYTE* types, int count, int figureStart, int offset);

// Number of points of the figure starting at index start of the whole types array: 1 plus the
// following bytes of 64 or more, stopping at count.
int GeomFigurePointCount(const BYTE* types, int start, int count);

// Sum over i = 0 .. count - 2 of (y(i) + y(i+1)) * (x(i+1) - x(i)): for a figure whose last
// point repeats its first, -2 x its signed area. 0 for fewer than two points.
double GeomPolygonArea(const POINT* points, int count);

// Sorts ascending in place by neighbour-swapping passes. Returns values.
int32_t* GeomSortInts(int32_t* values, int count);
