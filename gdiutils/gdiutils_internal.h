// What the sources of the path geometry share: the library's state record and small helpers.
#pragma once

#include "gdiutils/gdiutils.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The library's state: one record behind gduState().
struct GduState {
    int useCount = 0;
    HBRUSH halftoneBrush = nullptr;
    HPALETTE screenPalette = nullptr;
    int fontRasterizer = 1;
    int fillClipping = 3;
    int printFactor = 0;
    // The work buffers (polygon points, polygon counts, working polygon, group counts, clip
    // work area), allocated at start-up and kept for the library's lifetime.
    MemHandle bufferHandles[5] = {};
    POINT* polygonPoints = nullptr;
    INT* polygonCounts = nullptr;
    POINT* workingPolygon = nullptr;
    INT* groupCounts = nullptr;
    POINT* clipWork = nullptr;
    WorldRect* drawnBounds = nullptr;
    // The points of a thin outline's polylines, kept for the next outline.
    std::vector<POINT> thinOutlinePoints;
    int clipGridMask = 4095;
    // Off-screen tile strips kept from the first mask pass for the second: the bits of each
    // strip and the key they were drawn for (object, tile device width and height, strips).
    struct TileCache {
        MemHandle strips[16] = {};
        MemHandle object = 0;
        int width = 0;
        int height = 0;
        int stripCount = 0;
        bool keyed = false;
    } tileCache;
};

GduState& gduState();

// Rounds half away from zero into the 32-bit range.
inline LONG gduRound(double value)
{
    double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<LONG>(r);
}

// Truncates toward zero into the 32-bit range.
inline LONG gduTrunc(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<LONG>(value);
}

// Frees the tile cache's strips and forgets its key.
void gduEmptyTileCache();

// Scaling factor of a printer as two powers of two (1, 1 when the device does not answer).
void gduScalingFactor(HDC dc, int* x, int* y);

// Box of count points as two corners (low-left, high-right).
inline void gduPointsBox(const POINT* points, int count, POINT* box)
{
    box[0] = box[1] = points[0];
    for (int i = 1; i < count; ++i) {
        box[0].x = points[i].x < box[0].x ? points[i].x : box[0].x;
        box[0].y = points[i].y < box[0].y ? points[i].y : box[0].y;
        box[1].x = points[i].x > box[1].x ? points[i].x : box[1].x;
        box[1].y = points[i].y > box[1].y ? points[i].y : box[1].y;
    }
}

// Two boxes of gduPointsBox overlap or touch.
inline bool gduBoxesMeet(const POINT* a, const POINT* b)
{
    return a[0].x <= b[1].x && b[0].x <= a[1].x && a[0].y <= b[1].y && b[0].y <= a[1].y;
}

// Box of a cubic curve's four points as two corners (low-left, high-right).
inline void gduCurveBox(const POINT* curve, POINT* box)
{
    gduPointsBox(curve, 4, box);
}

// Steps of a flattened curve from the larger extent of its box (32 from 650, 16 from 160, 8
// from 30, else 4), halved for every flattening level above 1, at least 2.
inline int gduCurveSteps(const POINT* box, int flattenLevel)
{
    int64_t w = int64_t(box[1].x) - box[0].x, h = int64_t(box[1].y) - box[0].y;
    w = w < 0 ? -w : w;
    h = h < 0 ? -h : h;
    int64_t e = w > h ? w : h;
    int steps = e >= 650 ? 32 : e >= 160 ? 16 : e >= 30 ? 8 : 4;
    if (flattenLevel > 1) {
        steps = flattenLevel - 1 >= 31 ? 0 : steps >> (flattenLevel - 1);
        steps = steps < 2 ? 2 : steps;
    }
    return steps;
}

// One past the last node of the subpath that starts at start (the next move node or count).
inline int gduSubpathEnd(const BYTE* types, int count, int start)
{
    int end = start + 1;
    while (end < count && (types[end] & 0xC0) != 0)
        ++end;
    return end;
}

// A subpath the area operations take: the close flag on its last node and its last point equal
// to its first.
inline bool gduSubpathClosed(const POINT* points, const BYTE* types, int start, int end)
{
    return (types[end - 1] & GduNodeClose) && points[end - 1].x == points[start].x &&
           points[end - 1].y == points[start].y;
}

// The record a crossing index names: GduSecondTable set picks the second table. Null for an
// index outside its table.
template <class Record>
Record* gduCrossingRecord(Record* table1, int count1, Record* table2, int count2, int id)
{
    const int index = id & ~GduSecondTable;
    if (id & GduSecondTable)
        return index < count2 ? &table2[index] : nullptr;
    return index < count1 ? &table1[index] : nullptr;
}

// The point at parameter t of the segment that ends at node (a line or a curve end).
inline POINT gduSegmentPointAt(const POINT* points, const BYTE* types, int node, double t)
{
    POINT p;
    if ((types[node] & 0xC0) == 0x80)
        GduBezierPointAt(points + node - 3, t, &p);
    else
        GduLinePointAt(&points[node - 1], &points[node], t, &p);
    return p;
}

// The crossing records of both tables on the subpath [start, end), the second table's with
// GduSecondTable, in path order: by segment, then parameter, ties kept in table order (or as
// tie says).
template <class Record, class Tie>
void gduSubpathCrossings(Record* table1, int count1, Record* table2, int count2, int start, int end,
                         std::vector<int>& ids, Tie tie)
{
    ids.clear();
    for (int i = 0; i < count1; ++i)
        if (table1[i].node > start && table1[i].node < end)
            ids.push_back(i);
    for (int i = 0; i < count2; ++i)
        if (table2[i].node > start && table2[i].node < end)
            ids.push_back(i | GduSecondTable);
    auto at = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const Record *ra = at(a), *rb = at(b);
        if (ra->node != rb->node)
            return ra->node < rb->node;
        if (ra->t != rb->t)
            return ra->t < rb->t;
        return tie(*ra, *rb);
    });
}

// The first record of either table with a side still open, or -1.
template <class Record, class Open>
int gduFirstOpenCrossing(const Record* table1, int count1, const Record* table2, int count2, Open open)
{
    for (int i = 0; i < count1; ++i)
        if (open(&table1[i]))
            return i;
    for (int i = 0; i < count2; ++i)
        if (open(&table2[i]))
            return i | GduSecondTable;
    return -1;
}

// Writes the nodes of a built outline into its point and type areas, refusing past capacity.
struct GduOutlineWriter {
    POINT* points;
    BYTE* types;
    int* position;
    int capacity;

    bool put(POINT p, BYTE type)
    {
        if (*position < 0 || *position >= capacity)
            return false;
        points[*position] = p;
        types[(*position)++] = type;
        return true;
    }
    // The last node written ends a closed subpath.
    void closeLast() { types[*position - 1] = static_cast<BYTE>((types[*position - 1] | GduNodeClose) & ~GduNodeJoint); }
};

// Follows the path from a crossing to its neighbour in the subpath's list, backward or
// forward, marking the sides that run between them used, and writes the path between. The
// neighbour's id, or -1.
template <class Record, class Lookup>
int gduFollowPathSide(Lookup record, Record* current, bool backward, const POINT* points, const BYTE* types,
                      int count, GduOutlineWriter& out)
{
    const int otherId = backward ? current->previous : current->next;
    Record* other = record(otherId);
    if (!other)
        return -1;
    if (backward) {
        current->backwardVisited = 1;
        other->forwardVisited = 1;
    } else {
        current->forwardVisited = 1;
        other->backwardVisited = 1;
    }
    if (!GduEmitPathPiece(backward ? 0 : 1, points, types, count, current->node, current->t, other->node, other->t,
                          out.points, out.types, out.position, out.capacity))
        return -1;
    return otherId;
}

// Appends the subpaths that start at the inside list's nodes unchanged, through put (point,
// type); false when put refuses or a start lies outside the path.
template <class Put>
bool gduAppendWholeSubpaths(const POINT* points, const BYTE* types, int count, const int* inside, int insideCount,
                            Put put)
{
    for (int k = 0; k < insideCount; ++k) {
        const int start = inside[k];
        if (start < 0 || start >= count)
            return false;
        const int end = gduSubpathEnd(types, count, start);
        for (int i = start; i < end; ++i)
            if (!put(points[i], types[i]))
                return false;
    }
    return true;
}

// A band's outline from linked tables: while a record of either table is open, a walk starts
// a subpath with a move at its point, then step (current id, start id) writes what lies between
// the current record and the next and answers the next one's id (-1 to fail) until the walk is
// back at the start, whose id step is given first; the last node then closes the subpath. Every
// step uses up a side of a record or runs along a boundary to an open one, so a walk of sound
// tables ends within a bound of steps. The inside list's subpaths follow whole. 1, or 0 on
// failure.
template <class Record, class Open, class PointOf, class Step>
int gduBuildBandOutline(Record* table1, int count1, Record* table2, int count2, Open open, PointOf pointOf,
                        Step step, const POINT* points, const BYTE* types, int count, const int* inside,
                        int insideCount, GduOutlineWriter& out, int* outCount)
{
    int stepsLeft = 4 * (count1 + count2) + 8;
    for (;;) {
        const int startId = gduFirstOpenCrossing(table1, count1, table2, count2, open);
        if (startId < 0)
            break;
        if (!out.put(pointOf(gduCrossingRecord(table1, count1, table2, count2, startId)), 0x0C))
            return 0;
        int currentId = startId;
        do {
            if (--stepsLeft < 0)
                return 0;
            currentId = step(currentId, startId);
            if (currentId < 0)
                return 0;
        } while (currentId != startId);
        out.closeLast();
    }
    if (!gduAppendWholeSubpaths(points, types, count, inside, insideCount,
                                [&](POINT p, BYTE type) { return out.put(p, type); }))
        return 0;
    *outCount = *out.position;
    return 1;
}

// The node kind of a type byte.
inline BYTE gduKind(BYTE type)
{
    return static_cast<BYTE>(type & 0xC0);
}
