#include "objects/dibpalette.h"

#include "foundation/uiutil.h"
#include "objects/dibrle.h"
#include "platform/system/globalmem.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr DWORD kHeaderSize = sizeof(BITMAPINFOHEADER);
// Limits that no real picture reaches; a header beyond them comes from damaged data.
constexpr LONG kMaxSide = 0xFFFF;
constexpr unsigned long long kMaxImageBytes = 256ull << 20;
constexpr DWORD kDefaultMasks16[3] = {0x7C00, 0x3E0, 0x1F};
constexpr DWORD kDefaultMasks32[3] = {0xFF0000, 0xFF00, 0xFF};

bool isDibBitCount(WORD nBitCount)
{
    return nBitCount == 1 || nBitCount == 4 || nBitCount == 8 || nBitCount == 16 ||
           nBitCount == 24 || nBitCount == 32;
}

bool compressionFits(DWORD nCompression, WORD nBitCount)
{
    switch (nCompression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return nBitCount == 8;
    case BI_RLE4:
        return nBitCount == 4;
    case BI_BITFIELDS:
        return nBitCount == 16 || nBitCount == 32;
    default:
        return false;
    }
}

// One histogram cell: how often a 5-6-5 colour key occurs (stopping at 65535).
struct HistogramCell {
    WORD nCount;
    WORD nKey;
};

WORD colourKey(unsigned r, unsigned g, unsigned b)
{
    return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void countColour(std::vector<HistogramCell>& cells, WORD nKey)
{
    if (cells[nKey].nCount != 0xFFFF)
        ++cells[nKey].nCount;
}

// One cell for every key, each counted 0; false when memory runs out.
bool makeHistogram(std::vector<HistogramCell>& cells)
{
    try {
        cells.resize(0x10000);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (DWORD i = 0; i < 0x10000; ++i)
        cells[i] = HistogramCell{0, static_cast<WORD>(i)};
    return true;
}

// The 256 most frequent keys as a palette; keys of equal count keep their key order.
HPALETTE paletteFromHistogram(std::vector<HistogramCell>& cells)
{
    std::stable_sort(cells.begin(), cells.end(),
                     [](const HistogramCell& a, const HistogramCell& b) { return a.nCount > b.nCount; });
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) {
        WORD nKey = cells[i].nKey;
        table[i].rgbRed = static_cast<BYTE>((nKey >> 11) << 3);
        table[i].rgbGreen = static_cast<BYTE>(((nKey >> 5) & 0x3F) << 2);
        table[i].rgbBlue = static_cast<BYTE>((nKey & 0x1F) << 3);
        table[i].rgbReserved = 0;
    }
    return PaletteFromColorTable(table, 256);
}

// A channel mask's shifts: right by its lowest set bit, left by 8 minus its width, after a mask
// wider than 8 bits has been narrowed to its top 8. False when the set bits are not one run.
bool channelShifts(DWORD nMask, int* pRight, int* pLeft, DWORD* pNarrowed)
{
    if (nMask == 0)
        return false;
    int nLow = 0;
    while (!(nMask & (1u << nLow)))
        ++nLow;
    DWORD nRun = nMask >> nLow;
    if ((nRun & (nRun + 1)) != 0)
        return false;
    int nWidth = 0;
    while (nRun & (1u << nWidth))
        ++nWidth;
    while (nWidth > 8) {
        nMask &= ~(1u << nLow);
        ++nLow;
        --nWidth;
    }
    *pRight = nLow;
    *pLeft = 8 - nWidth;
    *pNarrowed = nMask;
    return true;
}

HPALETTE paletteFromMaskedPixels(const DibParts& parts)
{
    const BITMAPINFOHEADER* pHeader = parts.pHeader;
    const bool b16 = pHeader->biBitCount == 16;
    DWORD masks[3];
    if (pHeader->biCompression != BI_RGB)
        std::memcpy(masks, parts.pColorTable, sizeof masks);
    else
        std::memcpy(masks, b16 ? kDefaultMasks16 : kDefaultMasks32, sizeof masks);
    int right[3], left[3];
    for (int c = 0; c < 3; ++c) {
        if (!channelShifts(masks[c], &right[c], &left[c], &masks[c]))
            return DefaultPalette332();
    }
    std::vector<HistogramCell> cells;
    if (!makeHistogram(cells))
        return DefaultPalette332();
    const size_t nPerRow = b16 ? (static_cast<size_t>(pHeader->biWidth) + 1) / 2 * 2 : pHeader->biWidth;
    const size_t nValues = nPerRow * static_cast<size_t>(pHeader->biHeight);
    const BYTE* p = parts.pBits;
    for (size_t i = 0; i < nValues; ++i) {
        DWORD nValue = 0;
        if (b16) {
            nValue = static_cast<DWORD>(p[0] | (p[1] << 8));
            p += 2;
        } else {
            std::memcpy(&nValue, p, 4);
            p += 4;
        }
        unsigned rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = (((nValue & masks[c]) >> right[c]) << left[c]) & 0xFF;
        countColour(cells, colourKey(rgb[0], rgb[1], rgb[2]));
    }
    return paletteFromHistogram(cells);
}

HPALETTE paletteFrom24BitPixels(const DibParts& parts)
{
    std::vector<HistogramCell> cells;
    if (!makeHistogram(cells))
        return DefaultPalette332();
    for (LONG y = 0; y < parts.pHeader->biHeight; ++y) {
        const BYTE* p = parts.pBits + static_cast<size_t>(y) * parts.nRowSize;
        for (LONG x = 0; x < parts.pHeader->biWidth; ++x, p += 3)
            countColour(cells, colourKey(p[2], p[1], p[0]));
    }
    return paletteFromHistogram(cells);
}

// The screen with a palette selected as a foreground palette and realised; undone on scope
// exit.
class ScreenWithPalette {
public:
    explicit ScreenWithPalette(HPALETTE hPalette) : m_hdc(CreateDC("DISPLAY", nullptr, nullptr, nullptr))
    {
        if (m_hdc && hPalette) {
            m_hPrevious = SelectPalette(m_hdc, hPalette, FALSE);
            RealizePalette(m_hdc);
        }
    }
    ~ScreenWithPalette()
    {
        if (!m_hdc)
            return;
        if (m_hPrevious)
            SelectPalette(m_hdc, m_hPrevious, FALSE);
        DeleteDC(m_hdc);
    }
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc;
    HPALETTE m_hPrevious = nullptr;
};

// Size of the colour table (and masks) GetDIBits wrote after a completed header.
DWORD completedTableBytes(const BITMAPINFOHEADER& header)
{
    DWORD nColors = header.biClrUsed ? header.biClrUsed
                                     : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
    return nColors * 4 + (header.biCompression == BI_BITFIELDS ? 12 : 0);
}

// A DIB section of a header with its bits, selected into a memory context of the screen.
struct SectionInContext {
    HBITMAP hSection = nullptr;
    void* pBits = nullptr;
    HDC hdc = nullptr;
    HGDIOBJ hOld = nullptr;

    bool Make(HDC hScreen, const BITMAPINFOHEADER* pHeader)
    {
        hSection = CreateDIBSection(hScreen, reinterpret_cast<const BITMAPINFO*>(pHeader),
                                    DIB_RGB_COLORS, &pBits, nullptr, 0);
        hdc = CreateCompatibleDC(hScreen);
        if (!hSection || !pBits || !hdc)
            return false;
        hOld = SelectObject(hdc, hSection);
        return true;
    }
    ~SectionInContext()
    {
        if (hdc) {
            if (hOld)
                SelectObject(hdc, hOld);
            DeleteDC(hdc);
        }
        if (hSection)
            DeleteObject(hSection);
    }
};

} // namespace

DWORD DibRowSize(LONG nWidth, WORD nBitCount)
{
    return static_cast<DWORD>((static_cast<unsigned long long>(nWidth) * nBitCount + 31) / 32 * 4);
}

bool DibGetParts(BITMAPINFOHEADER* pHeader, size_t nBytes, DibParts* pParts)
{
    *pParts = DibParts{};
    if (!pHeader || nBytes < kHeaderSize || pHeader->biSize != kHeaderSize)
        return false;
    const WORD nBitCount = pHeader->biBitCount;
    if (pHeader->biWidth <= 0 || pHeader->biHeight <= 0 || pHeader->biWidth > kMaxSide ||
        pHeader->biHeight > kMaxSide || pHeader->biPlanes != 1 || !isDibBitCount(nBitCount) ||
        !compressionFits(pHeader->biCompression, nBitCount))
        return false;
    const DWORD nMaxColors = nBitCount <= 8 ? 1u << nBitCount : 256;
    if (pHeader->biClrUsed > nMaxColors)
        return false;
    const DWORD nColors = pHeader->biClrUsed ? pHeader->biClrUsed : (nBitCount <= 8 ? nMaxColors : 0);
    const DWORD nTableBytes = nColors * 4 + (pHeader->biCompression == BI_BITFIELDS ? 12 : 0);
    const DWORD nRowSize = DibRowSize(pHeader->biWidth, nBitCount);
    const unsigned long long nImage = static_cast<unsigned long long>(nRowSize) * pHeader->biHeight;
    if (nImage > kMaxImageBytes || nBytes < kHeaderSize + nTableBytes)
        return false;
    const size_t nAvailable = nBytes - kHeaderSize - nTableBytes;
    const bool bCompressed = pHeader->biCompression == BI_RLE8 || pHeader->biCompression == BI_RLE4;
    if (!bCompressed && nAvailable < nImage)
        return false;
    BYTE* pBytes = reinterpret_cast<BYTE*>(pHeader);
    pParts->pHeader = pHeader;
    pParts->pColorTable = pBytes + kHeaderSize;
    pParts->nColors = nColors;
    pParts->nTableBytes = nTableBytes;
    pParts->pBits = pBytes + kHeaderSize + nTableBytes;
    pParts->nBitsAvailable = nAvailable;
    pParts->nRowSize = nRowSize;
    return true;
}

DibLockScope::DibLockScope(HGLOBAL hDib) : m_hDib(hDib)
{
    void* p = hDib ? GlobalLock(hDib) : nullptr;
    if (!p) {
        m_hDib = nullptr;
        return;
    }
    m_bValid = DibGetParts(static_cast<BITMAPINFOHEADER*>(p), GlobalSize(hDib), &m_parts);
}

DibLockScope::~DibLockScope()
{
    if (m_hDib)
        GlobalUnlock(m_hDib);
}

DWORD DibGetCompression(HGLOBAL hDib)
{
    DibLockScope lock(hDib);
    return lock.IsValid() ? lock.Header()->biCompression : static_cast<DWORD>(-1);
}

WORD DibGetBitCount(HGLOBAL hDib)
{
    DibLockScope lock(hDib);
    return lock.IsValid() ? lock.Header()->biBitCount : 0;
}

HPALETTE PaletteFromColorTable(const RGBQUAD* pTable, DWORD nCount)
{
    if (!pTable || nCount == 0 || nCount > 0xFFFF)
        return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + nCount * sizeof(PALETTEENTRY));
    LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(block.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = static_cast<WORD>(nCount);
    for (DWORD i = 0; i < nCount; ++i)
        pLog->palPalEntry[i] = PALETTEENTRY{pTable[i].rgbRed, pTable[i].rgbGreen, pTable[i].rgbBlue, 0};
    return CreatePalette(pLog);
}

HPALETTE DefaultPalette332()
{
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) {
        table[i].rgbRed = static_cast<BYTE>(32 * (i % 8));
        table[i].rgbGreen = static_cast<BYTE>(32 * ((i / 8) % 8));
        table[i].rgbBlue = static_cast<BYTE>(64 * (i / 64));
        table[i].rgbReserved = 0;
    }
    return PaletteFromColorTable(table, 256);
}

HPALETTE PaletteFromDib(BITMAPINFOHEADER* pHeader, size_t nBytes)
{
    DibParts parts;
    if (!DibGetParts(pHeader, nBytes, &parts))
        return nullptr;
    pHeader->biClrUsed = parts.nColors;
    if (parts.nColors > 0) {
        const BYTE* pEntries = parts.pColorTable + (pHeader->biCompression == BI_BITFIELDS ? 12 : 0);
        return PaletteFromColorTable(reinterpret_cast<const RGBQUAD*>(pEntries), parts.nColors);
    }
    switch (pHeader->biBitCount) {
    case 16:
    case 32:
        return paletteFromMaskedPixels(parts);
    case 24:
        return paletteFrom24BitPixels(parts);
    default:
        return nullptr;
    }
}

HPALETTE PaletteFromDibHandle(HGLOBAL hDib)
{
    void* p = hDib ? GlobalLock(hDib) : nullptr;
    if (!p)
        return nullptr;
    HPALETTE hPalette = PaletteFromDib(static_cast<BITMAPINFOHEADER*>(p), GlobalSize(hDib));
    GlobalUnlock(hDib);
    return hPalette;
}

HGLOBAL DibFromBitmap(HBITMAP hBitmap, DWORD nCompression, WORD nBitCount, HPALETTE hPalette)
{
    BITMAP facts;
    if (!hBitmap || !GetObject(hBitmap, sizeof facts, &facts))
        return nullptr;
    if (nBitCount == 0)
        nBitCount = static_cast<WORD>(facts.bmPlanes * facts.bmBitsPixel);
    if (nCompression == BI_RLE8) {
        // The device gives uncompressed rows; they are compressed here.
        if (nBitCount != 8)
            return nullptr;
        HGLOBAL hRows = DibFromBitmap(hBitmap, BI_RGB, 8, hPalette);
        HGLOBAL hCompressed = nullptr;
        if (hRows && !CompressDibRle8(hRows, &hCompressed))
            hCompressed = nullptr;
        GlobalFree(hRows);
        return hCompressed;
    }
    if (!isDibBitCount(nBitCount) || (nCompression != BI_RGB && nCompression != BI_BITFIELDS) ||
        !compressionFits(nCompression, nBitCount))
        return nullptr;

    ScreenWithPalette screen(hPalette ? hPalette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    if (!screen.Get())
        return nullptr;
    // Header and the largest table GetDIBits can complete: masks and 256 entries.
    BYTE info[kHeaderSize + 12 + 256 * sizeof(RGBQUAD)] = {};
    BITMAPINFOHEADER* pInfo = reinterpret_cast<BITMAPINFOHEADER*>(info);
    pInfo->biSize = kHeaderSize;
    pInfo->biWidth = facts.bmWidth;
    pInfo->biHeight = facts.bmHeight;
    pInfo->biPlanes = 1;
    pInfo->biBitCount = nBitCount;
    pInfo->biCompression = nCompression;
    const UINT nLines = static_cast<UINT>(facts.bmHeight);
    if (!GetDIBits(screen.Get(), hBitmap, 0, nLines, nullptr, reinterpret_cast<LPBITMAPINFO>(info), DIB_RGB_COLORS))
        return nullptr;
    if (pInfo->biSizeImage == 0) {
        pInfo->biSizeImage = DibRowSize(pInfo->biWidth, pInfo->biBitCount) * static_cast<DWORD>(pInfo->biHeight);
        if (pInfo->biCompression != BI_RGB)
            pInfo->biSizeImage = pInfo->biSizeImage * 3 / 2;
    }
    const DWORD nTableBytes = completedTableBytes(*pInfo);
    HGLOBAL hDib = GlobalAlloc(GHND, kHeaderSize + nTableBytes + pInfo->biSizeImage);
    if (!hDib)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    std::memcpy(p, info, kHeaderSize + nTableBytes);
    int nRows = GetDIBits(screen.Get(), hBitmap, 0, nLines, p + kHeaderSize + nTableBytes,
                          reinterpret_cast<LPBITMAPINFO>(p), DIB_RGB_COLORS);
    GlobalUnlock(hDib);
    if (nRows <= 0) {
        GlobalFree(hDib);
        return nullptr;
    }
    return hDib;
}

HBITMAP BitmapFromDibWithPalette(HGLOBAL hDib, HPALETTE hPalette)
{
    // The device takes rows only as they are; run-length data are expanded first.
    HGLOBAL hExpanded = nullptr;
    const DWORD nCompression = DibGetCompression(hDib);
    if (nCompression == BI_RLE8 || nCompression == BI_RLE4) {
        if (!ExpandDib(hDib, &hExpanded))
            return nullptr;
        hDib = hExpanded;
    }
    HBITMAP hBitmap = nullptr;
    {
        DibLockScope lock(hDib);
        if (lock.IsValid()) {
            UiBeginBusyCursor();
            ScreenWithPalette screen(hPalette);
            if (screen.Get())
                hBitmap = CreateDIBitmap(screen.Get(), lock.Header(), CBM_INIT, lock.Parts().pBits,
                                         reinterpret_cast<const BITMAPINFO*>(lock.Header()), DIB_RGB_COLORS);
            UiEndBusyCursor();
        }
    }
    if (hExpanded)
        GlobalFree(hExpanded);
    return hBitmap;
}

HGLOBAL ConvertDibDepth(HGLOBAL hDib, WORD nBitCount, DWORD nCompression)
{
    WORD nSourceBits;
    DWORD nSourceCompression;
    {
        DibLockScope lock(hDib);
        if (!lock.IsValid())
            return nullptr;
        nSourceBits = lock.Header()->biBitCount;
        nSourceCompression = lock.Header()->biCompression;
    }
    bool bAccepted;
    switch (nBitCount) {
    case 0:
        bAccepted = nCompression == BI_RGB || (nCompression == BI_RLE4 && nSourceBits == 4) ||
                    (nCompression == BI_RLE8 && nSourceBits == 8);
        break;
    case 1:
    case 24:
        bAccepted = nCompression == BI_RGB;
        break;
    case 4:
        bAccepted = nCompression == BI_RGB || nCompression == BI_RLE4;
        break;
    case 8:
        bAccepted = nCompression == BI_RGB || nCompression == BI_RLE8;
        break;
    case 16:
    case 32:
        bAccepted = nCompression == BI_RGB || nCompression == BI_BITFIELDS;
        break;
    default:
        bAccepted = false;
    }
    if (!bAccepted)
        return nullptr;
    const WORD nTarget = nBitCount ? nBitCount : nSourceBits;
    HGLOBAL hResult = nullptr;
    if (nSourceBits > 8 && nTarget > 8 && nSourceCompression == BI_RGB && nCompression == BI_RGB) {
        hResult = ConvertDibViaSections(hDib, nCompression, nTarget);
    } else {
        HPALETTE hPalette = PaletteFromDibHandle(hDib);
        if (!hPalette)
            return nullptr;
        HBITMAP hBitmap = BitmapFromDibWithPalette(hDib, hPalette);
        if (hBitmap) {
            hResult = DibFromBitmap(hBitmap, nCompression, nTarget, hPalette);
            DeleteObject(hBitmap);
        }
        DeleteObject(hPalette);
    }
    if (hResult)
        GlobalFree(hDib);
    return hResult;
}

HGLOBAL ConvertDibViaSections(HGLOBAL hDib, DWORD nCompression, WORD nBitCount)
{
    if (nCompression != BI_RGB || (nBitCount != 16 && nBitCount != 24 && nBitCount != 32))
        return nullptr;
    DibLockScope source(hDib);
    if (!source.IsValid() || source.Header()->biCompression != BI_RGB || source.Header()->biBitCount < 16)
        return nullptr;
    const LONG nWidth = source.Header()->biWidth;
    const LONG nHeight = source.Header()->biHeight;
    DWORD nImage;
    if (nBitCount == 16)
        nImage = static_cast<DWORD>(nHeight) * static_cast<DWORD>((nWidth + 1) / 2 * 2) * 2;
    else if (nBitCount == 24)
        nImage = static_cast<DWORD>(nHeight) * DibRowSize(nWidth, 24);
    else
        nImage = static_cast<DWORD>(nHeight) * static_cast<DWORD>(nWidth) * 4;
    HGLOBAL hTarget = GlobalAlloc(GHND, kHeaderSize + nImage);
    if (!hTarget)
        return nullptr;
    BYTE* pTarget = static_cast<BYTE*>(GlobalLock(hTarget));
    BITMAPINFOHEADER* pTargetHeader = reinterpret_cast<BITMAPINFOHEADER*>(pTarget);
    pTargetHeader->biSize = kHeaderSize;
    pTargetHeader->biWidth = nWidth;
    pTargetHeader->biHeight = nHeight;
    pTargetHeader->biPlanes = 1;
    pTargetHeader->biBitCount = nBitCount;
    pTargetHeader->biCompression = BI_RGB;
    pTargetHeader->biSizeImage = nImage;

    bool bDone = false;
    if (HDC hScreen = CreateDC("DISPLAY", nullptr, nullptr, nullptr)) {
        {
            SectionInContext from, to;
            if (from.Make(hScreen, source.Header()) && to.Make(hScreen, pTargetHeader)) {
                const size_t nSourceImage = static_cast<size_t>(source.Parts().nRowSize) * nHeight;
                std::memcpy(from.pBits, source.Parts().pBits, nSourceImage);
                if (BitBlt(to.hdc, 0, 0, nWidth, nHeight, from.hdc, 0, 0, SRCCOPY)) {
                    GdiFlush();
                    std::memcpy(pTarget + kHeaderSize, to.pBits, nImage);
                    bDone = true;
                }
            }
        }
        DeleteDC(hScreen);
    }
    GlobalUnlock(hTarget);
    if (!bDone) {
        GlobalFree(hTarget);
        return nullptr;
    }
    return hTarget;
}
