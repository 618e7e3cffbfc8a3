// Path helpers of the output stages: paths into fill polygons with curve flattening, one cubic
// curve flattened, filled open subpaths closed, lines turned into curves, and rectangles and
// ellipses drawn through a stage's own DrawPath.
//
// Paths are points (32-bit world units, y up) with one node-type byte each (udxstage.h). The
// helpers never write past the limits they name; what does not fit is left out.
#pragma once

#include "udx/udxstage.h"

enum : int {
    UdxMaxPolygonPoints = 12000, // points of all polygons of one conversion
    UdxMaxCurvePolygonPoints = 4000, // points one polygon may take through curves
    UdxMaxPolygons = 100,        // polygons of one conversion (the counts buffer)
};

// Turns the path into polygons for a device polygon call. stage (may be null) converts curve
// boxes to device units for the flattening; reduction 1 is the finest. outPoints needs room for
// UdxMaxPolygonPoints + 1 points, outCounts for UdxMaxPolygons + 1 counts (ended by 0).
// *outTotal receives the points seen (before trimming), *outPolygons the polygon count (0 when
// no move node carries the close flag). groups (optional, room for UdxMaxPolygons) receives
// the polygon count of each group. Returns 1.
int UdxPathToPolygons(WUdxStage* stage, const BYTE* types, const POINT* points, int count, int reduction,
                      POINT* outPoints, INT* outCounts, int* outTotal, int* outPolygons, INT* groups = nullptr,
                      int* outGroups = nullptr);

// Flattens the cubic curve (four points) into n pieces and writes the n + 1 joints, the first
// being the curve's start; out needs 33 points. Returns n.
int UdxFlattenBezier(WUdxStage* stage, const POINT* curve, POINT* out, int reduction);

// Appends count points to destination (holding *length points) and raises *length; null when
// the total would pass 12000 points, or 4000 with the curve flag.
POINT* UdxAppendPoints(POINT* destination, int* length, const POINT* source, int count, int curve);

// Moves the polygon's points one place toward the front and writes the new first point again
// as the last.
void UdxRotatePolygon(POINT* points, int count);

// Move nodes that carry the fill mark and not the close flag.
int UdxCountOpenFilledSubpaths(int count, const POINT* points, const BYTE* types);
// Copies the path closing every subpath whose move carries the fill mark and not the close flag.
// The output needs room for count + UdxCountOpenFilledSubpaths nodes. Returns the output count.
int UdxCloseFilledSubpaths(int count, const POINT* points, const BYTE* types, POINT* outPoints, BYTE* outTypes);
// 1 when some node carries the close flag.
int UdxAnyCloseFlag(int count, const BYTE* types);
// The index of the first move node after node 0 (count when there is none).
int UdxFirstSubpathLength(const BYTE* types, int count);

// Every line node becomes a curve with both control points at the segment's midpoint; stops
// before the first node that would not fit the capacity. Returns the output count.
int UdxLinesToCurves(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes,
                     int capacity);

// Draws the (rounded, turned) rectangle through stage->DrawPath; 201 without nodes.
UdxResult UdxDrawRectangleAsPath(WUdxStage* stage, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                                 LONG height, LONG radius, Angle rotation, const WorldRect* bounds,
                                 WorldRect* extent);
// Draws the ellipse, arc or pie through stage->DrawPath; 201 without nodes.
UdxResult UdxDrawEllipseAsPath(WUdxStage* stage, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                               Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                               WorldRect* extent);
