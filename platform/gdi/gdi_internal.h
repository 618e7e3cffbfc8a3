// What only the files of platform/gdi share: the stock objects and small helpers.
#pragma once

#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

// The stock object with a GetStockObject index, as a slot ready to select.
GdiSlot StockSlot(int index);
// The 1x1 monochrome bitmap every new memory DC starts with.
GdiSlot DefaultBitmapSlot();

// Swaps `slot` for the selected object and returns the handle it held.
HGDIOBJ SwapSlot(GdiSlot& slot, HGDIOBJ handle, const std::shared_ptr<GdiObject>& object);

// Copies `size` bytes of a record into a GetObject buffer; returns the bytes written, or the
// size needed when `buffer` is null.
int CopyObjectData(const void* record, int recordSize, int size, void* buffer);

// Sets (or with `offset` moves) a point of the DC state, returning the old one in `old`.
BOOL DcSetPoint(HDC hdc, POINT DcState::*member, int x, int y, LPPOINT old, bool offset);
// Reads a point or size of the DC state into `out`; FALSE for a bad DC or a null `out`.
template <class T>
BOOL DcGetState(HDC hdc, T DcState::*member, T* out)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state().*member;
    return TRUE;
}

// A sum or difference of coordinates taken in 64 bits, held to the 32-bit range: values from
// a caller or a file may lie anywhere in it, and the ends stay ends instead of wrapping round.
inline int ClampToInt(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounds half away from zero, as coordinate conversions do; values beyond LONG saturate and
// NaN is 0.
inline LONG RoundToLong(double value)
{
    constexpr double lowest = std::numeric_limits<LONG>::min();
    constexpr double highest = std::numeric_limits<LONG>::max();
    if (!(value > lowest))
        return value <= lowest ? std::numeric_limits<LONG>::min() : 0;
    if (value >= highest)
        return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(value < 0 ? value - 0.5 : value + 0.5);
}

} // namespace platform
