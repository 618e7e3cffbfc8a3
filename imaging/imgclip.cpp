#include "imaging/imgclip.h"

#include "imaging/imgrect.h"

#include <algorithm>

namespace {

ImgRect callerRect(LONG x, LONG y, LONG width, LONG height)
{
    return ImgRect{x, y + height - 1, x + width - 1, y};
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
    ImgRect d = callerRect(dx, dy, width, height);
    ImgRect s = callerRect(sx, sy, width, height);
    ImgRect cut{};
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
    ImgRect d = callerRect(dx, dy, dWidth, dHeight);
    ImgRect s = callerRect(sx, sy, sWidth, sHeight);
    ImgRect full = fullRect(destination);
    ImgRect cut{};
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
