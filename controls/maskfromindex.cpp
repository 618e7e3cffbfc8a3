#include "controls/maskfromindex.h"

#include "imaging/imgprogress.h"
#include "imaging/imgtypes.h"

#include <algorithm>
#include <cstring>

namespace {

void setMaskBit(BYTE* maskRow, LONG x, BOOL flag)
{
    const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
    if (flag)
        maskRow[x >> 3] |= bit;
    else
        maskRow[x >> 3] &= static_cast<BYTE>(~bit);
}

// The row loop both builders share: `indexAt` gives a source row's palette index of pixel x.
template <typename IndexAt>
int maskFromRows(ImgPaintContext* context, LONG width, LONG rows, BYTE* maskRow, LONG maskStep,
                 const BYTE* sourceRow, LONG sourceStep, const BYTE* selection, BOOL flag, IndexAt indexAt)
{
    if (!maskRow || !sourceRow || !selection)
        return 0;
    ImgProgress progress;
    ImgProgressInit(&progress, context, rows);
    for (LONG y = 0; y < rows; ++y) {
        if (!ImgProgressStep(&progress))
            return 0;
        for (LONG x = 0; x < width; ++x)
            if (selection[indexAt(sourceRow, x)])
                setMaskBit(maskRow, x, flag);
        maskRow += maskStep;
        sourceRow += sourceStep;
    }
    return 1;
}

} // namespace

int MaskFromIndex1(ImgPaintContext*, ImgImage* mask, const ImgImage* source, const BYTE* selection, BOOL flag,
                   int entries)
{
    if (!mask || !mask->pixels || !source || !source->pixels || !selection)
        return 0;
    const size_t maskBytes = static_cast<size_t>(std::max<LONG>(mask->rowBytes, 0)) * static_cast<size_t>(std::max<LONG>(mask->height, 0));
    const bool bSetValue = flag != FALSE;
    if (entries == 1) {
        std::memset(mask->pixels, (selection[0] != 0) == bSetValue ? 0xFF : 0x00, maskBytes);
        return 1;
    }
    if (entries != 2)
        return 1;
    const bool b0 = selection[0] != 0;
    const bool b1 = selection[1] != 0;
    if (b0 == b1) {
        std::memset(mask->pixels, b0 == bSetValue ? 0xFF : 0x00, maskBytes);
        return 1;
    }
    // A set source bit is index 1: the mask follows the source when index 1 gets the set bit.
    const bool bInvert = b1 != bSetValue;
    const LONG rows = std::min(mask->height, source->height);
    const LONG bytes = std::min(mask->rowBytes, source->rowBytes);
    for (LONG y = 0; y < rows; ++y) {
        BYTE* to = mask->pixels + static_cast<size_t>(y) * static_cast<size_t>(mask->rowBytes);
        const BYTE* from = source->pixels + static_cast<size_t>(y) * static_cast<size_t>(source->rowBytes);
        for (LONG i = 0; i < bytes; ++i)
            to[i] = bInvert ? static_cast<BYTE>(~from[i]) : from[i];
    }
    return 1;
}

int MaskFromIndex4(ImgPaintContext* context, LONG width, LONG rows, BYTE* maskRow, LONG maskStep,
                   const BYTE* sourceRow, LONG sourceStep, const BYTE* selection, BOOL flag)
{
    // Pixel 2k is the high half of byte k and pixel 2k + 1 its low half, as the engine stores
    // four-bit rows; a row of an odd width is read to its last byte and no further.
    return maskFromRows(context, width, rows, maskRow, maskStep, sourceRow, sourceStep, selection, flag,
                        [](const BYTE* row, LONG x) { return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); });
}

int MaskFromIndex8(ImgPaintContext* context, LONG width, LONG rows, BYTE* maskRow, LONG maskStep,
                   const BYTE* sourceRow, LONG sourceStep, const BYTE* selection, BOOL flag)
{
    return maskFromRows(context, width, rows, maskRow, maskStep, sourceRow, sourceStep, selection, flag,
                        [](const BYTE* row, LONG x) { return row[x]; });
}
