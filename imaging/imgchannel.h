// Copies of one channel of a colour image (RGB or four-channel) to and from a grey image.
#pragma once

#include "imaging/imgpaintcontext.h"

// Each grey byte of the rectangle becomes byte `channel` (0-2 for RGB, 0-3 for four channels)
// of the matching source pixel, inverted (255 minus it) for four channels. FALSE when the
// grey image is not type 5, the source not type 1 or 3, the channel outside the pixel, a
// rectangle not inside its image, or when progress asks to stop.
BOOL ImgExtractChannel(ImgPaintContext* context, ImgImage* grey, LONG dx, LONG dy, LONG width, LONG height,
                       const ImgImage* source, LONG sx, LONG sy, LONG channel);
// The reverse: byte `channel` of each target pixel becomes the grey byte (inverted for four
// channels).
BOOL ImgInsertChannel(ImgPaintContext* context, ImgImage* target, LONG tx, LONG ty, LONG width, LONG height,
                      const ImgImage* grey, LONG gx, LONG gy, LONG channel);

// The copies behind the two above, for callers that have checked the types and rectangles:
// byte `channel` of each colour pixel (four bytes a pixel for a four-channel image, inverted;
// three for any other type) goes to the grey pixel, row by row from (sx, sy) and (dx, dy) up,
// and back. The grey side of ImgCopyGreyToChannel is a pointer to its first pixel and a row
// stride; ImgCopyGreyImageToChannel takes a grey image. TRUE, or FALSE when progress asks to
// stop (the rows done stay).
BOOL ImgCopyChannelToGrey(ImgPaintContext* context, ImgImage* grey, LONG dx, LONG dy, LONG width, LONG height,
                          const ImgImage* colour, LONG sx, LONG sy, LONG channel);
BOOL ImgCopyGreyToChannel(ImgPaintContext* context, ImgImage* colour, LONG dx, LONG dy, LONG width, LONG height,
                          const BYTE* grey, LONG greyStride, LONG sx, LONG sy, LONG channel);
BOOL ImgCopyGreyImageToChannel(ImgPaintContext* context, ImgImage* colour, LONG dx, LONG dy, LONG width,
                               LONG height, const ImgImage* grey, LONG sx, LONG sy, LONG channel);
