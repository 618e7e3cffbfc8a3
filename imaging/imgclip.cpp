#include "imaging/imgclip.h"

#include "imaging/imgrect.h"

#include <algorithm>
#include <cstdint>

namespace {

// The rectangle of a caller's (x, y, width, height); false when its far corner does not fit
// in 32 bits (such a rectangle is refused rather than wrapped around).
bool callerRect(LONG x, LONG y, LONG width, LONG height, ImgRect& out)
{
    int64_t right = int64_t{x} + width - 1, top = int64_t{y} + height - 1;
    if (right > INT32_MAX || top > INT32_MAX || right < INT32_MIN || top < INT32_MIN)
        return false;
    out = ImgRect{x, static_cast<LONG>(top), static_cast<LONG>(right), y};
    return true;
}

ImgRect fullRect(const ImgImage* image)
{
    ImgRect rect{};
    ImgGetRect(&rect, image);
    return rect;
}

LONG truncated(double value)
{
    return static_cast<LONG>(value);
}

} // namespace

BOOL ImgClipSameSize(const ImgRect* destinationFull, LONG dx, LONG dy, LONG width, LONG height,
                     const ImgRect* sourceFull, LONG sx, LONG sy, ImgRect* outSourceRect,
                     ImgRect* outDestinationRect)
{
    ImgRect d{}, s{}, cut{};
    if (!callerRect(dx, dy, width, height, d) || !callerRect(sx, sy, width, height, s))
        return FALSE;
    if (!ImgIntersectRects(&cut, &d, destinationFull))
        return FALSE;
    s.left += cut.left - d.left;
    s.bottom += cut.bottom - d.bottom;
    d = cut;
    if (!ImgIntersectRects(&cut, &s, sourceFull))
        return FALSE;
    d.left += cut.left - s.left;
    d.bottom += cut.bottom - s.bottom;
    s = cut;
    LONG commonWidth = std::min(d.right - d.left, s.right - s.left) + 1;
    LONG commonHeight = std::min(d.top - d.bottom, s.top - s.bottom) + 1;
    d.right = d.left + commonWidth - 1;
    s.right = s.left + commonWidth - 1;
    d.top = d.bottom + commonHeight - 1;
    s.top = s.bottom + commonHeight - 1;
    if (outSourceRect != nullptr)
        *outSourceRect = s;
    if (outDestinationRect != nullptr)
        *outDestinationRect = d;
    return commonWidth > 0 && commonHeight > 0;
}

BOOL ImgClipScaled(const ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight, const ImgImage* source,
                   LONG sx, LONG sy, LONG sWidth, LONG sHeight, ImgRect* outSourceRect, ImgRect* outDestinationRect)
{
    if (destination == nullptr || source == nullptr || dWidth < 1 || dHeight < 1 || sWidth < 1 || sHeight < 1)
        return FALSE;
    const double rx = static_cast<double>(sWidth) / dWidth;
    const double ry = static_cast<double>(sHeight) / dHeight;
    ImgRect d{}, s{}, cut{};
    if (!callerRect(dx, dy, dWidth, dHeight, d) || !callerRect(sx, sy, sWidth, sHeight, s))
        return FALSE;
    ImgRect full = fullRect(destination);
    if (!ImgIntersectRects(&cut, &d, &full))
        return FALSE;
    // Cuts of the destination move the source by the same share of its size.
    if (cut.left != d.left) {
        LONG k = truncated((cut.left - d.left) * rx);
        s.left += k;
        sWidth -= k;
        dWidth -= cut.left - d.left;
    }
    if (cut.bottom != d.bottom) {
        LONG k = truncated((cut.bottom - d.bottom) * ry);
        s.bottom += k;
        sHeight -= k;
        dHeight -= cut.bottom - d.bottom;
    }
    if (cut.right != d.right) {
        LONG c = d.right - cut.right;
        LONG k = truncated(c * rx);
        s.right -= k;
        sWidth -= k;
        dWidth -= c;
    }
    if (cut.top != d.top) {
        LONG c = d.top - cut.top;
        LONG k = truncated(c * ry);
        s.top -= k;
        sHeight -= k;
        dHeight -= c;
    }
    d = cut;
    full = fullRect(source);
    if (!ImgIntersectRects(&cut, &s, &full))
        return FALSE;
    // Cuts of the source move the destination back through the ratio.
    if (cut.left != s.left) {
        LONG k = truncated((cut.left - s.left) / rx);
        d.left += k;
        dWidth -= k;
        sWidth -= cut.left - s.left;
    }
    if (cut.bottom != s.bottom) {
        LONG k = truncated((cut.bottom - s.bottom) / ry);
        d.bottom += k;
        dHeight -= k;
        sHeight -= cut.bottom - s.bottom;
    }
    if (cut.right != s.right) {
        LONG c = s.right - cut.right;
        sWidth -= c;
        LONG k = truncated(c / rx);
        d.right -= k;
        dWidth -= k;
    }
    if (cut.top != s.top) {
        LONG c = s.top - cut.top;
        LONG k = truncated(c / ry);
        d.top -= k;
        dHeight -= k;
        sHeight -= c;
    }
    s = cut;
    s.right = s.left + sWidth - 1;
    s.top = s.bottom + sHeight - 1;
    d.right = d.left + dWidth - 1;
    d.top = d.bottom + dHeight - 1;
    if (outSourceRect != nullptr)
        *outSourceRect = s;
    if (outDestinationRect != nullptr)
        *outDestinationRect = d;
    return !ImgIsRectEmpty(&s) && !ImgIsRectEmpty(&d);
}

BOOL ImgClipRects(const ImgImage* destination, LONG dx, LONG dy, LONG dWidth, LONG dHeight,
                  ImgRect* outDestinationRect, const ImgImage* source, LONG sx, LONG sy, LONG sWidth, LONG sHeight,
                  ImgRect* outSourceRect)
{
    if (destination == nullptr || source == nullptr)
        return FALSE;
    if (dWidth == sWidth && dHeight == sHeight) {
        ImgRect destinationFull = fullRect(destination), sourceFull = fullRect(source);
        return ImgClipSameSize(&destinationFull, dx, dy, dWidth, dHeight, &sourceFull, sx, sy, outSourceRect,
                               outDestinationRect);
    }
    return ImgClipScaled(destination, dx, dy, dWidth, dHeight, source, sx, sy, sWidth, sHeight, outSourceRect,
                         outDestinationRect);
}
