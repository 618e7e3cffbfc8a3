// Packed DIBs for the DIB tests: made from rows given byte by byte, and read back.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

typedef std::vector<BYTE> DibBytes;

inline bool operator==(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed &&
           a.rgbReserved == b.rgbReserved;
}

// A packed DIB in movable memory: the header (image size = the pixel bytes given, colours used
// as given), the colour table, then the pixel bytes as they are. The caller frees it.
HGLOBAL MakeDib(LONG nWidth, LONG nHeight, WORD nBitCount, DWORD nCompression,
                const std::vector<RGBQUAD>& table, const DibBytes& pixels, DWORD nColorsUsed = 0);
// An uncompressed DIB from its rows, each given without padding (padded with zeros here).
HGLOBAL MakeRowsDib(LONG nWidth, WORD nBitCount, const std::vector<RGBQUAD>& table,
                    const std::vector<DibBytes>& rows, DWORD nColorsUsed = 0);
// A grey table of n entries (i, i, i).
std::vector<RGBQUAD> GreyTable(int n);

BITMAPINFOHEADER DibHeader(HGLOBAL hDib);
// The colour table as stored (4 bytes an entry), by the header's colours used or bit count.
std::vector<RGBQUAD> DibTable(HGLOBAL hDib);
// The image-size bytes after header and colour table.
DibBytes DibPixels(HGLOBAL hDib);
