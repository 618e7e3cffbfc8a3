// Image records: creation in the five pixel formats, on caller memory and on packed
// device-independent bitmaps, copies, destruction and pixel addresses.
//
// Sizes are checked: a negative width or height, a bit depth outside 1-32, or a row or pixel
// size that does not fit the record's 32-bit fields gives NULL.
#pragma once

#include "imaging/imgtypes.h"

struct tagBITMAPINFOHEADER;

// Bytes a row for width pixels of bitsPerPixel bits, padded to 4 bytes; -1 when it overflows.
LONG ImgRowBytes(LONG width, LONG bitsPerPixel);

// Types 1, 3, 5, 6: header and pixels in one block (pixels not cleared). Type 8: an 8-bit
// paletted image on a new 236-colour table, type 9 a 4-bit one on a new 16-colour table, the
// table owned by the image. NULL for any other type or when out of memory.
ImgImage* ImgCreate(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution);
// Type 10 on a shared table; planes must be 1 and, for 1, 4 and 8 bits, the table must have
// 1-2, 1-16 or 1-256 entries.
ImgImage* ImgCreatePaletted(ImgColorTable* colorTable, LONG width, LONG height, LONG bitsPerPixel, LONG planes,
                            LONG xResolution, LONG yResolution);
// As ImgCreate and ImgCreatePaletted, a header only over caller memory that the image never frees.
ImgImage* ImgCreateOnBits(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution, BYTE* pixels);
ImgImage* ImgCreatePalettedOnBits(ImgColorTable* colorTable, LONG width, LONG height, LONG bitsPerPixel,
                                  LONG planes, LONG xResolution, LONG yResolution, BYTE* pixels);
// A new image of another size with the type, resolution and depth of the record; a colour
// table is shared (a paletted image through ImgCreatePaletted). Pixels are not cleared.
ImgImage* ImgCreateImageOfSize(const ImgImage* header, LONG width, LONG height);
// Releases an image made by ImgCreateImageOfSize or any other maker: ImgDestroy's result.
BOOL ImgReleaseImage(ImgImage* image);
// Frees the owned colour table, the masks, the owned DIB and the record. FALSE for NULL.
BOOL ImgDestroy(ImgImage* image);
// A deep copy (own colour table for type 10, masks copied, no DIB); NULL on failure.
ImgImage* ImgDuplicate(const ImgImage* image);
// Sets all pixelBytes bytes (padding included) to the low 8 bits of value.
BOOL ImgFill(ImgImage* image, UINT value);

// Setters return the previous value; the image owns what it is given.
ImgSpanMask* ImgSetSpanMask(ImgImage* image, ImgSpanMask* spanMask);
ImgSpanMask* ImgGetSpanMask(const ImgImage* image);
ImgMaskPlane* ImgSetMask(ImgImage* image, ImgMaskPlane* mask);
ImgMaskPlane* ImgGetMask(const ImgImage* image);
// The byte that holds pixel (x, y); no bounds check.
BYTE* ImgPixelAddress(const ImgImage* image, LONG x, LONG y);

// Packed DIBs: a BITMAPINFOHEADER (or a 12-byte core header), its colour entries, then the
// bits. Top-down, compressed and bit-field DIBs are refused, and when the DIB is a block of
// ImgMemAlloc its header, colour entries and rows must lie inside the block.
//
// Works out the image type: 24 and 32 bits give types 1 and 3; a black-then-white 1-bit DIB
// type 6 (outInverted 0), white-then-black type 6 with outInverted 1; a table that is the
// identity grey ramp type 5; anything else type 10 with a new table (outTable, the caller's).
BOOL ImgClassifyPackedDib(const tagBITMAPINFOHEADER* header, DWORD* outType, ImgColorTable** outTable,
                          LONG* outInverted);
// An image on the DIB's bits; the image owns the DIB (which must come from ImgMemAlloc).
ImgImage* ImgCreateFromPackedDib(void* dib);
// As ImgCreateFromPackedDib, but the DIB stays the caller's.
ImgImage* ImgWrapPackedDib(void* dib);
