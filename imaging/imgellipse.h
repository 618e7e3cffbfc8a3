// Ellipses and pen dots: midpoint ellipses in double precision, outlined or filled as spans,
// and the dot of a given size that the paint context's fill paints at its current position.
//
// A box of w x h centred on (cx, cy) has semi-axes (w - 1) / 2 and (h - 1) / 2 (at least 1);
// an even side adds one pixel on the side below the centre (columns cx - x - 1, rows cy - y - 1).
#pragma once

#include "imaging/imgpaintcontext.h"

// The outline, each pixel through ImgSetPixel with the colour (in the image's model) and the
// context's opacity, paint mode and blend code. TRUE.
BOOL ImgDrawEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, const ColorValue* colour,
                    LONG cx, LONG cy);
// The outline smoothed through the line filter table: each step paints its pixel and the two
// beside it across the curve at the context's opacity times their filter entries. TRUE; FALSE
// when the filter table cannot be built.
BOOL ImgDrawAntialiasedEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height,
                               const ColorValue* colour, LONG cx, LONG cy);
// The filled ellipse, painted as runs (vertical ones for an ellipse wider than tall); a 1 x 1
// box is the single pixel. TRUE.
BOOL ImgFillEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, const ColorValue* colour,
                    LONG cx, LONG cy);
// A dot of width x height (scaled like lengths by the context) at the context's current point:
// a side of 2 or less fills the box by the fill's kind. Otherwise, smoothed (antiAlias 1) and
// not kind 1: the ellipse supersampled 4 times (2 times above 20000 pixels or a side above
// 1000), reduced to coverage and painted through it by the fill, logical paint modes 2-4 as
// blend codes 20, 19, 18; kind 1 outlines the ellipse in the secondary colour, kind 2 fills it
// with the first stop's colour, kinds 3-8 paint through a stencil of it. FALSE without a
// context, image or pixels, for other kinds, or when memory runs out; the context is as before.

// The filter table of smoothed lines and ellipse outlines: IMG_LINE_FILTER_ENTRIES bytes indexed
// by 256 x the distance from a pixel's centre to the curve, for a line of width 1 and a filter
// of radius 1, raised so that entry 0 is 255. *outTable receives a block of ImgMemAlloc (the
// caller frees it, also on failure). FALSE when memory runs out or a filter value leaves 0-1.
enum : LONG { IMG_LINE_FILTER_ENTRIES = 384 };
BOOL ImgBuildLineFilter(BYTE** outTable, LONG radius);
BOOL ImgPaintDot(ImgPaintContext* context, ImgImage* image, LONG width, LONG height);
