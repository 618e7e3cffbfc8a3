// Palette-index mask builders: an image with a colour table (1, 4 or 8 bits a pixel) becomes a
// one-bit mask by a selection table over its palette indexes. Every pixel whose index the table
// selects gets the mask bit `flag`; the caller has filled the mask with the opposite value
// before, so the other pixels keep it. Mask rows hold one bit a pixel, the first pixel in the
// high bit (0x80) of its byte; so do 1- and 4-bit source rows (the first pixel in the high bits).
//
// Conventions: 1 is success; 0 for a missing image, row or table, or when the paint context's
// progress procedure asks to stop. Nothing is allocated; the caller owns every buffer.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ImgImage;

// A one-bit source: the selection table has `entries` bytes (1 or 2; other counts change
// nothing). With both entries alike the mask is filled (all ones when selected pixels get
// flag 1, all zeros otherwise); with one entry selected the mask becomes the source's bytes or
// their inverse, row by row over the rows and bytes both images have.
int MaskFromIndex1(ImgPaintContext* context, ImgImage* mask, const ImgImage* source, const BYTE* selection,
                   BOOL flag, int entries);
// A four-bit source, `rows` rows of `width` pixels; the rows advance by their steps (bytes).
// selection has 16 bytes.
int MaskFromIndex4(ImgPaintContext* context, LONG width, LONG rows, BYTE* maskRow, LONG maskStep,
                   const BYTE* sourceRow, LONG sourceStep, const BYTE* selection, BOOL flag);
// The same for an eight-bit source, one byte a pixel; selection has 256 bytes.
int MaskFromIndex8(ImgPaintContext* context, LONG width, LONG rows, BYTE* maskRow, LONG maskStep,
                   const BYTE* sourceRow, LONG sourceStep, const BYTE* selection, BOOL flag);
