// World rectangles: integer rectangles in world units with y pointing up (top is the larger y).
#pragma once

#include "platform/system/types.h"

struct WorldRect {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Sets the empty value (1, -1, -1, 1), so that a union with it gives the other rectangle.
void WorldRectSetEmpty(WorldRect* rect);

// True unless left < right and bottom < top.
BOOL WorldRectIsEmpty(const WorldRect* rect);

// Moves left and right by dx, top and bottom by dy.
void WorldRectOffset(WorldRect* rect, LONG dx, LONG dy);

// rect = other when rect is empty; else grows rect to cover a non-empty other.
// Returns true when the result is non-empty.
BOOL WorldRectUnion(WorldRect* rect, const WorldRect* other);

// rect becomes the overlap of the two. Returns true when it is non-empty.
BOOL WorldRectIntersect(WorldRect* rect, const WorldRect* other);

// True when left <= x <= right and y lies between top and bottom inclusive, whichever of the
// two is larger.
BOOL WorldRectContainsPoint(const WorldRect* rect, LONG x, LONG y);
