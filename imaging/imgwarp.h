// The quadrilateral warp: a rectangle of a source image drawn onto any four points of a
// destination image by inverting the bilinear map of the quadrilateral, with the source's
// selection and mask plane carried along. Bow-ties and concave quadrilaterals are split into
// two triangles first.
//
// Coordinates of the warp are quarter pixels (pixel coordinate x 4); rows count upward as the
// image's rows do. One warp runs at a time: the state lives for one call of ImgWarpToQuad.
#pragma once

#include "imaging/imgpaintcontext.h"

// Maps the source rectangle (normalised) so that its corners (left, top), (right, top),
// (right, bottom) and (left, bottom) land on points[0..3] of the destination. Nearest-pixel
// sampling, or bilinear on quarter pixels when the context's resampling mode is 2 and the
// source is not paletted.
//
// Without a destination a new one of the points' bounding size is made with the source's
// format and resolution, filled with the context's primary colour when the source has no
// selection, and the points are moved to its corner. A given destination must have the
// source's pixel format and must not be paletted.
//
// Returns the destination, or NULL for missing arguments, an unsupported format, a refused
// destination, a failed allocation or a stop asked by the progress procedure (a destination
// made by the call is then freed; a given one keeps what was drawn).
ImgImage* ImgWarpToQuad(ImgPaintContext* context, ImgImage* destination, const ImgImage* source,
                        const ImgRect* sourceRect, const ImgPoint* points);

// Geometry of the warp, on quarter-pixel points.

// TRUE when the point lies inside the quadrilateral by the parity of the edges that a ray
// towards increasing x crosses; a point on an edge's line or at an edge's end row is outside.
BOOL ImgPointInQuad(const ImgPoint* point, const ImgPoint* p0, const ImgPoint* p1, const ImgPoint* p2,
                    const ImgPoint* p3);
// The intersection of the segments pq and rs. Without force: TRUE only when they cross
// strictly inside both (ends excluded). With force: the lines' intersection, FALSE only for
// parallel lines. The point is truncated toward zero.
BOOL ImgIntersectSegments(ImgPoint* out, const ImgPoint* p, const ImgPoint* q, const ImgPoint* r,
                          const ImgPoint* s, BOOL force);
// The point of the source edge a->b that corresponds to split point x on the destination edge
// from->to, the fraction taken along the destination edge's longer axis.
void ImgSplitSourcePoint(ImgPoint* out, const ImgPoint* a, const ImgPoint* b, const ImgPoint* x,
                         const ImgPoint* from, const ImgPoint* to);
// TRUE when the closed polygon of n points runs clockwise (negative signed area, y upward).
BOOL ImgIsClockwise(const ImgPoint* points, LONG n);
