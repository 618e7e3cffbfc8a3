// Painting the paint context's fill style over the whole of an image: the shape fills paint
// a work image of the shape's bounds this way and paste it through a mask of the shape.
#pragma once

#include "imaging/imgpaintcontext.h"

// Kind 2 paints uniform rows, kinds 3-6 the fountains (imgfountain.h), kind 7 tiles the
// style's picture, kind 8 tiles a picture its generator makes. A fountain without steps or
// stops paints nothing (TRUE); other kinds FALSE.
BOOL ImgPaintFillStyle(ImgPaintContext* context, ImgImage* image);
// The first stop colour in rows y .. y + height - 1 from column x, through ImgFillRun. TRUE.
BOOL ImgPaintUniform(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height);
// The style's tile repeated from (x, y) upwards and rightwards, converted first when its type
// differs from the image's; the last row and column of tiles are cut. FALSE without a tile or
// when a paste or the conversion fails.
BOOL ImgPaintTiles(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height);
// Tiles the picture that the style's generator makes for width x height, then destroys it;
// the style is put back as it was. FALSE without a generator or when it makes nothing.
BOOL ImgPaintGeneratedTile(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height);
// A new context whose style is uniform white with the given context's fill rule: shapes drawn
// with it set the bits of a 1-bit image. NULL without a context or when memory runs out.
ImgPaintContext* ImgCreateWhiteFillContext(const ImgPaintContext* context);
