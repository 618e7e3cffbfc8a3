// Vector paths handed to the image engine, and their flattening into polygon lists of device
// points with the curves replaced by short line segments.
#pragma once

#include "imaging/imgpaintcontext.h"

// Node kinds in bits 0-1 of a flag word; bit 2 closes the sub-path.
enum : DWORD {
    IMG_NODE_MOVE = 0,
    IMG_NODE_LINE = 1,
    IMG_NODE_CURVE_END = 2,
    IMG_NODE_CONTROL = 3,
    IMG_NODE_KIND_MASK = 3,
    IMG_NODE_CLOSE = 4,
};

struct ImgPath {
    LONG count;
    const ImgPoint* points; // world coordinates
    const DWORD* flags;
};

struct ImgPolygonList {
    LONG count;
    ImgPoint* points; // device points
    DWORD* flags;
    LONG growBy;      // the capacity given at creation
    LONG free;        // slots left before the next growth
};

// The most points a list holds; appends beyond it fail, so that the arrays' sizes never
// overflow.
enum : LONG { IMG_POLYGON_MAX_POINTS = 1 << 24 };

ImgPolygonList* ImgCreatePolygonList(LONG capacity); // NULL for capacity < 1 or out of memory
BOOL ImgDestroyPolygonList(ImgPolygonList* list);    // FALSE for NULL
// Appends a point; when full both arrays grow by growBy. FALSE when they cannot grow.
BOOL ImgAddPolygonPoint(ImgPolygonList* list, const ImgPoint* point, DWORD flags);

// Maps the four world points of a cubic segment through the context and appends 4, 8, 16 or
// 32 points of it (by the larger extent of the mapped points: below 30, 160, 650, or more),
// found by halving: the on-curve points after the start, the end included. The first takes
// the given flag word, all with their kind made a line and the close mark cleared.
BOOL ImgFlattenBezier(ImgPolygonList* list, const ImgPaintContext* context, const ImgPoint* start,
                      const ImgPoint* control1, const ImgPoint* control2, const ImgPoint* end, DWORD flags);

// The path's points mapped through the context with curves flattened; of consecutive moves
// only the last starts the sub-path. NULL for a malformed curve (a control point not followed
// by a control point and a curve end, a curve end on its own, a curve before any point) or
// when memory runs out.
ImgPolygonList* ImgFlattenPath(const ImgPath* path, const ImgPaintContext* context);

// Counts points and sub-paths up to a move directly followed by another move (a path's
// trailing moves). Points before the first move form a sub-path of their own. TRUE when
// points were counted.
BOOL ImgCountSubpaths(const ImgPolygonList* list, LONG* subpaths, LONG* points);
// Writes the length of each sub-path among the first n points; lengths needs one entry for
// each sub-path ImgCountSubpaths counted for the same n.
BOOL ImgSubpathLengths(const ImgPolygonList* list, LONG n, LONG* lengths);
// TRUE when any flag after the first has the close mark.
BOOL ImgPathHasClose(LONG count, const DWORD* flags);
