// Colour tables of paletted images and bitmap headers: creation with the standard contents,
// entries, classification by kind, copies and the inverse look-up of nearest entries.
#pragma once

#include "imaging/imgtypes.h"

// Kinds 1, 3, 5 and 6 get their standard size and entries whatever count says; kinds 2 and 4
// get count entries (count above 0) whose contents are not set. NULL for other kinds or when
// out of memory. The new table has no look-up.
ImgColorTable* ImgCreateColorTable(WORD kind, LONG count);
// Frees the look-up and the table; NULL accepted. TRUE.
BOOL ImgDestroyColorTable(ImgColorTable* table);
WORD ImgGetColorTableKind(const ImgColorTable* table);   // 0 for NULL
LONG ImgGetColorTableCount(const ImgColorTable* table);  // -1 for NULL
// FALSE for NULL or an index (as unsigned 16 bits) not below count.
BOOL ImgSetColorTableEntry(ImgColorTable* table, UINT index, BYTE red, BYTE green, BYTE blue);
BOOL ImgGetColorTableEntry(const ImgColorTable* table, BYTE* outRed, BYTE* outGreen, BYTE* outBlue,
                           UINT index);
// Recomputes the kind from the entries. FALSE for NULL.
BOOL ImgClassifyColorTable(ImgColorTable* table);
// Same kind, count and entries, no look-up. NULL for NULL, a count below 1 or out of memory.
ImgColorTable* ImgCopyColorTable(const ImgColorTable* table);
// Only look-up kind 1 exists. The old look-up is released after the new one is built; on
// failure the table is left as it was.
BOOL ImgAttachColorLookup(ImgColorTable* table, SHORT lookupKind);
BOOL ImgDetachColorLookup(ImgColorTable* table);
// Clears the look-up's cache after the entries changed.
void ImgResetColorLookup(ImgColorTable* table);
// Index of the entry nearest to the colour, attaching a look-up first when there is none;
// 0 when that fails.
WORD ImgLookupColorIndex(ImgColorTable* table, BYTE red, BYTE green, BYTE blue);
// Copies the first min(n, standard count) entries of the standard table of the kind; returns
// how many (n itself when n is below 1, 0 when the table cannot be made).
LONG ImgCopyStandardEntries(BYTE* entries, LONG n, WORD kind);

struct ImgPixelSource;

// A general table of count entries filled by reducing the source's pixels: method 0 median
// cut, 1 the colour tree, 2 popularity; entries the reduction leaves open are taken from the
// start of the standard 236 colours, then of the grey ramp. NULL for another method, count
// outside 1-256, no entries written or out of memory.
ImgColorTable* ImgBuildReducedColorTable(ImgPixelSource* source, LONG method, LONG count);
// A table of at most count entries that suits the image: RGB pixels reduced; four-channel
// pixels reduced through a temporary RGB copy; grey and 1-bit images the 256 greys (whatever
// count says); paletted images a copy of their table; NULL for other types.
ImgColorTable* ImgMakeColorTableForImage(const ImgImage* image, LONG method, LONG count);
