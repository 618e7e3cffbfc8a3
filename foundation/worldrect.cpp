// World rectangles (y up).
#include "foundation/worldrect.h"

#include <algorithm>

void WorldRectSetEmpty(WorldRect* rect)
{
    *rect = WorldRect{1, -1, -1, 1};
}

BOOL WorldRectIsEmpty(const WorldRect* rect)
{
    return !(rect->left < rect->right && rect->bottom < rect->top);
}

void WorldRectOffset(WorldRect* rect, LONG dx, LONG dy)
{
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

BOOL WorldRectUnion(WorldRect* rect, const WorldRect* other)
{
    if (WorldRectIsEmpty(rect)) {
        *rect = *other;
    } else if (!WorldRectIsEmpty(other)) {
        rect->left = std::min(rect->left, other->left);
        rect->right = std::max(rect->right, other->right);
        rect->top = std::max(rect->top, other->top);
        rect->bottom = std::min(rect->bottom, other->bottom);
    }
    return !WorldRectIsEmpty(rect);
}

BOOL WorldRectIntersect(WorldRect* rect, const WorldRect* other)
{
    rect->left = std::max(rect->left, other->left);
    rect->right = std::min(rect->right, other->right);
    rect->top = std::min(rect->top, other->top);
    rect->bottom = std::max(rect->bottom, other->bottom);
    return !WorldRectIsEmpty(rect);
}

BOOL WorldRectContainsPoint(const WorldRect* rect, LONG x, LONG y)
{
    LONG high = std::max(rect->top, rect->bottom);
    LONG low = std::min(rect->top, rect->bottom);
    return rect->left <= x && x <= rect->right && low <= y && y <= high;
}
