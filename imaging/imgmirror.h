// Mirror (left to right) and flip (top to bottom) of a rectangle of an image in place. Pixels
// outside the rectangle, also those sharing its bytes, never change.
#pragma once

#include "imaging/imgpaintcontext.h"

// The rectangle is clipped to the image already. FALSE for a depth other than 1, 4, 8, 24 or
// 32 bits (as the image types keep them), or when progress asks to stop.
BOOL ImgMirrorRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect);
// FALSE as above, or when the row buffer cannot be allocated.
BOOL ImgFlipRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect);
