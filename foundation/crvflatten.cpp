// Whole paths: structure check, conversion into a polyline, flattened size and length.
#include "foundation/crv_internal.h"

#include <new>
#include <vector>

namespace {

// Walks a path the way CrvPathToPolyline converts it and reports each output step to the
// visitor: step(j, -1) for a node copied from input index j, step(j, n) with n >= 0 for a curve
// segment starting at the control node j flattened into n pieces over the last output point. A curve segment
// with no output point before it is dropped like a stray curve-to node. The visitor returns
// false to stop the walk; the walk then returns -1, else the number of output points. Curve
// piece counts are measured on the device of dc when one is given.
template <class Step>
int crvWalkFlat(const ScaledDC* dc, const POINT* points, const BYTE* types, int count, int maximum, Step&& step)
{
    int out = 0;
    for (int j = 0; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeMoveTo) {
            if (j + 1 < count && CrvNodeKind(types[j + 1]) != NodeMoveTo) {
                if (!step(j, -1))
                    return -1;
                ++out;
            }
        } else if (kind == NodeLineTo) {
            if (!step(j, -1))
                return -1;
            ++out;
        } else if (kind == NodeControl) {
            if (!crvCurveStartsAt(j, count))
                break;
            if (out > 0) {
                int pieces = crvFlatPieces(CrvBezierPieces(dc, points + j - 1, maximum));
                if (!step(j, pieces))
                    return -1;
                out += pieces;
            }
            j += 2;
        }
    }
    return out;
}

// Sum of the truncated lengths of the pieces of a polyline of n + 1 points.
int64_t crvPiecesLength(const POINT* flat, int pieces)
{
    int64_t sum = 0;
    for (int k = 1; k <= pieces; ++k)
        sum += crvDistance(flat[k - 1], flat[k]);
    return sum;
}

} // namespace

BOOL CrvNodeTypesAreValid(const BYTE* types, int count)
{
    for (int j = 0; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeCurveTo)
            return FALSE;
        if (kind == NodeControl) {
            if (!crvCurveStartsAt(j, count) || CrvNodeKind(types[j + 1]) != NodeControl ||
                CrvNodeKind(types[j + 2]) != NodeCurveTo)
                return FALSE;
            j += 2;
        }
    }
    return TRUE;
}

int CrvFlatPointCount(const POINT* points, const BYTE* types, int count, int maximum)
{
    return CrvFlatPointCount(nullptr, points, types, count, maximum);
}

int CrvFlatPointCount(const ScaledDC* dc, const POINT* points, const BYTE* types, int count, int maximum)
{
    return crvWalkFlat(dc, points, types, count, maximum, [](int, int) { return true; });
}

int CrvFlatPointCount32(const POINT* points, const BYTE* types, int count)
{
    return CrvFlatPointCount(points, types, count, 32);
}

int CrvPathToPolyline(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes,
                      int capacity)
{
    if (capacity <= 0)
        return 0;
    int i = 0;
    return crvWalkFlat(nullptr, points, types, count, 32, [&](int j, int pieces) {
        if (pieces < 0) {
            if (i >= capacity)
                return false;
            outPoints[i] = points[j];
            outTypes[i] = CrvNodeKind(types[j]);
            ++i;
            return true;
        }
        if (i + pieces > capacity)
            return false;
        // The segment's first point overwrites the copy of its start with the same value.
        int written = CrvFlattenBezier(points + j - 1, outPoints + i - 1, pieces);
        for (int k = 0; k < written; ++k)
            outTypes[i + k] = NodeLineTo;
        i += written;
        return true;
    });
}

LONG CrvPathLength(const POINT* points, const BYTE* types, int count, int maximum)
{
    std::vector<POINT> flat;
    POINT local[65];
    POINT* buffer = local;
    int most = crvFlatPieces(maximum);
    if (most > 64) {
        try {
            flat.resize(size_t(most) + 1);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        buffer = flat.data();
    }
    int64_t sum = 0;
    for (int j = 0; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeLineTo && j > 0) {
            sum += crvDistance(points[j - 1], points[j]);
        } else if (kind == NodeControl) {
            if (!crvCurveStartsAt(j, count))
                break;
            int pieces = CrvFlattenBezierAuto(points + j - 1, buffer, maximum);
            sum += crvPiecesLength(buffer, pieces);
            j += 2;
        }
    }
    return crvClampLong(sum);
}

LONG CrvPathLength32(const POINT* points, const BYTE* types, int count)
{
    return CrvPathLength(points, types, count, 32);
}
