// Packed DIBs in global memory and the palettes made from them.
#include "foundation/dib.h"

#include "foundation/ui.h"
#include "platform/system/globalmem.h"

#include <cstring>

namespace {

constexpr DWORD kDibHeaderSize = sizeof(BITMAPINFOHEADER);

DWORD dibImageSize(LONG width, LONG height, WORD bitCount)
{
    return static_cast<DWORD>((static_cast<ULONGLONG>(width) * bitCount + 31) / 32 * 4 * static_cast<ULONGLONG>(height));
}

// Locks a global block for the guard's life.
class DibLock {
public:
    explicit DibLock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~DibLock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    DibLock(const DibLock&) = delete;
    DibLock& operator=(const DibLock&) = delete;
    template <typename T>
    T* as() const
    {
        return static_cast<T*>(m_data);
    }
    // The block's size in bytes; 0 when it could not be locked.
    size_t size() const { return m_data ? GlobalSize(m_block) : 0; }
    // The block's start as a header when the block holds one whole, else null: blocks may
    // come from outside and be of any size.
    BITMAPINFOHEADER* header() const
    {
        return size() >= sizeof(BITMAPINFOHEADER) ? as<BITMAPINFOHEADER>() : nullptr;
    }

private:
    HGLOBAL m_block;
    void* m_data;
};

HPALETTE dibMakePalette(DWORD count, const RGBQUAD* table)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    if (!block)
        return nullptr;
    HPALETTE palette = nullptr;
    {
        DibLock lock(block);
        LOGPALETTE* logical = lock.as<LOGPALETTE>();
        logical->palVersion = 0x300;
        logical->palNumEntries = static_cast<WORD>(count);
        for (DWORD i = 0; i < count; ++i) {
            PALETTEENTRY& entry = logical->palPalEntry[i];
            if (table) {
                entry.peRed = table[i].rgbRed;
                entry.peGreen = table[i].rgbGreen;
                entry.peBlue = table[i].rgbBlue;
            } else {
                entry.peRed = static_cast<BYTE>(32 * (i % 8));
                entry.peGreen = static_cast<BYTE>(32 * ((i / 8) % 8));
                entry.peBlue = static_cast<BYTE>(64 * (i / 64));
            }
            entry.peFlags = 0;
        }
        palette = CreatePalette(logical);
    }
    GlobalFree(block);
    return palette;
}

} // namespace

BITMAPINFOHEADER* DibInitHeader(BITMAPINFOHEADER* header, LONG width, LONG height, WORD bitCount)
{
    std::memset(header, 0, sizeof *header);
    header->biSize = kDibHeaderSize;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    header->biCompression = BI_RGB;
    header->biSizeImage = dibImageSize(width, height, bitCount);
    return header;
}

HGLOBAL DibCreate(LONG width, LONG height, WORD bitCount)
{
    BITMAPINFOHEADER header;
    DibInitHeader(&header, width, height, bitCount);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DibTotalSize(&header));
    if (!block)
        return nullptr;
    DibLock lock(block);
    std::memcpy(lock.as<void>(), &header, sizeof header);
    return block;
}

DWORD DibColorCount(const BITMAPINFOHEADER* header)
{
    if (header->biClrUsed != 0)
        return header->biClrUsed;
    switch (header->biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

DWORD DibColorTableSize(const BITMAPINFOHEADER* header)
{
    return DibColorCount(header) * sizeof(RGBQUAD);
}

RGBQUAD* DibGetColorTable(BITMAPINFOHEADER* header, DWORD* count, DWORD* size)
{
    DWORD colours = DibColorCount(header);
    if (count)
        *count = colours;
    if (size)
        *size = colours * sizeof(RGBQUAD);
    return colours ? reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(header) + kDibHeaderSize) : nullptr;
}

BYTE* DibGetBits(BITMAPINFOHEADER* header)
{
    return reinterpret_cast<BYTE*>(header) + header->biSize + DibColorTableSize(header);
}

DWORD DibTotalSize(const BITMAPINFOHEADER* header)
{
    if (!header)
        return 0;
    return header->biSize + DibColorTableSize(header) + header->biSizeImage;
}

bool DibIsValid(HGLOBAL block)
{
    DibLock lock(block);
    const BITMAPINFOHEADER* header = lock.header();
    return header && header->biSize == kDibHeaderSize && header->biWidth != 0 && header->biHeight != 0;
}

bool DibCopyHeader(HGLOBAL block, BITMAPINFOHEADER* header)
{
    DibLock lock(block);
    if (!lock.header())
        return false;
    std::memcpy(header, lock.header(), sizeof *header);
    return true;
}

void DibFreeGlobal(HGLOBAL* block)
{
    if (*block)
        GlobalFree(*block);
    *block = nullptr;
}

HPALETTE DibCreatePalette(const BITMAPINFOHEADER* header, HGLOBAL table)
{
    if (header->biSize != kDibHeaderSize)
        return nullptr;
    DWORD count = DibColorCount(header);
    if (count == 0)
        return dibMakePalette(256, nullptr);
    DibLock lock(table);
    if (!lock.as<void>() || GlobalSize(table) < count * sizeof(RGBQUAD))
        return nullptr;
    return dibMakePalette(count, lock.as<RGBQUAD>());
}

HPALETTE DibPaletteFromBlock(HGLOBAL block)
{
    DibLock lock(block);
    BITMAPINFOHEADER* header = lock.header();
    if (!header || header->biSize != kDibHeaderSize)
        return nullptr;
    // The table must lie inside the block, and a logical palette counts its entries in a WORD.
    DWORD count = 0;
    RGBQUAD* table = DibGetColorTable(header, &count, nullptr);
    if (!table || count > 0xFFFF || kDibHeaderSize + ULONGLONG(count) * sizeof(RGBQUAD) > lock.size())
        return nullptr;
    DWORD size = count * sizeof(RGBQUAD);
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (!copy)
        return nullptr;
    {
        DibLock copyLock(copy);
        std::memcpy(copyLock.as<void>(), table, size);
    }
    HPALETTE palette = DibCreatePalette(header, copy);
    GlobalFree(copy);
    return palette;
}

HGLOBAL DibFromBitmap(HBITMAP bitmap, bool extraRoom, WORD bitCount, HPALETTE palette)
{
    BITMAP facts;
    if (!GetObject(bitmap, sizeof facts, &facts))
        return nullptr;
    if (bitCount == 0)
        bitCount = static_cast<WORD>(facts.bmPlanes * facts.bmBitsPixel);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen)
        return nullptr;
    HPALETTE own = palette ? nullptr : UiCreateExplicitPalette();
    HPALETTE used = palette ? palette : own;
    HPALETTE previous = used ? SelectPalette(screen, used, FALSE) : nullptr;
    if (used)
        RealizePalette(screen);

    // Room for the header and the largest colour table that GetDIBits can fill.
    BYTE info[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(info);
    DibInitHeader(header, facts.bmWidth, facts.bmHeight, bitCount);
    HGLOBAL block = nullptr;
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(facts.bmHeight), nullptr,
                  reinterpret_cast<LPBITMAPINFO>(info), DIB_RGB_COLORS)) {
        if (header->biSizeImage == 0) {
            header->biSizeImage = dibImageSize(header->biWidth, header->biHeight, header->biBitCount);
            if (extraRoom)
                header->biSizeImage = header->biSizeImage * 3 / 2;
        }
        block = GlobalAlloc(GHND | GMEM_DDESHARE, DibTotalSize(header));
    }
    if (block) {
        bool filled;
        {
            DibLock lock(block);
            BITMAPINFOHEADER* target = lock.as<BITMAPINFOHEADER>();
            std::memcpy(target, info, kDibHeaderSize + DibColorTableSize(header));
            filled = GetDIBits(screen, bitmap, 0, static_cast<UINT>(facts.bmHeight), DibGetBits(target),
                               reinterpret_cast<LPBITMAPINFO>(target), DIB_RGB_COLORS) != 0;
        }
        if (!filled)
            DibFreeGlobal(&block);
    }
    if (used)
        SelectPalette(screen, previous, FALSE);
    if (own)
        DeleteObject(own);
    DeleteDC(screen);
    return block;
}
