// Drawing vector paths, polylines and polygons into images with the paint context's fill
// style: one-pixel outlines in the context's secondary colour, insides filled by scan
// conversion.
#pragma once

#include "imaging/imgflatten.h"

// Kind 1 strokes the path; other kinds fill it when it has a close mark after its first
// point and more than 2 points; otherwise nothing is drawn (TRUE).
BOOL ImgDrawPath(ImgPaintContext* context, ImgImage* image, const ImgPath* path);
// Plain one-pixel lines along each sub-path (never closed), each segment's end pixel left out.
// FALSE when the path is malformed or has no points, or when memory runs out.
BOOL ImgStrokePath(ImgPaintContext* context, ImgImage* image, const ImgPath* path);
// Fills the sub-paths together: kind 2 by scan conversion with the style's fill rule, kinds
// 3-8 painted through a mask of the shape (ImgGradientFillPolygon), kind 1 outlines each
// sub-path.
BOOL ImgFillPath(ImgPaintContext* context, ImgImage* image, const ImgPath* path);
// Lines between the mapped world points, each leaving out its end pixel (so the last point is
// not drawn), smooth when the context's antiAlias is 1; the pen starts at the first point.
// FALSE for fewer than 2 points.
BOOL ImgDrawPolyline(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n);
// out[i] = the mapped world point i. TRUE when the first and last world points are equal;
// FALSE also when a pointer is missing or n <= 0.
BOOL ImgMapPolygon(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* points, LONG n);
// A polygon of world points (the last dropped when it repeats the first): kind 2 filled by
// the style's fill rule, kind 1 and unknown kinds outlined. With the context's antiAlias at 1
// a uniform fill is drawn 4 x 4 supersampled (2 x 2 for a polygon wider or taller than 200
// pixels) and painted through the coverage, with paint modes 2, 3 and 4 turned into blend
// codes 20, 19 and 18 for the transfer; kinds 3-8 are painted through the shape's bits or,
// smoothed, its coverage. TRUE at once without a fill style or for n = 0.
BOOL ImgDrawPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n);
// One-pixel edges between device points and back to the first, each leaving out its end
// pixel, smooth when the context's antiAlias is 1; one point sets that pixel. The pen moves to
// the first point.
BOOL ImgOutlinePolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n);

// Paints the fill style over the bounds of device polygons (lengths as for
// ImgScanFillPolygon) through a 1-bit picture of their shape. TRUE only when both the shape
// and the painting succeed.
BOOL ImgGradientFillPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n,
                            const LONG* lengths);
// Paints the fill style into a work image of the 1-bit image's size and pastes the part of it
// that area (a rectangle of the work image) covers onto the image at position, through the
// set bits. FALSE when nothing is left after clipping or a step fails.
BOOL ImgGradientThroughBitmap(ImgPaintContext* context, ImgImage* image, const ImgImage* bits,
                              const ImgPoint* position, const ImgRect* area);
// As ImgGradientThroughBitmap through the caller's span mask and/or coverage plane, which are
// lent to the work image and handed back unchanged; with neither FALSE and nothing drawn.
BOOL ImgGradientThroughMasks(ImgPaintContext* context, ImgImage* image, ImgSpanMask* spanMask, ImgMaskPlane* plane,
                             const ImgPoint* position, const ImgRect* area);
