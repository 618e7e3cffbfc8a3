// Packed DIBs in movable global memory: checked access to their parts, palettes made from them,
// and conversions between DIBs, device bitmaps and other bit counts.
//
// A packed DIB is a 40-byte BITMAPINFOHEADER, the colour table (4 bytes an entry, after three
// 32-bit channel masks when the compression is BI_BITFIELDS), then the pixel rows, bottom row
// first, each padded to a multiple of 4 bytes. DIBs come from files and the clipboard, so every
// header is checked before its sizes are used.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>

// The parts of a locked packed DIB. Every part lies inside the block: header and colour table
// always, and for an uncompressed DIB all rowSize x height bytes of pixels.
struct DibParts {
    BITMAPINFOHEADER* pHeader = nullptr;
    // Right after the header: the masks of a bit-field DIB, then the colour entries.
    BYTE* pColorTable = nullptr;
    // Colour entries (colours used, else 2^bit count up to 8 bits, else 0).
    DWORD nColors = 0;
    // Bytes from the header's end to the pixels: 4 per entry plus 12 for bit-field masks.
    DWORD nTableBytes = 0;
    BYTE* pBits = nullptr;
    // Bytes of the block from pBits on.
    size_t nBitsAvailable = 0;
    DWORD nRowSize = 0;
};

// Locks a packed DIB for the lifetime of the scope and checks its header: size 40, width and
// height above 0, one plane, bit count 1, 4, 8, 16, 24 or 32, a compression that fits the bit
// count, no more colour entries than the bit count allows (256 for deeper DIBs), pixel data of
// a sane size. IsValid is false when the block cannot be locked or fails a check.
class DibLockScope {
public:
    explicit DibLockScope(HGLOBAL hDib);
    ~DibLockScope();
    DibLockScope(const DibLockScope&) = delete;
    DibLockScope& operator=(const DibLockScope&) = delete;

    bool IsValid() const { return m_bValid; }
    const DibParts& Parts() const { return m_parts; }
    BITMAPINFOHEADER* Header() const { return m_parts.pHeader; }

private:
    HGLOBAL m_hDib;
    bool m_bValid = false;
    DibParts m_parts;
};

// Bytes of one row of a DIB: ((bitCount x width + 31) / 32) x 4.
DWORD DibRowSize(LONG nWidth, WORD nBitCount);
// Checks a header found at the start of nBytes bytes and fills the parts; false when a check
// of DibLockScope fails.
bool DibGetParts(BITMAPINFOHEADER* pHeader, size_t nBytes, DibParts* pParts);
// The compression and bit count of a DIB; (DWORD)-1 and 0 when it is not a valid DIB.
DWORD DibGetCompression(HGLOBAL hDib);
WORD DibGetBitCount(HGLOBAL hDib);

// A logical palette (version 0x300) of count entries, each table entry (blue, green, red,
// reserved) as red, green, blue with flags 0. Null for no entries. The caller deletes it.
HPALETTE PaletteFromColorTable(const RGBQUAD* pTable, DWORD nCount);
// The fixed 256-entry palette: red 32 x (i mod 8), green 32 x ((i / 8) mod 8), blue
// 64 x (i / 64).
HPALETTE DefaultPalette332();
// The palette of a DIB whose header starts nBytes bytes of memory: its colour table, or, for
// 16, 24 and 32 bits without one, the 256 most frequent colours of the picture (5-6-5
// precision). Writes the entry count used into colours used. Null for a core header, an
// invalid DIB or another bit count; DefaultPalette332 when 16 or 32-bit masks are not each one
// run of set bits, or when the histogram cannot be made.
HPALETTE PaletteFromDib(BITMAPINFOHEADER* pHeader, size_t nBytes);
HPALETTE PaletteFromDibHandle(HGLOBAL hDib);

// A new packed DIB of the bitmap at nBitCount bits a pixel (0: the bitmap's own planes x bits),
// fetched through the palette (null: the default palette). Compression BI_RGB, BI_BITFIELDS
// (16 and 32 bits) or BI_RLE8 (8 bits; the fetched rows are compressed, which fails when that
// would not be smaller). Null on failure; the caller frees it.
HGLOBAL DibFromBitmap(HBITMAP hBitmap, DWORD nCompression, WORD nBitCount, HPALETTE hPalette);
// A device bitmap made from an uncompressed DIB on the screen, with the palette (when given)
// selected and realised. Null on failure; the caller deletes it.
HBITMAP BitmapFromDibWithPalette(HGLOBAL hDib, HPALETTE hPalette);
// The DIB at another bit count (0: the same) and compression: through DIB sections when both
// bit counts are above 8 and nothing is compressed, else through a device bitmap and the DIB's
// palette. On success the source is freed and the new DIB returned; on failure null and the
// source stays the caller's.
HGLOBAL ConvertDibDepth(HGLOBAL hDib, WORD nBitCount, DWORD nCompression);
// The section road of ConvertDibDepth: uncompressed source and target of 16, 24 or 32 bits.
// The source is not freed. Null on failure.
HGLOBAL ConvertDibViaSections(HGLOBAL hDib, DWORD nCompression, WORD nBitCount);
