// Printing helpers for packed DIBs.
#include "foundation/dibdraw.h"

#include "foundation/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"

#include <cstring>
#include <vector>

namespace {

// The block locked for the life of the guard.
class DbdLock {
public:
    explicit DbdLock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~DbdLock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    DbdLock(const DbdLock&) = delete;
    DbdLock& operator=(const DbdLock&) = delete;
    BITMAPINFOHEADER* header() const { return static_cast<BITMAPINFOHEADER*>(m_data); }

private:
    HGLOBAL m_block;
    void* m_data;
};

// A monochrome device bitmap of a bottom-up one-bit DIB. Device bitmap rows are padded to 16
// bits while DIB rows are padded to 32, so each row is copied into its own place.
HBITMAP dbdMonochrome(BITMAPINFOHEADER* header)
{
    LONG width = header->biWidth;
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    size_t dibRow = (static_cast<size_t>(width) + 31) / 32 * 4;
    size_t deviceRow = (static_cast<size_t>(width) + 15) / 16 * 2;
    std::vector<BYTE> rows(deviceRow * static_cast<size_t>(height), 0);
    const BYTE* bits = DibGetBits(header);
    bool bottomUp = header->biHeight > 0;
    for (LONG y = 0; y < height; ++y) {
        const BYTE* source = bits + dibRow * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        std::memcpy(&rows[deviceRow * static_cast<size_t>(y)], source, deviceRow);
    }
    return CreateBitmap(width, height, 1, 1, rows.data());
}

} // namespace

HBITMAP DibToBitmap(HDC hdc, HGLOBAL block)
{
    if (!DibIsValid(block))
        return nullptr;
    DbdLock lock(block);
    BITMAPINFOHEADER* header = lock.header();
    if (!header || DibTotalSize(header) > GlobalSize(block))
        return nullptr; // the bits would lie beyond the block
    if (header->biBitCount == 1)
        return dbdMonochrome(header);
    HPALETTE palette = DibPaletteFromBlock(block);
    HPALETTE previous = SelectPalette(hdc, palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)),
                                      FALSE);
    RealizePalette(hdc);
    HBITMAP bitmap = CreateDIBitmap(hdc, header, CBM_INIT, DibGetBits(header),
                                    reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    SelectPalette(hdc, previous, FALSE);
    if (palette)
        DeleteObject(palette);
    return bitmap;
}

int DibStretchDraw(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                   int srcHeight, HGLOBAL block, DWORD rop)
{
    DbdLock lock(block);
    BITMAPINFOHEADER* header = lock.header();
    if (!header)
        return 0;
    StretchDIBits(hdc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, DibGetBits(header),
                  reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, rop);
    return 1;
}
