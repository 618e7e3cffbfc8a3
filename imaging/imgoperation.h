// The single entry through which callers combine two images: clipping of both rectangles,
// the masks that take part, and the driver of the operation.
#pragma once

#include "imaging/imgpaintcontext.h"

enum : LONG {
    IMG_OP_PASTE = 1,
    IMG_OP_AND = 2,
    IMG_OP_OR = 3,
    IMG_OP_XOR = 4,
    IMG_OP_AND_NOT = 5,
    IMG_OP_INVERT = 6,
    IMG_OP_PASTE_MASKED = 7,
    IMG_OP_PASTE_SELECTED = 8,
    IMG_OP_PASTE_SELECTED_MASKED = 9,
    IMG_OP_PASTE_SOURCE_MASK = 10,
    IMG_OP_PASTE_SOURCE_MASK_SELECTED = 11,
    IMG_OP_PASTE_SOURCE_MASK_MASKED = 12,
    IMG_OP_PASTE_ALL_MASKS = 13,
    IMG_OP_PASTE_AUTO = 14,
    IMG_OP_FLIP = 15,
    IMG_OP_MIRROR = 16,
    IMG_OP_INVERT_SOURCE = 17,
};

// Clips the destination rectangle (dx, dy, dWidth, dHeight) and the source rectangle against
// both images and runs the operation; for 6, 15 and 16 the destination is also the source.
// 0 when nothing is left after clipping or the operation is unknown, else the driver's result.
BOOL ImgApplyOperation(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight,
                       const ImgImage* source, LONG sx, LONG sy, LONG sWidth, LONG sHeight, LONG operation);
// Operation 14 on rectangles already clipped: the paste member chosen by the masks both
// images have (the source's mask plane, else its span mask, else the destination's mask
// plane, else the plain paste).
BOOL ImgPasteAuto(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect);
// The mask flags of ImgPasteAuto for a pair of images.
LONG ImgAutoMaskFlags(const ImgImage* destination, const ImgImage* source);
