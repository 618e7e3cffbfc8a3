// Bezier segments: piece counts, bounds and subdivision into straight pieces.
#include "foundation/crv_internal.h"

#include <algorithm>

namespace {

// One cubic segment in doubles during subdivision, x and y of each point side by side.
struct CrvCubic {
    double p[4][2];
};

// De Casteljau halving at t = 0.5; every new point is a midpoint (a + b) * 0.5. The segment
// becomes its first half; the second half goes to right.
void crvHalve(CrvCubic& c, CrvCubic& right)
{
    for (int axis = 0; axis < 2; ++axis) {
        double p01 = (c.p[0][axis] + c.p[1][axis]) * 0.5;
        double p12 = (c.p[1][axis] + c.p[2][axis]) * 0.5;
        double p23 = (c.p[2][axis] + c.p[3][axis]) * 0.5;
        double p012 = (p01 + p12) * 0.5;
        double p123 = (p12 + p23) * 0.5;
        double mid = (p012 + p123) * 0.5;
        right.p[0][axis] = mid;
        right.p[1][axis] = p123;
        right.p[2][axis] = p23;
        right.p[3][axis] = c.p[3][axis];
        c.p[1][axis] = p01;
        c.p[2][axis] = p012;
        c.p[3][axis] = mid;
    }
}

POINT crvTruncate(double x, double y)
{
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

} // namespace

int CrvPiecesForExtent(LONG extent, int maximum)
{
    if (extent >= 650)
        return maximum;
    if (extent >= 160)
        return maximum / 2;
    if (extent >= 30)
        return maximum / 4;
    return maximum / 8;
}

int CrvPiecesForRect(LONG left, LONG top, LONG right, LONG bottom, int maximum)
{
    int64_t width = int64_t(right) - left;
    int64_t height = int64_t(top) - bottom;
    if (height < 0)
        height = -height;
    return CrvPiecesForExtent(crvClampLong(std::max(width, height)), maximum);
}

int CrvPiecesForRect32(LONG left, LONG top, LONG right, LONG bottom)
{
    return CrvPiecesForRect(left, top, right, bottom, 32);
}

void CrvBezierBounds(const POINT* points, WorldRect* bounds)
{
    WorldRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.right = std::max(r.right, points[i].x);
        r.top = std::max(r.top, points[i].y);
        r.bottom = std::min(r.bottom, points[i].y);
    }
    // At the very end of the coordinate range the other edge moves instead of wrapping.
    if (r.left == r.right) {
        if (r.right < std::numeric_limits<LONG>::max())
            ++r.right;
        else
            --r.left;
    }
    if (r.top == r.bottom) {
        if (r.top < std::numeric_limits<LONG>::max())
            ++r.top;
        else
            --r.bottom;
    }
    *bounds = r;
}

int CrvBezierPieces(const POINT* points, int maximum)
{
    WorldRect bounds;
    CrvBezierBounds(points, &bounds);
    return CrvPiecesForRect(bounds.left, bounds.top, bounds.right, bounds.bottom, maximum);
}

int CrvBezierPieces32(const POINT* points)
{
    return CrvBezierPieces(points, 32);
}

int CrvFlattenBezier(const POINT* points, POINT* out, int pieces)
{
    if (pieces <= 0) {
        if (pieces == 0)
            out[0] = points[0];
        return 0;
    }
    pieces = crvFlatPieces(pieces);
    int depth = 0;
    while ((1 << depth) < pieces)
        ++depth;

    // Depth-first halving gives the same segments as halving every segment once per pass, in
    // output order, with a stack of one pending right half per level instead of whole arrays.
    CrvCubic stack[30];
    int levels[30];
    int top = 0;
    CrvCubic current;
    for (int k = 0; k < 4; ++k) {
        current.p[k][0] = points[k].x;
        current.p[k][1] = points[k].y;
    }
    int level = 0;
    *out++ = points[0];
    for (;;) {
        while (level < depth) {
            crvHalve(current, stack[top]);
            levels[top++] = ++level;
        }
        *out++ = crvTruncate(current.p[3][0], current.p[3][1]);
        if (top == 0)
            break;
        current = stack[--top];
        level = levels[top];
    }
    return pieces;
}

int CrvFlattenBezierAuto(const POINT* points, POINT* out, int maximum)
{
    return CrvFlattenBezier(points, out, CrvBezierPieces(points, maximum));
}

int CrvFlattenBezierAuto32(const POINT* points, POINT* out)
{
    return CrvFlattenBezierAuto(points, out, 32);
}
