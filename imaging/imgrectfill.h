// Rectangle fills: an area in a colour the caller gives, or a rectangle with the paint
// context's fill style. Rectangles are given in world coordinates as a corner, a width and a
// height, and mapped through the context.
#pragma once

#include "imaging/imgpaintcontext.h"

// The corners (x, y) and (x + width - 1, y + height - 1) mapped and ordered (left <= right,
// top >= bottom). A width or height below 1 gives the canonical empty rectangle.
void ImgMapRectToImage(ImgRect* out, const ImgPaintContext* context, LONG x, LONG y, LONG width, LONG height);

// Fills the mapped area with the colour (the fill style is not used). FALSE when the context,
// the image or its pixels are missing.
BOOL ImgFillArea(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                 const ColorValue* colour);
// The mapped rectangle by the fill style's kind: 1 a one-pixel frame in the secondary colour,
// 2 filled with the first stop colour, 3-8 ImgGradientFillRect; other kinds FALSE.
BOOL ImgDrawRect(ImgPaintContext* context, ImgImage* image, const ImgPoint* corner, LONG width, LONG height);
// The same for a rectangle already in image pixels.
BOOL ImgDrawImageRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect);

// A one-pixel frame: the bottom and top rows, then the columns between them. Rows or columns
// that coincide (a rectangle one pixel high or wide) are drawn once.
BOOL ImgOutlineRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect);
// Fills the rectangle with the colour (converted to the image's model), straight into the
// pixel memory when ImgCanFillDirect, else run by run through the selection and coverage.
BOOL ImgFillRectColor(ImgPaintContext* context, ImgImage* image, const ImgRect* rect, const ColorValue* colour);
// Plain paint mode, full opacity, blend code 0, no span mask or mask plane, and an RGB,
// four-channel or grey image.
BOOL ImgCanFillDirect(const ImgPaintContext* context, const ImgImage* image);
// Writes the colour (already in the image's model) into the rectangle's part inside the image.
BOOL ImgFillRectDirect(const ImgPaintContext* context, ImgImage* image, const ImgRect* rect,
                       const ColorValue* colour);
// Paints the fill style into a work image of the rectangle's part inside the image and pastes
// it there through the image's masks. A rectangle wholly outside the image paints nothing
// (TRUE). FALSE when the work image cannot be made or the painting fails.
BOOL ImgGradientFillRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect);
