// The DIB calls: DIB sections, conversions between DIBs and bitmaps, and DIB transfers.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blt.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/palette.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace platform;

namespace {

// Header of a DIB whose layout we produce (GetDIBits) or receive, whatever the header kind.
BITMAPINFOHEADER infoHeaderOf(const DibInfo& dib)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = dib.width;
    h.biHeight = dib.topDown ? -dib.height : dib.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(dib.bitCount);
    h.biCompression = dib.rgb565 ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(dib.imageBytes());
    return h;
}

// The bitmap row that memory row `k` of a block of scans starting at scan `start` lands on,
// for a DIB `height` rows high.
int bitmapRow(bool topDown, int height, int start, int k)
{
    return topDown ? start + k : height - 1 - (start + k);
}

// The colour table GetDIBits reports: the bitmap's own when it is a DIB section of this depth;
// at 8 bits, or for DIB_PAL_COLORS, the palette selected into the DC when the program chose one;
// otherwise the standard table of the depth.
std::vector<RGBQUAD> colourTableFor(const BitmapObject& bitmap, int bitCount, UINT usage, DeviceContext* dc)
{
    const Surface& s = *bitmap.surface();
    if (bitmap.isDibSection() && s.bitCount() == bitCount)
        return s.colours();
    bool chosenPalette = dc && dc->state().palette.object != StockSlot(DEFAULT_PALETTE).object;
    if (dc && (usage == DIB_PAL_COLORS || (bitCount == 8 && chosenPalette))) {
        PaletteObject& palette = DcPalette(*dc);
        std::vector<RGBQUAD> colours(size_t(1) << bitCount, RGBQUAD{0, 0, 0, 0});
        for (size_t i = 0; i < colours.size() && i < palette.entries().size(); ++i) {
            const PALETTEENTRY& e = palette.entries()[i];
            colours[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
        return colours;
    }
    return DibDefaultColours(bitCount);
}

// Copies `width` pixels of a row between two true-colour surfaces (24 or 32 bits), whose raw
// pixels are the same XRGB values: pictures of a slide go through here whole, a pixel at a time
// through getPixel and setPixel would cost more than the rest of their saving.
void copyTrueColourRow(const Surface& from, int fromRow, Surface& to, int toRow, int width)
{
    const uint8_t* in = from.row(fromRow);
    uint8_t* out = to.row(toRow);
    if (from.bitCount() == 32 && to.bitCount() == 24) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);
            out[3 * x] = static_cast<uint8_t>(pixel);
            out[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    } else if (from.bitCount() == 32) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);
            pixel &= 0xFFFFFF;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    } else if (to.bitCount() == 24) {
        std::memcpy(out, in, 3 * static_cast<size_t>(width));
    } else {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = static_cast<uint32_t>(in[3 * x] | (in[3 * x + 1] << 8) | (in[3 * x + 2] << 16));
            std::memcpy(out + 4 * x, &pixel, 4);
        }
    }
}

bool bothTrueColour(const Surface& a, const Surface& b)
{
    return a.bitCount() >= 24 && b.bitCount() >= 24;
}

} // namespace

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD)
{
    if (bits)
        *bits = nullptr;
    DibInfo dib;
    DeviceContext* dc = hdc ? DcFromHandle(hdc) : nullptr;
    if (section) {
        // Sections backed by file mappings are not supported.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!DibReadInfo(info, usage, dc, dib)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<uint8_t> memory(dib.imageBytes(), 0);
    auto bitmap = std::make_shared<BitmapObject>(infoHeaderOf(dib), std::move(memory), dib.colours);
    if (bits)
        *bits = bitmap->dibBits();
    return static_cast<HBITMAP>(GdiHandleAdd(bitmap));
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage)
{
    BitmapObject* target = BitmapFromHandle(bitmap);
    DibInfo dib;
    if (!target || !bits || !DibReadInfo(info, usage, hdc ? DcFromHandle(hdc) : nullptr, dib))
        return 0;
    if (start >= static_cast<UINT>(dib.height))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(dib.height) - start);
    // The block of scans as it lies in memory, first scan first.
    Surface block(dib.width, static_cast<int>(lines), dib.bitCount,
                  static_cast<uint8_t*>(const_cast<void*>(bits)), static_cast<std::ptrdiff_t>(dib.stride));
    block.colours() = dib.colours;
    block.setRgb565(dib.rgb565);
    Surface& s = *target->surface();
    PixelConverter convert(block, s);
    int width = std::min(dib.width, s.width());
    for (int k = 0; k < static_cast<int>(lines); ++k) {
        int row = bitmapRow(dib.topDown, dib.height, static_cast<int>(start), k);
        if (row < 0 || row >= s.height())
            continue;
        if (bothTrueColour(block, s)) {
            copyTrueColourRow(block, k, s, row, width);
            continue;
        }
        for (int x = 0; x < width; ++x)
            s.setPixel(x, row, convert(block.getPixel(x, k)));
    }
    return static_cast<int>(lines);
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    BitmapObject* source = BitmapFromHandle(bitmap);
    if (!source || !info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    const Surface& s = *source->surface();
    BITMAPINFOHEADER& h = info->bmiHeader;
    bool core = h.biSize == sizeof(BITMAPCOREHEADER);
    if (!core && h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    int bitCount = core ? reinterpret_cast<BITMAPCOREHEADER&>(h).bcBitCount : h.biBitCount;
    bool topDown = !core && h.biHeight < 0;
    // BI_BITFIELDS asks for 5-6-5 at 16 bits (8-8-8 at 32) with the masks after the header.
    bool bitfields = !core && h.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32);
    if (bitCount == 0) {
        // Only the header is asked for: describe the bitmap as it is.
        if (core)
            return 0;
        h.biWidth = s.width();
        h.biHeight = s.height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.bitCount());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibStride(s.width(), s.bitCount()) * size_t(s.height()));
        h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
        h.biClrUsed = h.biClrImportant = 0;
        return 1;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return 0;
    std::vector<RGBQUAD> colours;
    if (bitCount <= 8)
        colours = colourTableFor(*source, bitCount, usage, hdc ? DcFromHandle(hdc) : nullptr);
    size_t stride = DibStride(s.width(), bitCount);
    uint8_t* table = reinterpret_cast<uint8_t*>(info) + h.biSize;
    if (core) {
        auto& c = reinterpret_cast<BITMAPCOREHEADER&>(h);
        c.bcWidth = static_cast<WORD>(s.width());
        c.bcHeight = static_cast<WORD>(s.height());
        c.bcPlanes = 1;
    } else {
        h.biWidth = s.width();
        h.biHeight = topDown ? -s.height() : s.height();
        h.biPlanes = 1;
        h.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
        h.biSizeImage = static_cast<DWORD>(stride * size_t(s.height()));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            auto index = static_cast<WORD>(i);
            std::memcpy(table + 2 * i, &index, 2);
        } else if (core) {
            RGBTRIPLE t{colours[i].rgbBlue, colours[i].rgbGreen, colours[i].rgbRed};
            std::memcpy(table + 3 * i, &t, 3);
        } else {
            std::memcpy(table + 4 * i, &colours[i], 4);
        }
    }
    if (bitfields)
        std::memcpy(table, bitCount == 16 ? kMasks565 : kMasks888, sizeof(kMasks565));
    if (!bits)
        return s.height();
    if (start >= static_cast<UINT>(s.height()))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(s.height()) - start);
    Surface block(s.width(), static_cast<int>(lines), bitCount, static_cast<uint8_t*>(bits),
                  static_cast<std::ptrdiff_t>(stride));
    block.colours() = colours;
    block.setRgb565(bitfields && bitCount == 16);
    PixelConverter convert(s, block);
    for (int k = 0; k < static_cast<int>(lines); ++k) {
        int row = bitmapRow(topDown, s.height(), static_cast<int>(start), k);
        std::memset(block.row(k), 0, stride);
        if (bothTrueColour(s, block)) {
            copyTrueColourRow(s, row, block, k, s.width());
            continue;
        }
        for (int x = 0; x < s.width(); ++x)
            block.setPixel(x, k, convert(s.getPixel(x, row)));
    }
    return static_cast<int>(lines);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header)
        return nullptr;
    int width, height;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
        width = core->bcWidth;
        height = core->bcHeight;
    } else if (header->biSize >= sizeof(BITMAPINFOHEADER)) {
        width = header->biWidth;
        height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    } else {
        return nullptr;
    }
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    return bitmap;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop)
{
    DeviceContext* dc = DcFromHandle(hdc);
    DibInfo dib;
    if (!dc || !bits || !DibReadInfo(info, usage, dc, dib))
        return 0;
    if (MetaRecorder* recorder = dc->recorder()) {
        recorder->stretchDib(RECT{xDest, yDest, destWidth, destHeight}, RECT{xSrc, ySrc, srcWidth, srcHeight},
                             info, dib.headerBytes, bits, dib.imageBytes(), usage, rop);
        return srcHeight < 0 ? -srcHeight : srcHeight;
    }
    std::unique_ptr<Surface> view = DibSurface(dib, bits);
    // Bottom-up DIBs count source rows from the bottom. A caller's (or a file's) values may be
    // anything: the sums are taken wide and held to 32 bits.
    int sy = dib.topDown ? ySrc : ClampToInt(int64_t(dib.height) - ySrc - srcHeight);
    POINT a = DcLPtoDP(*dc, POINT{xDest, yDest});
    POINT b = DcLPtoDP(*dc, POINT{ClampToInt(int64_t(xDest) + destWidth), ClampToInt(int64_t(yDest) + destHeight)});
    BltSource source;
    source.surface = view.get();
    if (!BltTransfer(*dc, a.x, a.y, ClampToInt(int64_t(b.x) - a.x), ClampToInt(int64_t(b.y) - a.y), &source, xSrc, sy,
                     srcWidth, srcHeight, rop, dc->state().stretchMode))
        return 0;
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    DibInfo dib;
    if (!dc || !bits || !DibReadInfo(info, usage, dc, dib) || lines == 0)
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(dib.height));
    if (MetaRecorder* recorder = dc->recorder()) {
        // FIXME: a metafile records only a transfer of the whole DIB (all its scans at once).
        if (startScan != 0 || lines != static_cast<UINT>(dib.height))
            return 0;
        int w = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF));
        int h = static_cast<int>(std::min<DWORD>(height, 0x7FFFFFFF));
        recorder->stretchDib(RECT{xDest, yDest, w, h}, RECT{xSrc, ySrc, w, h},
                             info, dib.headerBytes, bits, dib.imageBytes(), usage, SRCCOPY);
        return static_cast<int>(lines);
    }
    // The block of scans passed in, seen top-down.
    DibInfo block = dib;
    block.height = static_cast<int>(lines);
    std::unique_ptr<Surface> view = DibSurface(block, bits);
    int w = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF));
    int h = static_cast<int>(std::min<DWORD>(height, 0x7FFFFFFF));
    int sy = dib.topDown ? ClampToInt(int64_t(ySrc) - startScan) : ClampToInt(int64_t(startScan) + lines - ySrc - h);
    POINT a = DcLPtoDP(*dc, POINT{xDest, yDest});
    BltSource source;
    source.surface = view.get();
    if (!BltTransfer(*dc, a.x, a.y, w, h, &source, xSrc, sy, w, h, SRCCOPY, COLORONCOLOR))
        return 0;
    return static_cast<int>(lines);
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto* bitmap = dc ? dynamic_cast<BitmapObject*>(dc->state().bitmap.object.get()) : nullptr;
    if (!bitmap || !bitmap->isDibSection() || !colours)
        return 0;
    const std::vector<RGBQUAD>& table = bitmap->surface()->colours();
    if (start >= table.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy(table.begin() + start, table.begin() + start + n, colours);
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto* bitmap = dc ? dynamic_cast<BitmapObject*>(dc->state().bitmap.object.get()) : nullptr;
    if (!bitmap || !bitmap->isDibSection() || !colours)
        return 0;
    std::vector<RGBQUAD>& table = bitmap->surface()->colours();
    if (start >= table.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy(colours, colours + n, table.begin() + start);
    return n;
}
