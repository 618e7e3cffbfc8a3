// Bounds, vector angles and small point helpers.
#include "foundation/geom.h"

#include "foundation/foundation_internal.h"

#include <algorithm>
#include <cmath>
#include <utility>

void GeomPointsBounds(const POINT* points, int count, WorldRect* bounds)
{
    if (count <= 0) {
        *bounds = WorldRect{0, 0, 0, 0};
        return;
    }
    *bounds = WorldRect{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        bounds->left = std::min(bounds->left, points[i].x);
        bounds->right = std::max(bounds->right, points[i].x);
        bounds->top = std::max(bounds->top, points[i].y);
        bounds->bottom = std::min(bounds->bottom, points[i].y);
    }
}

Angle GeomVectorAngle(LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2)
{
    double ux = double(x1) - x0;
    double uy = double(y1) - y0;
    double vx = double(x2) - x0;
    double vy = double(y2) - y0;
    double length = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    if (length < 0.1)
        return 0;
    // Rounding can push the cosine a hair past 1 for parallel vectors; acos would give NaN.
    double cosine = std::clamp((ux * vx + uy * vy) / length, -1.0, 1.0);
    double degrees = std::acos(cosine) * 57.29577951308329;
    if (ux * vy - uy * vx < 0)
        degrees = -degrees;
    return fndRoundHalfAway(degrees * 1000000);
}

void GeomSnapAbs(double x, double* out)
{
    *out = x > -0.00000001 && x < 0.00000001 ? 0.0 : std::fabs(x);
}

WorldRect* GeomSwapRectTopBottom(WorldRect* rect)
{
    std::swap(rect->top, rect->bottom);
    return rect;
}

void PointDiff(LONG x1, LONG y1, LONG x2, LONG y2, POINT* out)
{
    out->x = x1 - x2;
    out->y = y1 - y2;
}

int32_t* GeomSortInts(int32_t* values, int count)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < count; ++i) {
            if (values[i - 1] > values[i]) {
                std::swap(values[i - 1], values[i]);
                swapped = true;
            }
        }
    }
    return values;
}

double GeomPolygonArea(const POINT* points, int count)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < count; ++i)
        sum += (double(points[i].y) + points[i + 1].y) * (double(points[i + 1].x) - points[i].x);
    return sum;
}
