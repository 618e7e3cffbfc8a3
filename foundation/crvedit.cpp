// Node editing of paths in place: evaluating a segment and opening room for new nodes.
#include "foundation/crv_internal.h"

#include <cstring>

int CrvEvaluateSegment(const POINT* points, const BYTE* types, int count, int index, double t,
                       POINT* out)
{
    if (index < 1 || index >= count)
        return 0;
    const BYTE kind = CrvNodeKind(types[index]);
    if (kind == NodeLineTo) {
        POINT a = points[index - 1], b = points[index];
        *out = POINT{static_cast<LONG>((1 - t) * a.x + t * b.x), static_cast<LONG>((1 - t) * a.y + t * b.y)};
        return 1;
    }
    if (kind != NodeCurveTo || index < 3)
        return 0;
    const POINT* p = &points[index - 3];
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    *out = POINT{static_cast<LONG>(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x),
                 static_cast<LONG>(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y)};
    return 1;
}

int CrvInsertPoints(POINT* points, BYTE* types, int count, int capacity, int index,
                    const POINT* newPoints, const BYTE* newTypes, int n)
{
    // After a control point the pair and its curve end would be torn apart.
    if (index < 0 || index >= count || n < 0 || n > capacity - count ||
        CrvNodeKind(types[index]) == NodeControl)
        return -1;
    const int tail = count - index - 1;
    std::memmove(&points[index + 1 + n], &points[index + 1], sizeof(POINT) * tail);
    std::memmove(&types[index + 1 + n], &types[index + 1], tail);
    std::memcpy(&points[index + 1], newPoints, sizeof(POINT) * n);
    std::memcpy(&types[index + 1], newTypes, n);
    return count + n;
}
