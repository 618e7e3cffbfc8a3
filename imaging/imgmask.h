// Mask planes (one coverage byte a pixel) and span-list selection masks: creation, copies and
// release, as images own, copy and free them.
#pragma once

#include "imaging/imgtypes.h"

// A plane of width x height with rows padded to 4 bytes, header and bytes in one block; the
// bytes are not set. NULL for a negative or overflowing size or when out of memory.
ImgMaskPlane* ImgCreateMaskPlane(LONG width, LONG height);
BOOL ImgDestroyMaskPlane(ImgMaskPlane* plane); // TRUE; NULL accepted
ImgMaskPlane* ImgCopyMaskPlane(const ImgMaskPlane* plane);
// A plane made from a grey image (type 5): its width, height, row stride and pixel size, and a
// copy of its pixels. NULL for any other type, an image without pixels, or out of memory.
ImgMaskPlane* ImgMaskPlaneFromImage(const ImgImage* image);
// Sets all size bytes to the low 8 bits of value. TRUE; FALSE for NULL.
BOOL ImgFillMaskPlane(ImgMaskPlane* plane, UINT value);
// A grey image header over the plane's bytes (width, height, stride and size as its row bytes
// and pixel size); the bytes stay the plane's, and ImgDestroy of the header leaves the plane.
// NULL for NULL or out of memory.
ImgImage* ImgWrapMaskPlane(ImgMaskPlane* plane);

// A mask of width x height whose rows select nothing (each row 6 bytes: size 6, one
// unselected run of 0). The record is returned without rows when the rows cannot be made.
// NULL for a negative size, more than 65535 rows, or when the record cannot be made.
ImgSpanMask* ImgCreateSpanMask(LONG width, LONG height);
// Replaces the rows by empty rows; FALSE when out of memory (the old rows stay).
BOOL ImgClearSpanMask(ImgSpanMask* mask);
BOOL ImgDestroySpanMask(ImgSpanMask* mask); // TRUE; NULL accepted
// Same size, a byte copy of the first size bytes of the row block.
ImgSpanMask* ImgCopySpanMask(const ImgSpanMask* mask);

// Row y of a mask with rows (found by stepping over the rows' byte sizes); NULL without rows.
const BYTE* ImgSpanRowOf(const ImgSpanMask* mask, LONG y);
// TRUE when pixel x lies in a selected run of the row.
BOOL ImgSpanRowContains(const BYTE* row, LONG x);
// TRUE when pixel (x, y) is selected; a mask without rows selects everything.
BOOL ImgSpanMaskContains(const ImgSpanMask* mask, LONG x, LONG y);

// Rebuilds the mask's rows from height rows of width 1-bit pixels, rowBytes apart (most
// significant bit first, set = selected): alternating unselected and selected runs of at most
// 65528, beginning with an unselected run. The block is (height x 6) rounded up to 4096 bytes
// and grows by 4096 bytes; size becomes the block's size. FALSE when out of memory (the old
// rows stay).
BOOL ImgSpanMaskReadBits(ImgSpanMask* mask, const BYTE* bits, LONG rowBytes);
// Clears each row of the 1-bit image and sets the bits of the mask row's selected runs.
BOOL ImgSpanMaskWriteBits(ImgImage* image, const ImgSpanMask* mask);
// A mask read from a 1-bit image (type 6); NULL for other types or on failure.
ImgSpanMask* ImgSpanMaskFromImage(const ImgImage* image);
// A 1-bit image of the mask: selected pixels set, all others clear; NULL on failure.
ImgImage* ImgImageFromSpanMask(const ImgSpanMask* mask);
// Combines the other mask into the target by the operation of the image dispatcher (2 AND: the
// intersection) over the rectangle (x, y, w, h) of the target and (ox, oy) of the other, by
// way of two 1-bit images. FALSE when either mask is missing or a step fails.
BOOL ImgCombineSpanMasks(ImgSpanMask* target, LONG x, LONG y, LONG w, LONG h, const ImgSpanMask* other, LONG ox,
                         LONG oy, LONG operation);
