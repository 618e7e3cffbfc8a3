#include "udx/udxpaths.h"

#include "gdiutils/gdiutils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

BYTE kindOf(BYTE type)
{
    return type & UdxNodeKindMask;
}

LONG roundHalfAway(double v)
{
    return static_cast<LONG>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

struct DoublePoint {
    double x, y;
};

DoublePoint mid(DoublePoint a, DoublePoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Halves the curve recursively until it is cut into pieces pieces, writing the joints after
// the start.
void subdivide(const DoublePoint c[4], int pieces, POINT*& out)
{
    if (pieces <= 1) {
        *out++ = {roundHalfAway(c[3].x), roundHalfAway(c[3].y)};
        return;
    }
    DoublePoint p01 = mid(c[0], c[1]), p12 = mid(c[1], c[2]), p23 = mid(c[2], c[3]);
    DoublePoint p012 = mid(p01, p12), p123 = mid(p12, p23), centre = mid(p012, p123);
    const DoublePoint left[4] = {c[0], p01, p012, centre};
    const DoublePoint right[4] = {centre, p123, p23, c[3]};
    subdivide(left, pieces / 2, out);
    subdivide(right, pieces / 2, out);
}

// One pass of the polygon conversion.
struct PolygonPass {
    WUdxStage* stage;
    int reduction;
    POINT* outPoints;
    INT* outCounts;
    INT* groups;
    int stored = 0;      // points in the output
    int polygons = 0;
    int groupCount = 0;
    int seen = 0;        // points of all polygons met
    POINT work[UdxMaxPolygonPoints + 1];
    int workLength = 0;

    bool startsLikeAnother(const POINT& first) const
    {
        int at = 0;
        for (int i = 0; i < polygons; ++i) {
            if (outPoints[at].x == first.x && outPoints[at].y == first.y)
                return true;
            at += outCounts[i];
        }
        return false;
    }

    void finish(bool newGroup)
    {
        int k = workLength;
        workLength = 0;
        if (k < 2)
            return;
        seen += k;
        if (stored > UdxMaxPolygonPoints - k || polygons >= UdxMaxPolygons)
            return;
        if (work[k - 1].x != work[0].x || work[k - 1].y != work[0].y) {
            if (!UdxAppendPoints(work, &k, work, 1, 1))
                return;
        }
        int turns = 0;
        while (startsLikeAnother(work[0]) && turns < k - 2) {
            UdxRotatePolygon(work, k);
            ++turns;
        }
        if (startsLikeAnother(work[0]) || stored + k > UdxMaxPolygonPoints)
            return;
        std::memcpy(outPoints + stored, work, sizeof(POINT) * k);
        stored += k;
        outCounts[polygons++] = k;
        if (groups) {
            if (newGroup || groupCount == 0)
                groups[groupCount++] = 0;
            ++groups[groupCount - 1];
        }
    }
};

} // namespace

POINT* UdxAppendPoints(POINT* destination, int* length, const POINT* source, int count, int curve)
{
    const int limit = curve ? UdxMaxCurvePolygonPoints : UdxMaxPolygonPoints;
    if (count < 0 || *length + count > limit)
        return nullptr;
    std::memmove(destination + *length, source, sizeof(POINT) * count);
    *length += count;
    return destination;
}

void UdxRotatePolygon(POINT* points, int count)
{
    if (count < 2)
        return;
    std::memmove(points, points + 1, sizeof(POINT) * (count - 1));
    points[count - 1] = points[0];
}

int UdxFlattenBezier(WUdxStage* stage, const POINT* curve, POINT* out, int reduction)
{
    LONG minX = curve[0].x, maxX = curve[0].x, minY = curve[0].y, maxY = curve[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, curve[i].x);
        maxX = std::max(maxX, curve[i].x);
        minY = std::min(minY, curve[i].y);
        maxY = std::max(maxY, curve[i].y);
    }
    double width = double(maxX) - minX, height = double(maxY) - minY;
    if (stage) {
        POINT box[2] = {{minX, minY}, {maxX, maxY}};
        if (stage->WorldToDevice(2, box, box)) {
            width = std::fabs(double(box[1].x) - box[0].x);
            height = std::fabs(double(box[1].y) - box[0].y);
        }
    }
    const double d = std::max(width, height);
    int n = d >= 650 ? 32 : d >= 160 ? 16 : d >= 30 ? 8 : 4;
    if (reduction > 1) {
        n = reduction - 1 >= 31 ? 0 : n >> (reduction - 1);
        n = std::max(n, 2);
    }
    out[0] = curve[0];
    const DoublePoint c[4] = {{double(curve[0].x), double(curve[0].y)},
                              {double(curve[1].x), double(curve[1].y)},
                              {double(curve[2].x), double(curve[2].y)},
                              {double(curve[3].x), double(curve[3].y)}};
    POINT* at = out + 1;
    subdivide(c, n, at);
    return n;
}

int UdxPathToPolygons(WUdxStage* stage, const BYTE* types, const POINT* points, int count, int reduction,
                      POINT* outPoints, INT* outCounts, int* outTotal, int* outPolygons, INT* groups, int* outGroups)
{
    static PolygonPass pass{};
    bool closed = false;
    int previousSeen = -1;
    int r = std::max(reduction, 1);
    for (;;) {
        pass.stage = stage;
        pass.reduction = r;
        pass.outPoints = outPoints;
        pass.outCounts = outCounts;
        pass.groups = groups;
        pass.stored = pass.polygons = pass.groupCount = pass.seen = pass.workLength = 0;
        closed = false;
        bool nextNewGroup = true;
        for (int i = 0; i < count; ++i) {
            const BYTE type = types[i];
            switch (kindOf(type)) {
            case UdxNodeMove:
                pass.finish(nextNewGroup);
                nextNewGroup = (type & UdxNodeGroup) != 0;
                if (type & UdxNodeClose)
                    closed = true;
                pass.work[0] = points[i];
                pass.workLength = 1;
                break;
            case UdxNodeLine:
                if (pass.workLength < UdxMaxPolygonPoints)
                    pass.work[pass.workLength++] = points[i];
                break;
            case UdxNodeCurve:
                if (i >= 3 && pass.workLength > 0) {
                    POINT flat[33];
                    int n = UdxFlattenBezier(stage, &points[i - 3], flat, r);
                    (void)UdxAppendPoints(pass.work, &pass.workLength, flat + 1, n, 1);
                }
                break;
            default:
                break;
            }
        }
        pass.finish(nextNewGroup);
        outCounts[pass.polygons] = 0;
        const int limit = pass.polygons == 1 ? UdxMaxCurvePolygonPoints : UdxMaxPolygonPoints;
        if (closed && pass.seen > limit && pass.seen != previousSeen && r < 32) {
            previousSeen = pass.seen;
            ++r;
            continue;
        }
        break;
    }
    // Trailing polygons go while the output holds more than the limit.
    for (;;) {
        const int limit = pass.polygons == 1 ? UdxMaxCurvePolygonPoints : UdxMaxPolygonPoints;
        if (pass.stored <= limit || pass.polygons == 0)
            break;
        pass.stored -= outCounts[--pass.polygons];
        outCounts[pass.polygons] = 0;
    }
    *outTotal = pass.seen;
    *outPolygons = closed ? pass.polygons : 0;
    if (outGroups)
        *outGroups = groups ? pass.groupCount : 0;
    return 1;
}

int UdxCountOpenFilledSubpaths(int count, const POINT*, const BYTE* types)
{
    int open = 0;
    for (int i = 0; i < count; ++i)
        if (kindOf(types[i]) == UdxNodeMove && (types[i] & UdxNodeFill) && !(types[i] & UdxNodeClose))
            ++open;
    return open;
}

int UdxCloseFilledSubpaths(int count, const POINT* points, const BYTE* types, POINT* outPoints, BYTE* outTypes)
{
    int written = 0;
    int openStart = -1; // output index of a subpath that needs closing
    auto closeOpen = [&]() {
        if (openStart < 0)
            return;
        outTypes[openStart] |= UdxNodeClose;
        outPoints[written] = outPoints[openStart];
        outTypes[written] = static_cast<BYTE>((outTypes[openStart] & 0x3F) | UdxNodeLine);
        ++written;
        openStart = -1;
    };
    for (int i = 0; i < count; ++i) {
        const BYTE type = types[i];
        const bool move = kindOf(type) == UdxNodeMove;
        if (move || (type & UdxNodeGroup))
            closeOpen();
        outPoints[written] = points[i];
        outTypes[written] = type;
        if (move && !(type & UdxNodeGroup) && (type & UdxNodeFill) && !(type & UdxNodeClose))
            openStart = written;
        ++written;
    }
    closeOpen();
    return written;
}

int UdxAnyCloseFlag(int count, const BYTE* types)
{
    for (int i = 0; i < count; ++i)
        if (types[i] & UdxNodeClose)
            return 1;
    return 0;
}

int UdxFirstSubpathLength(const BYTE* types, int count)
{
    for (int i = 1; i < count; ++i)
        if (kindOf(types[i]) == UdxNodeMove)
            return i;
    return count;
}

int UdxLinesToCurves(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes,
                     int capacity)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (kindOf(types[i]) == UdxNodeLine && i > 0) {
            if (written + 3 > capacity)
                break;
            const POINT m = {(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
            outPoints[written] = m;
            outTypes[written++] = UdxNodeControl;
            outPoints[written] = m;
            outTypes[written++] = UdxNodeControl;
            outPoints[written] = points[i];
            outTypes[written++] = static_cast<BYTE>((types[i] & 0x3F) | UdxNodeCurve);
        } else {
            if (written + 1 > capacity)
                break;
            outPoints[written] = points[i];
            outTypes[written++] = types[i];
        }
    }
    return written;
}

UdxResult UdxDrawRectangleAsPath(WUdxStage* stage, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                                 LONG height, LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    POINT points[17];
    BYTE types[17];
    const int capacity = radius > 0 ? 17 : 5;
    int count = GduRectToPath(cx, cy, width, height, radius, rotation, capacity, points, types);
    if (count <= 0)
        return UdxOutOfMemory;
    return stage->DrawPath(pair, count, points, types, bounds, extent);
}

UdxResult UdxDrawEllipseAsPath(WUdxStage* stage, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                               Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                               WorldRect* extent)
{
    POINT points[18];
    BYTE types[18];
    const int capacity = closing ? 18 : 16;
    // The conversion takes the ellipse's full width and height.
    const LONG width = static_cast<LONG>(std::clamp<long long>(2LL * rx, -0x3FFFFFFF, 0x3FFFFFFF));
    const LONG height = static_cast<LONG>(std::clamp<long long>(2LL * ry, -0x3FFFFFFF, 0x3FFFFFFF));
    int count = GduEllipseToPath(cx, cy, width, height, 0, 0, start, end, 1, closing, further, capacity, points,
                                 types);
    if (count <= 0)
        return UdxOutOfMemory;
    return stage->DrawPath(pair, count, points, types, bounds, extent);
}
