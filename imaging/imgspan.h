// Spans: runs of pixels of one row or one column painted in one colour under the paint
// context's paint mode, opacity and combine code, through the image's mask plane and
// selection; the span kernels they run, chosen once per span by pixel type, mask count and
// opacity; and the look-ups that walk a selection's runs.
//
// Colours are already in the image's model (ImgColorToImageModel); for paletted images an
// index colour (model 13: a 16-bit index in the first two component bytes).
#pragma once

#include "imaging/imgpaintcontext.h"

// Kernel variants: masks in play and whether the opacity is below 255.
enum : LONG {
    IMG_VARIANT_OPAQUE = 0,
    IMG_VARIANT_MASK = 1,
    IMG_VARIANT_TRANSLUCENT = 2,
    IMG_VARIANT_MASK_TRANSLUCENT = 3,
    IMG_VARIANT_TWO_MASKS = 4,
    IMG_VARIANT_TWO_MASKS_TRANSLUCENT = 5,
};

// Paints count pixels from destination with the colour's component bytes. aux is the bit
// position (0 the top bit) of the first pixel for 1-bit images and the ImgColorTable* of
// paletted images. mask1 and mask2 hold one weight a pixel where the variant reads them (with
// two, mask1 is the coverage and mask2 the image's mask plane); only the low byte of opacity
// counts. 1, or 0 from the kernel that paints nothing.
typedef int (*ImgSpanKernel)(BYTE* destination, UINT_PTR aux, const ColorValue* colour, const BYTE* mask1,
                             const BYTE* mask2, DWORD opacity, LONG count, LONG combine);

// The variant for the mask count (0-2) and opacity.
LONG ImgKernelVariant(int masks, BYTE opacity);
// The kernel for the image's type and the variant of its masks (the coverage mask when the
// caller has one, and the image's mask plane) and the context's opacity (255 without one).
// Grey, RGB and four channels combine by the context's code in every variant; 1-bit images
// set or clear bits (any opacity above 0 paints fully); 8-bit paletted images store the index
// (variant 0) or blend through the table (variant 1, the standard 236 colours or a table with
// its look-up). Every other type or variant selects the kernel that paints nothing.
ImgSpanKernel ImgSelectSpanKernel(const ImgPaintContext* context, const ImgImage* image, BOOL coverage);
// The same for a count of masks (0-2) and an opacity.
ImgSpanKernel ImgSelectSpanKernelFor(const ImgImage* image, int masks, BYTE opacity);
LONG ImgSpanKernelVariant(const ImgPaintContext* context, const ImgImage* image, BOOL coverage);

// Paints columns first .. first + length - 1 of the row, clipped to the image, in the pieces
// the selection leaves: paint mode 1 through the span kernel, 2-4 AND, OR and XOR of the
// colour's bytes (of its bit on 1-bit images) without masks or opacity. 8-bit paletted images
// paint only in mode 1 (through the kernel), 4-bit ones only in mode 1 (the index written);
// 1-bit paletted images paint as 1-bit images with the index colour. 0 for a row outside the
// image, an empty clipped run, a type without painter, and on 1-bit images a paint mode
// outside 1-4 or 4-bit images a mode other than 1; else 1.
int ImgPaintHorizontalSpan(const ImgPaintContext* context, ImgImage* image, LONG row, LONG first, LONG length,
                           const ColorValue* colour);
// The same with the paint mode, opacity and combine code given.
int ImgPaintRowRun(ImgImage* image, LONG row, LONG first, LONG length, const ColorValue* colour, DWORD paintMode,
                   BYTE opacity, LONG combine);
// Rows first .. first + length - 1 of the column, clipped, each selected pixel through the
// pixel setter with the context's opacity, paint mode and combine code. 0 for a column outside
// the image, an empty clipped run or a type without painter; else 1.
int ImgPaintVerticalSpan(const ImgPaintContext* context, ImgImage* image, LONG column, LONG first, LONG length,
                         const ColorValue* colour);

// Sets (value not 0) or clears, or inverts, count bits from bit position (0 the top bit of
// row[0]); the bits around the run keep their values.
void ImgSetBitRun(BYTE* row, LONG position, LONG count, int value);
void ImgXorBitRun(BYTE* row, LONG position, LONG count);
// Writes the 4-bit index into count pixels from pixel first (even pixels in the high half).
void ImgFillNibbleRun(BYTE* row, LONG first, LONG count, BYTE index);

// Look-ups in a selection's row record (a 32-bit byte length, then 16-bit entries alternating
// gap and run length, beginning with a gap).
// The index of the first run that ends after column x, its start and length; -1 when none.
LONG ImgSpanFind(const BYTE* record, LONG x, LONG* outStart, LONG* outLength);
// From the run at index: the distance to the next run's start and its length; its index, or
// -1 when the record holds no further run.
LONG ImgSpanNext(const BYTE* record, LONG* outDelta, LONG* outLength, LONG index);
