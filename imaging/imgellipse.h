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
// The filled ellipse, painted as runs (vertical ones for an ellipse wider than tall); a 1 x 1
// box is the single pixel. TRUE.
BOOL ImgFillEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, const ColorValue* colour,
                    LONG cx, LONG cy);
// A dot of width x height (scaled like lengths by the context) at the context's current point:
// a side of 2 or less fills the box by the fill's kind; otherwise kind 1 outlines the ellipse in
// the secondary colour and kind 2 fills it with the first stop's colour. FALSE without a
// context, image or pixels, and for other kinds.
// FIXME: smoothed dots (antiAlias 1) and dots of the painted kinds 3-8 need the supersampled
// and stencil dots, which are not built; they answer FALSE and paint nothing.
BOOL ImgPaintDot(ImgPaintContext* context, ImgImage* image, LONG width, LONG height);
