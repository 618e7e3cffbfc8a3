// Device-independent bitmaps: reading a BITMAPINFO (or BITMAPCOREINFO) and looking at DIB
// memory as a surface, so transfers convert DIBs with the same code as bitmaps.
#pragma once

#include "platform/gdi/dc.h"

#include <memory>
#include <vector>

namespace platform {

struct DibInfo {
    int width = 0;
    int height = 0; // always positive
    int bitCount = 0;
    bool topDown = false;
    bool core = false;              // BITMAPCOREHEADER
    bool rgb565 = false;            // 16 bits with the 5-6-5 masks
    size_t stride = 0;              // bytes per row, a multiple of 4
    size_t headerBytes = 0;         // header plus colour table (or masks)
    std::vector<RGBQUAD> colours;   // resolved colour table of an indexed DIB
    std::vector<WORD> paletteIndices; // DIB_PAL_COLORS: the raw indices
    size_t imageBytes() const { return stride * static_cast<size_t>(height); }
};

// Bytes per row of a DIB of `width` pixels (positive): rows are padded to whole 32-bit units.
inline size_t DibStride(int width, int bitCount)
{
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

// The header of an uncompressed bottom-up DIB of `width` x `height` pixels (both positive), its
// image size filled in.
BITMAPINFOHEADER DibRgbHeader(int width, int height, int bitCount);

// Reads a DIB header and colour table. With DIB_PAL_COLORS the table holds 16-bit indices into
// `dc`'s palette (the default palette without a DC). Only uncompressed DIBs (BI_RGB, and
// BI_BITFIELDS with the 5-5-5, 5-6-5 or 8-8-8 masks) are supported; false otherwise.
bool DibReadInfo(const BITMAPINFO* info, UINT usage, DeviceContext* dc, DibInfo& out);

// A surface over DIB memory laid out as `info` says (rows bottom-up unless topDown).
std::unique_ptr<Surface> DibSurface(const DibInfo& info, const void* bits);

// The colour table GetDIBits reports for a depth: black and white, the 16 standard colours, or
// a 256-colour table of a 6x6x6 cube and greys.
std::vector<RGBQUAD> DibDefaultColours(int bitCount);

// A device bitmap as old metafile records store it (width, height, bytes a row, planes, bits a
// pixel, then the rows top row first) as a packed DIB of the same depth: its header, colour
// table and rows bottom-up padded to 32 bits. A monochrome bitmap's 0 and 1 bits take
// `colours` (the text and background colours where it paints); 4- and 8-bit pixels index the
// standard colour tables of DibDefaultColours, as device bitmaps of those depths do here; 16
// bits are 5-5-5, 24 and 32 bits blue, green, red. False, with `packed` empty, for more than
// one plane, another depth, a side of no pixels or of more than 32767, rows shorter than the
// width needs, or rows past `size` bytes. DibDeviceLayoutKnown says whether a description's
// planes and depth are ones it reads.
bool DibDeviceLayoutKnown(int planes, int bitsPerPixel);
bool DibFromDeviceBitmap(int width, int height, int rowBytes, int planes, int bitsPerPixel, const uint8_t* rows,
                         size_t size, const COLORREF colours[2], std::vector<uint8_t>* packed);

// The colour masks of BI_BITFIELDS DIBs.
extern const DWORD kMasks565[3];
extern const DWORD kMasks888[3];

} // namespace platform
