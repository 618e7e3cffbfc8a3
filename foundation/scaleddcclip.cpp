// Geometric clipping of device values to the square the scaled device context draws in.
#include "foundation/scaleddc.h"

#include "foundation/scaleddc_internal.h"

namespace {

inline bool sdcOutside(const POINT& p)
{
    return sdcBound(p.x) != 0 || sdcBound(p.y) != 0;
}

inline POINT sdcClipTowards(const POINT& end, const POINT& anchor)
{
    POINT out;
    SdcClipSegmentEnd(anchor.x, anchor.y, end.x, end.y, &out, sdcBound(end.x), sdcBound(end.y));
    return out;
}

inline int sdcSign(int v)
{
    return (v > 0) - (v < 0);
}

inline int sdcFollow(int delta, double ratio, bool divide)
{
    if (ratio == 0.0 || ratio != ratio || std::isinf(ratio))
        return 0; // a zero extent on either side: nothing to follow
    return static_cast<int>(std::floor((divide ? delta / ratio : delta * ratio) + 0.5));
}

// One axis of a rectangle being clipped (origin, extent and the sign its extent must keep) and
// the matching axis of the rectangle that follows it (null when none follows).
struct SdcAxis {
    int* origin;
    int* extent;
    int sign;
    int* followOrigin;
    int* followExtent;
    double ratio;
};

// Moves the origin by delta, the far edge staying; the follower moves likewise.
bool sdcMoveOrigin(SdcAxis& a, int delta, bool divide)
{
    *a.origin += delta;
    *a.extent -= delta;
    if (a.followOrigin) {
        int f = sdcFollow(delta, a.ratio, divide);
        *a.followOrigin += f;
        *a.followExtent -= f;
    }
    return sdcSign(*a.extent) == a.sign;
}

// Moves the far edge by delta; the follower's extent changes likewise.
bool sdcMoveFarEdge(SdcAxis& a, int delta, bool divide)
{
    *a.extent += delta;
    if (a.followExtent)
        *a.followExtent += sdcFollow(delta, a.ratio, divide);
    return sdcSign(*a.extent) == a.sign;
}

// The eight steps in their fixed order: origins below lo, origins above hi, far edges below
// lo, far edges above hi; x before y each time.
bool sdcClipPass(SdcAxis& x, SdcAxis& y, int lo, int hi, bool divide)
{
    SdcAxis* axes[2] = {&x, &y};
    for (SdcAxis* a : axes)
        if (*a->origin < lo && !sdcMoveOrigin(*a, lo - *a->origin, divide))
            return false;
    for (SdcAxis* a : axes)
        if (*a->origin > hi && !sdcMoveOrigin(*a, hi - *a->origin, divide))
            return false;
    for (SdcAxis* a : axes) {
        int far = *a->origin + *a->extent;
        if (far < lo && !sdcMoveFarEdge(*a, lo - far, divide))
            return false;
    }
    for (SdcAxis* a : axes) {
        int far = *a->origin + *a->extent;
        if (far > hi && !sdcMoveFarEdge(*a, hi - far, divide))
            return false;
    }
    return true;
}

} // namespace

void SdcClipSegmentEnd(int anchorX, int anchorY, int endX, int endY, POINT* out, int xBound,
                       int yBound)
{
    double ex = endX;
    double ey = endY;
    if (yBound != 0 && endY != anchorY) {
        double r = (static_cast<double>(yBound) - anchorY) / (ey - anchorY);
        if (r >= 0.0 && r <= 1.0) {
            ex = anchorX + std::trunc(r * (ex - anchorX));
            ey = yBound;
            xBound = sdcBound(static_cast<int>(ex)); // between the two ends, so within 32 bits
        }
    }
    if (xBound != 0 && ex != anchorX) {
        double r = (static_cast<double>(xBound) - anchorX) / (ex - anchorX);
        if (r >= 0.0 && r <= 1.0) {
            ey = anchorY + std::trunc(r * (ey - anchorY));
            ex = xBound;
        }
    }
    out->x = static_cast<LONG>(std::fmin(std::fmax(ex, -kSdcLimit), kSdcLimit));
    out->y = static_cast<LONG>(std::fmin(std::fmax(ey, -kSdcLimit), kSdcLimit));
}

int SdcClipPoints(const POINT* in, POINT* out, int count, int minimum)
{
    int written = 0;
    auto append = [&](const POINT& p) {
        if (written == 0 || out[written - 1].x != p.x || out[written - 1].y != p.y)
            out[written++] = p;
    };
    for (int i = 1; i < count; ++i) {
        const POINT& p = in[i - 1];
        const POINT& c = in[i];
        bool pOut = sdcOutside(p);
        if (!pOut && !sdcOutside(c)) {
            append(p);
            append(c);
            continue;
        }
        if (sdcOutside(c)) {
            POINT end = sdcClipTowards(c, p);
            append(pOut ? sdcClipTowards(p, c) : p);
            append(end);
        } else {
            append(sdcClipTowards(p, c));
            append(c);
        }
    }
    if (written == 0)
        return 0;
    while (written < minimum) {
        out[written] = out[written - 1];
        ++written;
    }
    return written;
}

BOOL SdcClampRect(int* x, int* y, int* width, int* height)
{
    SdcAxis ax = {x, width, sdcSign(*width), nullptr, nullptr, 0.0};
    SdcAxis ay = {y, height, sdcSign(*height), nullptr, nullptr, 0.0};
    return sdcClipPass(ax, ay, -kSdcLimit, kSdcLimit, false);
}

BOOL SdcClipBltRects(int* srcX, int* srcY, int* srcW, int* srcH, int* dstX, int* dstY, int* dstW,
                     int* dstH)
{
    return SdcClipBltRectsTo(srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH, -kSdcLimit, kSdcLimit);
}

BOOL SdcClipBltRectsTo(int* srcX, int* srcY, int* srcW, int* srcH, int* dstX, int* dstY,
                       int* dstW, int* dstH, int lo, int hi)
{
    int srcSignX = sdcSign(*srcW), srcSignY = sdcSign(*srcH);
    // The destination first, the source following by the ratio source / destination.
    SdcAxis dx = {dstX, dstW, sdcSign(*dstW), srcX, srcW,
                  static_cast<double>(*srcW) / *dstW};
    SdcAxis dy = {dstY, dstH, sdcSign(*dstH), srcY, srcH,
                  static_cast<double>(*srcH) / *dstH};
    if (!sdcClipPass(dx, dy, lo, hi, false))
        return FALSE;
    // Then the source, the destination following by the inverse of the ratios left now.
    SdcAxis sx = {srcX, srcW, srcSignX, dstX, dstW, static_cast<double>(*srcW) / *dstW};
    SdcAxis sy = {srcY, srcH, srcSignY, dstY, dstH, static_cast<double>(*srcH) / *dstH};
    return sdcClipPass(sx, sy, lo, hi, true) ? TRUE : FALSE;
}
