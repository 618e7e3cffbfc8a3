// Outlines of curved shapes as polygons, shared by drawing, paths and regions.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

namespace platform {

struct PointF {
    double x;
    double y;
};

// The closed outline of the ellipse with centre (cx, cy) and radii rx, ry, starting at angle 0
// and running counterclockwise as seen on the screen (y grows downwards).
std::vector<PointF> EllipseOutline(double cx, double cy, double rx, double ry);

// The arc of the same ellipse from where the ray towards `start` crosses it to where the ray
// towards `end` does, counterclockwise or clockwise. A full turn when both rays coincide.
std::vector<PointF> ArcOutline(double cx, double cy, double rx, double ry, POINT start, POINT end,
                               bool clockwise);

// The closed outline of a rectangle with corners rounded by an ellipse of ew x eh.
std::vector<PointF> RoundRectOutline(double left, double top, double right, double bottom,
                                     double ew, double eh);

// Rounding to whole pixels, halves away from the shape's centre so symmetric shapes stay
// symmetric, and to 1/16 pixel.
std::vector<POINT> RoundPoints(const std::vector<PointF>& points, double cx, double cy);
std::vector<POINT> FixedPoints(const std::vector<PointF>& points);

} // namespace platform
