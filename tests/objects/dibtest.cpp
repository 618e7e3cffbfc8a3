#include "tests/objects/dibtest.h"

#include "objects/dibpalette.h"
#include "platform/system/globalmem.h"

#include <cstring>

namespace {

DWORD tableEntries(const BITMAPINFOHEADER& header)
{
    if (header.biClrUsed)
        return header.biClrUsed;
    return header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

} // namespace

HGLOBAL MakeDib(LONG nWidth, LONG nHeight, WORD nBitCount, DWORD nCompression,
                const std::vector<RGBQUAD>& table, const DibBytes& pixels, DWORD nColorsUsed)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biPlanes = 1;
    header.biBitCount = nBitCount;
    header.biCompression = nCompression;
    header.biSizeImage = static_cast<DWORD>(pixels.size());
    header.biClrUsed = nColorsUsed;
    const size_t nTable = table.size() * sizeof(RGBQUAD);
    HGLOBAL hDib = GlobalAlloc(GHND, sizeof header + nTable + pixels.size());
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    std::memcpy(p, &header, sizeof header);
    if (nTable)
        std::memcpy(p + sizeof header, table.data(), nTable);
    if (!pixels.empty())
        std::memcpy(p + sizeof header + nTable, pixels.data(), pixels.size());
    GlobalUnlock(hDib);
    return hDib;
}

HGLOBAL MakeRowsDib(LONG nWidth, WORD nBitCount, const std::vector<RGBQUAD>& table,
                    const std::vector<DibBytes>& rows, DWORD nColorsUsed)
{
    const DWORD nRowSize = DibRowSize(nWidth, nBitCount);
    DibBytes pixels;
    for (const DibBytes& row : rows) {
        DibBytes padded(row);
        padded.resize(nRowSize, 0);
        pixels.insert(pixels.end(), padded.begin(), padded.end());
    }
    return MakeDib(nWidth, static_cast<LONG>(rows.size()), nBitCount, BI_RGB, table, pixels, nColorsUsed);
}

std::vector<RGBQUAD> GreyTable(int n)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; i < n; ++i)
        table.push_back(RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
    return table;
}

BITMAPINFOHEADER DibHeader(HGLOBAL hDib)
{
    BITMAPINFOHEADER header{};
    if (void* p = GlobalLock(hDib)) {
        std::memcpy(&header, p, sizeof header);
        GlobalUnlock(hDib);
    }
    return header;
}

std::vector<RGBQUAD> DibTable(HGLOBAL hDib)
{
    BITMAPINFOHEADER header = DibHeader(hDib);
    std::vector<RGBQUAD> table(tableEntries(header));
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    if (!table.empty())
        std::memcpy(table.data(), p + sizeof header, table.size() * sizeof(RGBQUAD));
    GlobalUnlock(hDib);
    return table;
}

DibBytes DibPixels(HGLOBAL hDib)
{
    BITMAPINFOHEADER header = DibHeader(hDib);
    const size_t nOffset = sizeof header + tableEntries(header) * sizeof(RGBQUAD) +
                           (header.biCompression == BI_BITFIELDS ? 12 : 0);
    DibBytes pixels(header.biSizeImage);
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    if (!pixels.empty())
        std::memcpy(pixels.data(), p + nOffset, pixels.size());
    GlobalUnlock(hDib);
    return pixels;
}
