#include "filters/fltcolor.h"

#include <cstring>
#include <vector>

// The engine of this program leaves pixels as they are; the services therefore validate and
// copy. A real engine would receive the calls in the order the services make them.

LONG FltColorApplyToArea(const void*, LONG, LONG, LONG, LONG, LONG, LONG, const RECT* sourceRect, const RECT*,
                         const POINT*, LONG, void* target)
{
    if (!target || !sourceRect) return FLT_COLOR_BAD_INPUT;
    if (sourceRect->right - sourceRect->left <= 0 || sourceRect->bottom - sourceRect->top <= 0)
        return FLT_COLOR_BAD_INPUT;
    return 0;
}

LONG FltColorSetValue(LONG) { return 0; }

LONG FltColorReset() { return 0; }

LONG FltColorTransformRows(BYTE* target, const BYTE* source, LONG pixelsPerRow, LONG rowCount, LONG rowBytes)
{
    if (pixelsPerRow < 0 || rowCount < 0 || rowBytes < 0) return FLT_COLOR_BAD_INPUT;
    size_t bytes = rowBytes != 0 ? static_cast<size_t>(rowBytes) : (3 * static_cast<size_t>(pixelsPerRow) + 3) / 4 * 4;
    if (rowCount > 0 && (!target || !source)) return FLT_COLOR_BAD_INPUT;
    std::vector<BYTE> row;
    try {
        row.resize(bytes);
    } catch (const std::bad_alloc&) {
        return FLT_COLOR_NO_MEMORY;
    }
    for (LONG r = 0; r < rowCount; ++r) {
        memcpy(row.data(), source + r * bytes, bytes);
        memcpy(target + r * bytes, row.data(), bytes);
    }
    return 0;
}

LONG FltColorMapError(LONG result)
{
    switch (result) {
    case 0:
        return 0;
    case -3:
        return 1;
    case -10:
        return 2;
    case -8:
        return 3;
    default:
        return 4;
    }
}
