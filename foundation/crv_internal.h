// What only the curve files of the graphics layer share.
#pragma once

#include "foundation/crv.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds half away from zero.
inline LONG crvRoundHalfAway(double value)
{
    return static_cast<LONG>(value > 0 ? value + 0.5 : value - 0.5);
}

// Euclidean distance truncated toward zero, as a 64-bit value (two LONG points can lie more
// than 2^31 apart).
inline int64_t crvDistance(POINT a, POINT b)
{
    double dx = double(b.x) - a.x;
    double dy = double(b.y) - a.y;
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

inline LONG crvClampLong(int64_t value)
{
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

// True when a control node at index j starts a complete curve segment: there is a node before
// it for the start and two more entries after it. Walkers skip anything else, so a damaged
// array is never read past its ends.
inline bool crvCurveStartsAt(int j, int count)
{
    return j >= 1 && j + 2 < count;
}


// The number of pieces CrvFlattenBezier writes when asked for pieces: 0 for none, else the
// largest power of two not above it.
inline int crvFlatPieces(int pieces)
{
    if (pieces <= 0)
        return 0;
    int result = 1;
    while (result <= pieces / 2)
        result *= 2;
    return result;
}

// Node navigation within one subpath, shared by the editing and reduction modules.
inline bool crvIsControl(BYTE type)
{
    return CrvNodeKind(type) == NodeControl;
}

// The node after i within its subpath, passing over control points; count when none.
inline int crvNextNode(const BYTE* types, int count, int i)
{
    int j = i + 1;
    while (j < count && crvIsControl(types[j]))
        ++j;
    return j < count && CrvNodeKind(types[j]) != NodeMoveTo ? j : count;
}

// The node before i within its subpath, passing over control points; -1 when none.
inline int crvPrevNode(const BYTE* types, int i)
{
    if (CrvNodeKind(types[i]) == NodeMoveTo)
        return -1;
    int j = i - 1;
    while (j >= 0 && crvIsControl(types[j]))
        --j;
    return j;
}

// The last entry of the subpath holding i.
inline int crvSubpathLast(const BYTE* types, int count, int i)
{
    int j = i;
    while (j + 1 < count && CrvNodeKind(types[j + 1]) != NodeMoveTo)
        ++j;
    return j;
}

// The subpath's move-to at or before i (0 when none).
inline int crvSubpathStart(const BYTE* types, int i)
{
    while (i > 0 && CrvNodeKind(types[i]) != NodeMoveTo)
        --i;
    return i;
}

// The entry on the far side of a node's arriving segment (its control point or, for a line,
// the previous node) and of its leaving segment; -1 when there is none. A closed pair's two
// nodes share both sides.
inline int crvInSide(const BYTE* types, int count, int i, bool* curve)
{
    if (CrvNodeKind(types[i]) == NodeMoveTo) {
        if (!(types[i] & NodeClosed))
            return -1;
        i = crvSubpathLast(types, count, i);
    }
    if (i < 1)
        return -1;
    *curve = CrvNodeKind(types[i]) == NodeCurveTo;
    return *curve ? i - 1 : crvPrevNode(types, i);
}

inline int crvOutSide(const BYTE* types, int count, int i, bool* curve)
{
    if (CrvNodeKind(types[i]) != NodeMoveTo && (types[i] & NodeClosed))
        i = crvSubpathStart(types, i);
    if (i + 1 >= count || CrvNodeKind(types[i + 1]) == NodeMoveTo)
        return -1;
    *curve = crvIsControl(types[i + 1]);
    return i + 1;
}

// Removes every node still selected and replaces each gap between kept nodes by one fitted
// cubic (a single straight middle node between lines: a straight segment). Kept nodes take their selection from selection (the bytes before the
// operation). Returns the new count (crvreduce.cpp).
int crvReplaceSelectedRuns(POINT* points, BYTE* types, int count, const BYTE* selection);
