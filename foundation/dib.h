// Packed device-independent bitmaps in movable global memory, and palettes made from them.
//
// A packed DIB is a 40-byte BITMAPINFOHEADER, the colour table (4 bytes an entry: blue, green,
// red, 0) and the pixel rows, bottom row first, each padded to a multiple of 32 bits.
#pragma once

#include "platform/gdi/gdi.h"

// Fills a header: size 40, the size and bit count, one plane, no compression, image size
// ((width x bitCount + 31) / 32) x 4 x height, the rest 0. Returns header.
BITMAPINFOHEADER* DibInitHeader(BITMAPINFOHEADER* header, LONG width, LONG height, WORD bitCount);
// A shareable movable block (GMEM_DDESHARE) of the whole DIB with its header written (the rest
// undefined), or null. The caller frees it.
HGLOBAL DibCreate(LONG width, LONG height, WORD bitCount);
// Colours used when not 0, else 2 / 16 / 256 for 1 / 4 / 8 bits, 0 for any other bit count.
DWORD DibColorCount(const BITMAPINFOHEADER* header);
// The colour count x 4.
DWORD DibColorTableSize(const BITMAPINFOHEADER* header);
// The colour table (40 bytes after the header's start), or null when the count is 0. The
// count and the size in bytes go to the optional outputs.
RGBQUAD* DibGetColorTable(BITMAPINFOHEADER* header, DWORD* count, DWORD* size);
// The pixel rows: after the header and the colour table.
BYTE* DibGetBits(BITMAPINFOHEADER* header);
// Header + colour table + image size; 0 for a null header.
DWORD DibTotalSize(const BITMAPINFOHEADER* header);
// True when the block holds a whole header of size 40 with a non-zero width and height.
bool DibIsValid(HGLOBAL block);
// Copies the block's header; false when the block cannot be locked or is too short for one.
bool DibCopyHeader(HGLOBAL block, BITMAPINFOHEADER* header);
// Frees *block when set and clears the variable.
void DibFreeGlobal(HGLOBAL* block);
// A palette (version 0x300) of the colours of table (a block holding a copy of the header's
// colour table), or, for a DIB without a table, the fixed palette of 256 entries
// (red 32 x (i mod 8), green 32 x ((i / 8) mod 8), blue 64 x (i / 64)). Null when the header
// size is not 40 or memory runs out. The caller deletes it.
HPALETTE DibCreatePalette(const BITMAPINFOHEADER* header, HGLOBAL table);
// DibCreatePalette of a packed DIB's own colour table; null when it has none or the block is
// too short for its header and table.
HPALETTE DibPaletteFromBlock(HGLOBAL block);
// A packed DIB of a bitmap in a new zeroed shareable block, with bitCount bits a pixel (0: the
// bitmap's own), through palette (null: the screen's explicit palette). extraRoom makes the
// image size half as large again when the bits call leaves it 0. Null on failure.
HGLOBAL DibFromBitmap(HBITMAP bitmap, bool extraRoom, WORD bitCount, HPALETTE palette);
