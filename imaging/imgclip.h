// Clipping of a destination and a source rectangle against their images, carrying every cut
// over to the other rectangle. A caller rectangle (x, y, width, height) stands for left x,
// bottom y, right x + width - 1, top y + height - 1.
#pragma once

#include "imaging/imgtypes.h"

// Same-size clipping when both sizes agree, else scaled clipping. TRUE when both clipped
// rectangles are non-empty.
BOOL ImgClipRects(const ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight,
                  ImgRect* outDestinationRect, const ImgImage* source, LONG sx, LONG sy, LONG sWidth, LONG sHeight,
                  ImgRect* outSourceRect);
// Both rectangles width x height; the full rectangles are the two images' whole areas.
// TRUE when the common width and height are above 0.
BOOL ImgClipSameSize(const ImgRect* destinationFull, LONG dx, LONG dy, LONG width, LONG height,
                     const ImgRect* sourceFull, LONG sx, LONG sy, ImgRect* outSourceRect,
                     ImgRect* outDestinationRect);
// Rectangles of different sizes: cuts on one side are carried to the other through the ratio
// of the sizes, truncating toward zero. FALSE when any size is below 1 or a result is empty.
BOOL ImgClipScaled(const ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight, const ImgImage* source,
                   LONG sx, LONG sy, LONG sWidth, LONG sHeight, ImgRect* outSourceRect, ImgRect* outDestinationRect);
