// Wide polylines drawn into images: one quadrilateral a segment plus the joins between them,
// rasterised once into a 1-bit stencil of the stroke's bounds and painted in the context's
// secondary colour, or from a supersampled stencil reduced to coverage when the context's
// anti-aliasing switch is on. One-pixel polylines go to the plain line drawing.
#pragma once

#include "imaging/imgpaintcontext.h"

// Flags: bit 0 closes the polyline; exactly one join style of bits 1-4.
enum : DWORD {
    IMG_STROKE_CLOSED = 1,
    IMG_JOIN_PLAIN = 2,
    IMG_JOIN_BEVEL = 4,
    IMG_JOIN_ROUND = 8,
    IMG_JOIN_MITER = 16,
    IMG_JOIN_MASK = 30,
};

// A line through (x, y) with unit direction (ux, uy); a zero direction for equal points.
struct ImgLine {
    double ux;
    double uy;
    double x;
    double y;
};

// The quadrilateral of segment p -> q for width w: corners c0 (start, left), c1 (end, left),
// c2 (end, right), c3 (start, right), the two long edges w - 1 pixels apart.
void ImgSegmentQuad(ImgPoint* corners, ImgPoint p, ImgPoint q, LONG width);
void ImgLineFromPoints(ImgLine* line, ImgPoint p, ImgPoint q);
// The crossing of two lines; FALSE for parallel lines (out untouched).
BOOL ImgIntersectLines(double* outXY, const ImgLine* a, const ImgLine* b);
// The miter at vertex between the quads of (previous -> vertex) and (vertex -> next): sets
// incoming's end corners (c1, c2) and outgoing's start corners (c0, c3). Where the next segment
// is too short for the inner corner, the incoming inner corner meets the outgoing outer edge and
// the outgoing quad keeps its plain start. FALSE for parallel segments (quads left plain).
BOOL ImgMiterJoin(ImgPoint previous, ImgPoint vertex, ImgPoint next, ImgPoint* incoming, ImgPoint* outgoing,
                  LONG width);

// Fills the quads and joins of device points with the context's fill style (round joins as
// discs of the pen's width at the first point and every segment's end). FALSE for a join style
// other than exactly one of the four, or when a fill fails (drawing stops there).
BOOL ImgStrokeSegments(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n, LONG width,
                       DWORD flags);
// The bounding rectangle of the corners the miter style uses. FALSE for fewer than 2 points.
BOOL ImgStrokeBounds(ImgRect* out, const ImgPoint* points, LONG n, LONG width, DWORD flags);
// Draws the polyline of world points in the secondary colour. FALSE for missing arguments,
// fewer than 2 points, a width <= 0 or a failed allocation, with nothing painted; when the
// segments fail, what was drawn of the stencil is still painted and the result is FALSE
// (without anti-aliasing) or the painting's.
BOOL ImgStrokePolyline(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n, LONG width,
                       DWORD flags);
