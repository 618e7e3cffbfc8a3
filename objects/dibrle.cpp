#include "objects/dibrle.h"

#include "objects/dibpalette.h"
#include "platform/system/globalmem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kRleHeaderSize = sizeof(BITMAPINFOHEADER);
// ExpandPackedDibRle8 gives every DIB this many colour entries.
constexpr DWORD kPackedColorCount = 236;

// Appends the codes of one row of w bytes, its end-of-line code included.
void encodeRowRle8(const BYTE* pRow, DWORD w, std::vector<BYTE>& out)
{
    DWORD i = 0;
    while (i < w) {
        if (i + 1 == w) {
            out.insert(out.end(), {1, pRow[i]});
            i += 1;
        } else if (pRow[i + 1] == pRow[i]) {
            DWORD nCount = 2;
            while (i + nCount < w && pRow[i + nCount] == pRow[i] && nCount < 255)
                ++nCount;
            out.insert(out.end(), {static_cast<BYTE>(nCount), pRow[i]});
            i += nCount;
        } else {
            DWORD nLength = 2;
            while (nLength < 255 && i + nLength < w && pRow[i + nLength] != pRow[i + nLength - 1])
                ++nLength;
            // The last byte starts the run that follows.
            if (nLength < 255 && i + nLength < w && pRow[i + nLength] == pRow[i + nLength - 1])
                --nLength;
            if (nLength >= 3) {
                out.insert(out.end(), {0, static_cast<BYTE>(nLength)});
                out.insert(out.end(), pRow + i, pRow + i + nLength);
                if (nLength & 1)
                    out.push_back(0);
            } else {
                for (DWORD k = 0; k < nLength; ++k)
                    out.insert(out.end(), {1, pRow[i + k]});
            }
            i += nLength;
        }
    }
    out.insert(out.end(), {0, 0});
}

// The rows an expander writes into: rowSize x height bytes, cleared beforehand.
struct RleTarget {
    BYTE* pBits;
    DWORD nRowSize;
    LONG nHeight;
    // Whether an end-of-line code clears the rest of its row (already clear here; counted as
    // written).
    bool bClearRowEnd;
    size_t nWritten = 0;
};

// Position and pending half byte of a decoder; units are pixels (bytes for RLE8, nibbles for
// RLE4).
class RleDecoder {
public:
    RleDecoder(RleTarget& target, bool bFourBit)
        : m_t(target), m_bFour(bFourBit), m_nRowUnits(bFourBit ? target.nRowSize * 2 : target.nRowSize)
    {
    }

    // Decodes nIn bytes of codes. False for a code that leaves the rows or is cut off.
    bool Run(const BYTE* pIn, size_t nIn)
    {
        size_t i = 0;
        while (i + 2 <= nIn) {
            const BYTE a = pIn[i], b = pIn[i + 1];
            i += 2;
            if (a != 0) {
                if (!hasRoom(a))
                    return false;
                for (DWORD k = 0; k < a; ++k)
                    put(m_bFour ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
                continue;
            }
            if (b == 1)
                return true;
            if (b == 0) {
                if (m_nRow >= m_t.nHeight)
                    return false;
                endRow();
            } else if (b == 2) {
                if (i + 2 > nIn)
                    return false;
                flushPending();
                m_nCol += pIn[i];
                m_nRow += pIn[i + 1];
                i += 2;
                if (m_nCol > m_nRowUnits || m_nRow > m_t.nHeight)
                    return false;
            } else {
                const size_t nBytes = m_bFour ? (b + 1u) / 2 : b;
                if (i + nBytes > nIn || !hasRoom(b))
                    return false;
                for (DWORD k = 0; k < b; ++k)
                    put(m_bFour ? ((k & 1) ? (pIn[i + k / 2] & 0x0F) : (pIn[i + k / 2] >> 4)) : pIn[i + k]);
                // Absolute runs fill whole 16-bit words.
                i += (nBytes + 1) / 2 * 2;
            }
        }
        // The end of the data ends the bitmap, unless it cuts a code in two.
        return i >= nIn;
    }

private:
    bool hasRoom(DWORD nUnits) const
    {
        return m_nRow >= 0 && m_nRow < m_t.nHeight && m_nCol + nUnits <= m_nRowUnits;
    }
    BYTE* at(DWORD nByte) const
    {
        return m_t.pBits + static_cast<size_t>(m_nRow) * m_t.nRowSize + nByte;
    }
    void put(BYTE nValue)
    {
        if (!m_bFour) {
            *at(m_nCol++) = nValue;
            ++m_t.nWritten;
            return;
        }
        if ((m_nCol & 1) == 0) {
            m_nPending = nValue;
            m_bPending = true;
        } else {
            BYTE* p = at(m_nCol / 2);
            *p = static_cast<BYTE>(((m_bPending ? m_nPending : *p >> 4) << 4) | nValue);
            m_bPending = false;
            ++m_t.nWritten;
        }
        ++m_nCol;
    }
    // A half byte waiting for its low nibble is written with a zero low nibble.
    void flushPending()
    {
        if (!m_bPending)
            return;
        *at((m_nCol - 1) / 2) = static_cast<BYTE>(m_nPending << 4);
        m_bPending = false;
        ++m_t.nWritten;
    }
    void endRow()
    {
        flushPending();
        const DWORD nFrom = m_bFour ? (m_nCol + 1) / 2 : m_nCol;
        if (m_t.bClearRowEnd && nFrom < m_t.nRowSize) {
            std::memset(at(nFrom), 0, m_t.nRowSize - nFrom);
            m_t.nWritten += m_t.nRowSize - nFrom;
        }
        ++m_nRow;
        m_nCol = 0;
    }

    RleTarget& m_t;
    const bool m_bFour;
    const DWORD m_nRowUnits;
    LONG m_nRow = 0;
    DWORD m_nCol = 0;
    bool m_bPending = false;
    BYTE m_nPending = 0;
};

// The codes of a compressed DIB: its image size, but no more than the block holds.
size_t codeBytes(const DibParts& parts)
{
    return std::min<size_t>(parts.pHeader->biSizeImage, parts.nBitsAvailable);
}

// Whether the codes can describe the declared image: every two code bytes fill at most a row
// (an end-of-line code) or 255 pixels (a run). Skips by delta or an early end of the bitmap
// cannot make a few bytes stand for a huge image whose expansion and every later conversion
// would cost time in proportion to its declared size.
bool codesCanHoldImage(const DibParts& parts)
{
    const unsigned long long nPerPair = std::max<unsigned long long>(parts.pHeader->biWidth, 255);
    const unsigned long long nPixels =
        static_cast<unsigned long long>(parts.pHeader->biWidth) * parts.pHeader->biHeight;
    return nPixels <= (codeBytes(parts) / 2 + 1) * nPerPair;
}

} // namespace

DWORD CompressDibRle8(HGLOBAL hDib, HGLOBAL* phOut)
{
    DibLockScope source(hDib);
    if (source.IsValid() && source.Header()->biCompression != BI_RGB)
        return 0;
    *phOut = nullptr;
    if (!source.IsValid() || source.Header()->biBitCount != 8)
        return 0;
    const DibParts& parts = source.Parts();
    BITMAPINFOHEADER* pHeader = parts.pHeader;
    const DWORD nCapacity = parts.nRowSize * static_cast<DWORD>(pHeader->biHeight);
    if (pHeader->biSizeImage == 0)
        pHeader->biSizeImage = nCapacity;

    std::vector<BYTE> codes;
    codes.reserve(2 * parts.nRowSize + 4);
    std::vector<BYTE> row;
    row.reserve(2 * parts.nRowSize + 4);
    for (LONG y = 0; y < pHeader->biHeight; ++y) {
        row.clear();
        encodeRowRle8(parts.pBits + static_cast<size_t>(y) * parts.nRowSize,
                      static_cast<DWORD>(pHeader->biWidth), row);
        if (codes.size() + row.size() + 2 > nCapacity)
            return 0;
        codes.insert(codes.end(), row.begin(), row.end());
    }
    codes.insert(codes.end(), {0, 1});

    const DWORD nPrefix = kRleHeaderSize + parts.nTableBytes;
    HGLOBAL hOut = GlobalAlloc(GMEM_MOVEABLE, nPrefix + codes.size());
    if (!hOut)
        return 0;
    BYTE* pOut = static_cast<BYTE*>(GlobalLock(hOut));
    std::memcpy(pOut, pHeader, nPrefix);
    std::memcpy(pOut + nPrefix, codes.data(), codes.size());
    BITMAPINFOHEADER* pOutHeader = reinterpret_cast<BITMAPINFOHEADER*>(pOut);
    pOutHeader->biCompression = BI_RLE8;
    pOutHeader->biSizeImage = static_cast<DWORD>(codes.size());
    GlobalUnlock(hOut);
    *phOut = hOut;
    return static_cast<DWORD>(codes.size());
}

DWORD ExpandDib(HGLOBAL hDib, HGLOBAL* phOut)
{
    *phOut = nullptr;
    DibLockScope source(hDib);
    if (!source.IsValid())
        return 0;
    const DibParts& parts = source.Parts();
    const DWORD nCompression = parts.pHeader->biCompression;
    if ((nCompression != BI_RLE8 && nCompression != BI_RLE4) || !codesCanHoldImage(parts))
        return 0;
    const DWORD nPrefix = kRleHeaderSize + parts.nTableBytes;
    const DWORD nImage = parts.nRowSize * static_cast<DWORD>(parts.pHeader->biHeight);
    HGLOBAL hOut = GlobalAlloc(GHND, static_cast<size_t>(nPrefix) + nImage);
    if (!hOut)
        return 0;
    BYTE* pOut = static_cast<BYTE*>(GlobalLock(hOut));
    std::memcpy(pOut, parts.pHeader, nPrefix);
    RleTarget target{pOut + nPrefix, parts.nRowSize, parts.pHeader->biHeight, true};
    RleDecoder decoder(target, nCompression == BI_RLE4);
    const bool bDecoded = decoder.Run(parts.pBits, codeBytes(parts)) && target.nWritten > 0;
    BITMAPINFOHEADER* pOutHeader = reinterpret_cast<BITMAPINFOHEADER*>(pOut);
    pOutHeader->biCompression = BI_RGB;
    pOutHeader->biSizeImage = nImage;
    GlobalUnlock(hOut);
    if (!bDecoded) {
        GlobalFree(hOut);
        return 0;
    }
    *phOut = hOut;
    return static_cast<DWORD>(target.nWritten);
}

HGLOBAL ExpandPackedDibRle8(HGLOBAL hDib, DWORD nTargetCompression)
{
    const DWORD nCompression = DibGetCompression(hDib);
    if (nCompression == static_cast<DWORD>(-1))
        return nullptr;
    if (nCompression == nTargetCompression)
        return hDib;
    if (nCompression != BI_RLE8 || nTargetCompression != BI_RGB)
        return nullptr;
    DibLockScope source(hDib);
    if (!source.IsValid() || !codesCanHoldImage(source.Parts()))
        return nullptr;
    const DibParts& parts = source.Parts();
    const DWORD nPrefix = kRleHeaderSize + kPackedColorCount * sizeof(RGBQUAD);
    const DWORD nImage = parts.nRowSize * static_cast<DWORD>(parts.pHeader->biHeight);
    HGLOBAL hOut = GlobalAlloc(GHND, static_cast<size_t>(nPrefix) + nImage);
    if (!hOut)
        return nullptr;
    BYTE* pOut = static_cast<BYTE*>(GlobalLock(hOut));
    BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pOut);
    pHeader->biSize = kRleHeaderSize;
    pHeader->biWidth = parts.pHeader->biWidth;
    pHeader->biHeight = parts.pHeader->biHeight;
    pHeader->biPlanes = 1;
    pHeader->biBitCount = 8;
    pHeader->biCompression = BI_RGB;
    pHeader->biSizeImage = nImage;
    pHeader->biClrUsed = kPackedColorCount;
    // Only the input's own entries are copied; the rest stay black.
    std::memcpy(pOut + kRleHeaderSize, parts.pColorTable,
                std::min(parts.nColors, kPackedColorCount) * sizeof(RGBQUAD));
    RleTarget target{pOut + nPrefix, parts.nRowSize, parts.pHeader->biHeight, false};
    RleDecoder decoder(target, false);
    const bool bDecoded = decoder.Run(parts.pBits, codeBytes(parts));
    GlobalUnlock(hOut);
    if (!bDecoded) {
        GlobalFree(hOut);
        return nullptr;
    }
    return hOut;
}
