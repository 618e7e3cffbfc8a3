#include "imaging/imgstencil.h"

#include "imaging/imgimage.h"
#include "imaging/imgpixelpaint.h"

#include <algorithm>
#include <cstdint>

LONG ImgNextBitChange(const BYTE** cursor, LONG position, LONG end, int value)
{
    if (cursor == nullptr || *cursor == nullptr || position < 0 || position >= end)
        return position;
    const BYTE* byte = *cursor;
    int64_t p = position;
    while (p < end) {
        BYTE bits = static_cast<BYTE>((value != 0 ? *byte : ~*byte) & (0xFF >> (p & 7)));
        if (bits != 0) {
            int first = 0;
            while ((bits & (0x80 >> first)) == 0)
                ++first;
            int64_t found = (p & ~int64_t{7}) + first;
            *cursor = byte;
            return static_cast<LONG>(std::min<int64_t>(found, end));
        }
        p = (p | 7) + 1;
        if (p < end)
            ++byte;
    }
    *cursor = byte;
    return end;
}

BOOL ImgFillStencil(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height,
                    const ImgImage* stencil, LONG sx, LONG sy, const ColorValue* colour, UINT transparency)
{
    if (context == nullptr || destination == nullptr || destination->pixels == nullptr || stencil == nullptr ||
        stencil->pixels == nullptr || stencil->type != IMG_TYPE_BIT || colour == nullptr || transparency >= 100)
        return FALSE;
    BYTE a = static_cast<BYTE>(((100 - transparency) * 255) / 100);
    BYTE o = static_cast<BYTE>(a * context->opacity / 255);
    if (o == 0)
        return FALSE;

    // Cuts on either side carry over to the other area.
    int64_t x = dx, y = dy, w = width, h = height, u = sx, v = sy;
    if (u < 0) {
        x -= u;
        w += u;
        u = 0;
    }
    if (v < 0) {
        y -= v;
        h += v;
        v = 0;
    }
    w = std::min<int64_t>(w, stencil->width - u);
    h = std::min<int64_t>(h, stencil->height - v);
    if (x < 0) {
        u -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        v -= y;
        h += y;
        y = 0;
    }
    w = std::min<int64_t>(w, destination->width - x);
    h = std::min<int64_t>(h, destination->height - y);
    if (w <= 0 || h <= 0)
        return TRUE;

    ColorValue converted{};
    ImgColorForImage(&converted, destination, colour);
    BYTE previous = ImgSetOpacity(context, o);
    const LONG first = static_cast<LONG>(u), end = static_cast<LONG>(u + w);
    for (int64_t j = 0; j < h; ++j) {
        const BYTE* row = ImgPixelAddress(stencil, 0, static_cast<LONG>(v + j));
        const BYTE* cursor = row + first / 8;
        LONG at = first;
        while (at < end) {
            LONG start = ImgNextBitChange(&cursor, at, end, 1);
            if (start >= end)
                break;
            LONG stop = ImgNextBitChange(&cursor, start, end, 0);
            // The run goes through the destination's selection and mask plane.
            ImgFillRun(context, destination, static_cast<LONG>(y + j), static_cast<LONG>(x + (start - first)),
                       stop - start, &converted);
            at = stop;
        }
    }
    ImgSetOpacity(context, previous);
    return TRUE;
}
