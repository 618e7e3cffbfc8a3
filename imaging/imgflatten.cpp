#include "imaging/imgflatten.h"

#include "imaging/imgmemory.h"
#include "imaging/imgrect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

DWORD kindOf(DWORD flags)
{
    return flags & IMG_NODE_KIND_MASK;
}

DWORD asLine(DWORD flags)
{
    return (flags & ~DWORD{IMG_NODE_KIND_MASK}) | IMG_NODE_LINE;
}

struct Cubic {
    double p[4][2];
};

// Splits c at t = 0.5: c becomes the first half, right the second.
void halve(Cubic& c, Cubic& right)
{
    for (int k = 0; k < 2; ++k) {
        double p01 = (c.p[0][k] + c.p[1][k]) * 0.5, p12 = (c.p[1][k] + c.p[2][k]) * 0.5;
        double p23 = (c.p[2][k] + c.p[3][k]) * 0.5;
        double p012 = (p01 + p12) * 0.5, p123 = (p12 + p23) * 0.5, mid = (p012 + p123) * 0.5;
        right.p[0][k] = mid;
        right.p[1][k] = p123;
        right.p[2][k] = p23;
        right.p[3][k] = c.p[3][k];
        c.p[1][k] = p01;
        c.p[2][k] = p012;
        c.p[3][k] = mid;
    }
}

LONG truncated(double value)
{
    return static_cast<LONG>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

} // namespace

ImgPolygonList* ImgCreatePolygonList(LONG capacity)
{
    if (capacity < 1 || capacity > IMG_POLYGON_MAX_POINTS)
        return nullptr;
    auto* list = static_cast<ImgPolygonList*>(ImgMemAlloc(sizeof(ImgPolygonList)));
    if (list == nullptr)
        return nullptr;
    list->points = static_cast<ImgPoint*>(ImgMemAlloc(sizeof(ImgPoint) * capacity));
    list->flags = static_cast<DWORD*>(ImgMemAlloc(sizeof(DWORD) * capacity));
    if (list->points == nullptr || list->flags == nullptr) {
        ImgMemFree(list->points);
        ImgMemFree(list->flags);
        ImgMemFree(list);
        return nullptr;
    }
    list->count = 0;
    list->growBy = capacity;
    list->free = capacity;
    return list;
}

BOOL ImgDestroyPolygonList(ImgPolygonList* list)
{
    if (list == nullptr)
        return FALSE;
    ImgMemFree(list->points);
    ImgMemFree(list->flags);
    ImgMemFree(list);
    return TRUE;
}

BOOL ImgAddPolygonPoint(ImgPolygonList* list, const ImgPoint* point, DWORD flags)
{
    if (list == nullptr || point == nullptr)
        return FALSE;
    if (list->free <= 0) {
        if (list->count > IMG_POLYGON_MAX_POINTS - list->growBy)
            return FALSE;
        size_t capacity = static_cast<size_t>(list->count) + list->growBy;
        auto* points = static_cast<ImgPoint*>(ImgMemRealloc(list->points, sizeof(ImgPoint) * capacity));
        if (points == nullptr)
            return FALSE;
        list->points = points;
        auto* flagWords = static_cast<DWORD*>(ImgMemRealloc(list->flags, sizeof(DWORD) * capacity));
        if (flagWords == nullptr)
            return FALSE; // the points grew alone; free stays 0 and the next append tries again
        list->flags = flagWords;
        list->free = list->growBy;
    }
    list->points[list->count] = *point;
    list->flags[list->count] = flags;
    ++list->count;
    --list->free;
    return TRUE;
}

BOOL ImgFlattenBezier(ImgPolygonList* list, const ImgPaintContext* context, const ImgPoint* start,
                      const ImgPoint* control1, const ImgPoint* control2, const ImgPoint* end, DWORD flags)
{
    if (list == nullptr || start == nullptr || control1 == nullptr || control2 == nullptr || end == nullptr)
        return FALSE;
    const ImgPoint* world[4] = {start, control1, control2, end};
    ImgPoint mapped[4];
    for (int k = 0; k < 4; ++k)
        ImgMapPoint(&mapped[k], context, world[k]);
    ImgRect box;
    ImgRectFromPoints(&box, mapped, 4);
    int64_t extent = std::max(int64_t{box.right} - box.left, int64_t{box.top} - box.bottom);
    int depth = extent < 30 ? 2 : extent < 160 ? 3 : extent < 650 ? 4 : 5;

    // Depth-first halving: each level keeps one pending right half, so the points come out in
    // order along the curve.
    Cubic current;
    for (int k = 0; k < 4; ++k) {
        current.p[k][0] = mapped[k].x;
        current.p[k][1] = mapped[k].y;
    }
    Cubic pending[5];
    int pendingLevel[5];
    int top0 = 0, level = 0;
    DWORD pointFlags = flags & ~DWORD{IMG_NODE_CLOSE};
    pointFlags = asLine(pointFlags);
    for (;;) {
        while (level < depth) {
            halve(current, pending[top0]);
            pendingLevel[top0++] = ++level;
        }
        ImgPoint point{truncated(current.p[3][0]), truncated(current.p[3][1])};
        if (!ImgAddPolygonPoint(list, &point, pointFlags))
            return FALSE;
        if (top0 == 0)
            break;
        current = pending[--top0];
        level = pendingLevel[top0];
    }
    return TRUE;
}

ImgPolygonList* ImgFlattenPath(const ImgPath* path, const ImgPaintContext* context)
{
    if (path == nullptr || path->count < 0 || (path->count > 0 && (path->points == nullptr || path->flags == nullptr)))
        return nullptr;
    ImgPolygonList* list = ImgCreatePolygonList(256);
    if (list == nullptr)
        return nullptr;
    const LONG n = path->count;
    const ImgPoint* last = nullptr; // the start of the next curve
    bool ok = true;
    for (LONG i = 0; i < n && ok; ++i) {
        DWORD flags = path->flags[i];
        ImgPoint mapped;
        switch (kindOf(flags)) {
        case IMG_NODE_LINE:
            ImgMapPoint(&mapped, context, &path->points[i]);
            ok = ImgAddPolygonPoint(list, &mapped, flags);
            last = &path->points[i];
            break;
        case IMG_NODE_MOVE:
            last = &path->points[i];
            if (i + 2 < n && kindOf(path->flags[i + 1]) == IMG_NODE_MOVE)
                break; // only the last of consecutive moves starts the sub-path
            ImgMapPoint(&mapped, context, &path->points[i]);
            ok = ImgAddPolygonPoint(list, &mapped, flags);
            break;
        case IMG_NODE_CONTROL:
            ok = last != nullptr && i + 2 < n && kindOf(path->flags[i + 1]) == IMG_NODE_CONTROL &&
                 kindOf(path->flags[i + 2]) == IMG_NODE_CURVE_END &&
                 ImgFlattenBezier(list, context, last, &path->points[i], &path->points[i + 1], &path->points[i + 2],
                                  IMG_NODE_LINE);
            if (ok) {
                ImgMapPoint(&mapped, context, &path->points[i + 2]);
                ok = ImgAddPolygonPoint(list, &mapped, asLine(path->flags[i + 2]));
                last = &path->points[i + 2];
                i += 2;
            }
            break;
        default: // a curve end on its own
            ok = false;
            break;
        }
    }
    if (!ok) {
        ImgDestroyPolygonList(list);
        return nullptr;
    }
    return list;
}

BOOL ImgCountSubpaths(const ImgPolygonList* list, LONG* subpaths, LONG* points)
{
    LONG counted = 0, starts = 0;
    if (list != nullptr) {
        for (LONG i = 0; i < list->count; ++i) {
            bool move = kindOf(list->flags[i]) == IMG_NODE_MOVE;
            if (move && i + 1 < list->count && kindOf(list->flags[i + 1]) == IMG_NODE_MOVE)
                break;
            if (move || i == 0)
                ++starts;
            ++counted;
        }
    }
    if (subpaths != nullptr)
        *subpaths = starts;
    if (points != nullptr)
        *points = counted;
    return counted > 0;
}

BOOL ImgSubpathLengths(const ImgPolygonList* list, LONG n, LONG* lengths)
{
    if (list == nullptr || lengths == nullptr)
        return FALSE;
    n = std::min(n, list->count);
    LONG k = -1;
    for (LONG i = 0; i < n; ++i) {
        if (i == 0 || kindOf(list->flags[i]) == IMG_NODE_MOVE)
            lengths[++k] = 0;
        ++lengths[k];
    }
    return TRUE;
}

BOOL ImgPathHasClose(LONG count, const DWORD* flags)
{
    if (flags == nullptr)
        return FALSE;
    for (LONG i = 1; i < count; ++i) {
        if (flags[i] & IMG_NODE_CLOSE)
            return TRUE;
    }
    return FALSE;
}
