// Bitmaps from resources and files (LoadBitmap, LoadImage), and the standard OBM_ bitmaps.
#include "platform/window/resload.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"
#include "platform/window/resload_internal.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {

// Defined with the icons (resload_icon.cpp).
HICON ResLoadIconImage(HINSTANCE instance, LPCSTR name, bool cursor, int cx, int cy, bool shared);

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr std::streamoff kMaxBitmapFile = 64 << 20;

// A standard bitmap: rows of a monochrome picture, '#' for black.
struct SystemBitmap {
    int id;
    int width;
    const char* rows[13];
};

const SystemBitmap kSystemBitmaps[] = {
    {OBM_CHECK, 13, {"             ", "             ", "             ", "          #  ", "         ##  ",
                     "  #     ###  ", "  ##   ###   ", "  ### ###    ", "   #####     ", "    ###      ",
                     "     #       ", "             ", "             "}},
    {OBM_COMBO, 13, {"             ", "             ", "             ", "             ", "   #######   ",
                     "    #####    ", "     ###     ", "      #      ", "             ", "             ",
                     "             ", "             ", "             "}},
};

HBITMAP systemBitmap(int id)
{
    for (const SystemBitmap& b : kSystemBitmaps) {
        if (b.id != id)
            continue;
        const int stride = (b.width + 15) / 16 * 2; // CreateBitmap rows are 16-bit aligned
        std::vector<BYTE> bits(static_cast<size_t>(stride) * 13, 0xFF);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.rows[y][x] == '#')
                    bits[static_cast<size_t>(y * stride + x / 8)] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        return CreateBitmap(b.width, 13, 1, 1, bits.data());
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

RGBQUAD quadOf(COLORREF c)
{
    return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

bool sameColour(const RGBQUAD& q, BYTE r, BYTE g, BYTE b)
{
    return q.rgbRed == r && q.rgbGreen == g && q.rgbBlue == b;
}

// Applies LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT to the colour table of an indexed DIB.
void mapColours(std::vector<BYTE>& dib, const PackedDib& d, UINT flags)
{
    if (d.bitCount > 8)
        return;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(dib.data() + header->biSize);
    size_t colours = (d.headerBytes - header->biSize) / sizeof(RGBQUAD);
    if (flags & LR_LOADTRANSPARENT) {
        // The first pixel (bottom-left of a bottom-up DIB) shows the window colour.
        const BYTE* first = dib.data() + d.headerBytes;
        size_t index = d.bitCount == 8 ? first[0] : d.bitCount == 4 ? first[0] >> 4 : first[0] >> 7;
        if (index < colours)
            table[index] = quadOf(GetSysColor(COLOR_WINDOW));
    }
    if (flags & LR_LOADMAP3DCOLORS)
        for (size_t i = 0; i < colours; ++i) {
            if (sameColour(table[i], 128, 128, 128))
                table[i] = quadOf(GetSysColor(COLOR_BTNSHADOW));
            else if (sameColour(table[i], 192, 192, 192))
                table[i] = quadOf(GetSysColor(COLOR_BTNFACE));
            else if (sameColour(table[i], 223, 223, 223))
                table[i] = quadOf(GetSysColor(COLOR_3DLIGHT));
        }
}

// A bitmap from a packed DIB of `size` bytes, with the LoadImage flags and size.
HBITMAP bitmapFromDib(const BYTE* data, size_t size, int cx, int cy, UINT flags)
{
    PackedDib d;
    if (!ResCheckDib(data, size, false, &d)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A private copy, aligned for the records and free to have its colours changed.
    std::vector<BYTE> dib(data, data + d.headerBytes + d.bitsBytes);
    mapColours(dib, d, flags);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BYTE* bits = dib.data() + d.headerBytes;
    HBITMAP bitmap = nullptr;
    {
        DcWindow screen(nullptr);
        if (flags & LR_CREATEDIBSECTION) {
            void* sectionBits = nullptr;
            bitmap = CreateDIBSection(screen, info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
            if (bitmap && sectionBits)
                std::memcpy(sectionBits, bits, d.bitsBytes);
        } else {
            bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
        }
    }
    if (bitmap && ((cx && cx != d.width) || (cy && cy != d.height))) {
        HBITMAP sized = ResCopyBitmap(bitmap, d.width, d.height, cx ? cx : d.width, cy ? cy : d.height);
        DeleteObject(bitmap);
        bitmap = sized;
    }
    return bitmap;
}

HBITMAP bitmapFromFile(LPCSTR name, int cx, int cy, UINT flags)
{
    std::ifstream file(PathToHost(name), std::ios::binary | std::ios::ate);
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::streamoff length = file.tellg();
    if (length < static_cast<std::streamoff>(kFileHeaderSize) || length > kMaxBitmapFile) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    if (!file || bytes[0] != 'B' || bytes[1] != 'M') {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<BYTE> dib(bytes.begin() + kFileHeaderSize, bytes.end());
    return bitmapFromDib(dib.data(), dib.size(), cx, cy, flags);
}

HBITMAP bitmapFromResource(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!ResLoadBlock(instance, name, RT_BITMAP, &data, &size))
        return nullptr;
    return bitmapFromDib(data, size, cx, cy, flags);
}

} // namespace

HBITMAP ResCopyBitmap(HBITMAP source, int width, int height, int cx, int cy)
{
    HBITMAP copy = nullptr;
    HDC from = nullptr;
    HDC to = nullptr;
    {
        DcWindow screen(nullptr);
        copy = CreateCompatibleBitmap(screen, cx, cy);
        from = CreateCompatibleDC(screen);
        to = CreateCompatibleDC(screen);
    }
    {
        DcSelect selectedFrom(from, source);
        DcSelect selectedTo(to, copy);
        if (cx == width && cy == height) {
            BitBlt(to, 0, 0, cx, cy, from, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(to, COLORONCOLOR);
            StretchBlt(to, 0, 0, cx, cy, from, 0, 0, width, height, SRCCOPY);
        }
    }
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

} // namespace platform

using namespace platform;

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return systemBitmap(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return bitmapFromResource(instance, name, 0, 0, LR_DEFAULTCOLOR);
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    switch (type) {
    case IMAGE_BITMAP:
        if (flags & LR_LOADFROMFILE)
            return bitmapFromFile(name, cx, cy, flags);
        if (!instance)
            return LoadBitmap(nullptr, name);
        return bitmapFromResource(instance, name, cx, cy, flags);
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
        if (flags & LR_LOADFROMFILE) {
            SetLastError(ERROR_NOT_SUPPORTED); // icon and cursor files are read by the resource compiler
            return nullptr;
        }
        bool cursor = type == IMAGE_CURSOR;
        if (flags & LR_DEFAULTSIZE) {
            cx = cx ? cx : GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
            cy = cy ? cy : GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
        }
        if (!instance)
            return cursor ? LoadCursor(nullptr, name) : LoadIcon(nullptr, name);
        return ResLoadIconImage(instance, name, cursor, cx, cy, (flags & LR_SHARED) != 0);
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
