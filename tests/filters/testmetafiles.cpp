#include "tests/filters/testmetafiles.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/text.h"

#include <cstring>

namespace testmeta {

namespace {

// Two squares side by side, each side `side` units, without outlines.
void drawRedBlue(HDC hdc, int side)
{
    HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH hBlue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ hOldBrush = SelectObject(hdc, hRed);
    Rectangle(hdc, 0, 0, side + 1, side + 1);
    SelectObject(hdc, hBlue);
    Rectangle(hdc, side, 0, 2 * side + 1, side + 1);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hRed);
    DeleteObject(hBlue);
}

void put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

} // namespace

Bytes RedBlueWmf(bool bPlaceable)
{
    HDC hdc = CreateMetaFile(nullptr);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetWindowExtEx(hdc, 200, 100, nullptr);
    drawRedBlue(hdc, 100);
    HMETAFILE hMetafile = CloseMetaFile(hdc);
    Bytes records(GetMetaFileBitsEx(hMetafile, 0, nullptr));
    GetMetaFileBitsEx(hMetafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(hMetafile);
    if (!bPlaceable)
        return records;
    Bytes file(22, 0);
    const unsigned char key[] = {0xD7, 0xCD, 0xC6, 0x9A};
    std::copy(key, key + 4, file.begin());
    put16(file, 10, 200);
    put16(file, 12, 100);
    put16(file, 14, 100);
    unsigned checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= file[i] | (file[i + 1] << 8);
    put16(file, 20, checksum);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

Bytes RedSquareAndTextWmf()
{
    HDC hdc = CreateMetaFile(nullptr);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 200, 100, nullptr);
    HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ hOldBrush = SelectObject(hdc, hRed);
    LOGFONT lf = {};
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT hFont = CreateFontIndirect(&lf);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    TextOut(hdc, 110, 30, "Hi", 2);
    Rectangle(hdc, 0, 0, 101, 101);
    SelectObject(hdc, hOldFont);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hFont);
    DeleteObject(hRed);
    HMETAFILE hMetafile = CloseMetaFile(hdc);
    Bytes records(GetMetaFileBitsEx(hMetafile, 0, nullptr));
    GetMetaFileBitsEx(hMetafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(hMetafile);
    return records;
}

Bytes RedBlueEmf()
{
    const RECT frame{0, 0, 5080, 2540};
    HDC hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    // The reference device is the screen: the frame's inches at its resolution.
    const int side = GetDeviceCaps(hdc, LOGPIXELSY);
    drawRedBlue(hdc, side);
    HENHMETAFILE hMetafile = CloseEnhMetaFile(hdc);
    Bytes bytes(GetEnhMetaFileBits(hMetafile, 0, nullptr));
    GetEnhMetaFileBits(hMetafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(hMetafile);
    return bytes;
}

} // namespace testmeta
