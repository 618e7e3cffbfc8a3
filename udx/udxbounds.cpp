#include "udx/udxbounds.h"

#include "foundation/geom.h"
#include "udx/udxutils/udxoutline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The finest flattening, and a miter limit of a ten-thousandth of a degree: the box takes every
// miter tip a device could draw.
constexpr int kBoundsStageFlattening = 1;
constexpr Angle kBoundsStageMiterLimit = 100;

bool boundsOutlineDrawn(const UdxAttributePair* pair)
{
    return pair && pair->outline && (pair->outline->flags & OutlineKindMask) != OutlineKindNone;
}

} // namespace

UdxResult WUdxBoundsStage::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                    const WorldRect* bounds, WorldRect* extent)
{
    if (!extent)
        return UdxOk;
    if (!boundsOutlineDrawn(pair) || count <= 0 || !points || !types) {
        if (bounds)
            *extent = *bounds;
        else
            GeomPointsBounds(points, count, extent);
        return UdxOk;
    }
    m_running = WorldRect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    if (!UdxExpandOutline(this, types, points, count, pair->outline, kBoundsStageFlattening, kBoundsStageMiterLimit))
        return UdxFailed;
    // An outline that drew nothing (every point the same) covers its path.
    if (m_running.left > m_running.right)
        GeomPointsBounds(points, count, &m_running);
    *extent = m_running;
    return UdxOk;
}

int WUdxBoundsStage::WorldToDevice(int count, const POINT* in, POINT* out)
{
    if (count > 0 && in != out)
        std::memmove(out, in, sizeof(POINT) * static_cast<size_t>(count));
    return 1;
}

int WUdxBoundsStage::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    return WorldToDevice(count, in, out);
}

int WUdxBoundsStage::GetThinLineLimit()
{
    return 8;
}

int WUdxBoundsStage::SetFillMode(int)
{
    return 1;
}

int WUdxBoundsStage::RestoreFillMode()
{
    return 1;
}

void WUdxBoundsStage::widen(const POINT* points, int count)
{
    for (int i = 0; i < count; ++i) {
        m_running.left = std::min(m_running.left, points[i].x);
        m_running.right = std::max(m_running.right, points[i].x);
        m_running.top = std::max(m_running.top, points[i].y);
        m_running.bottom = std::min(m_running.bottom, points[i].y);
    }
}

UdxResult WUdxBoundsStage::FillPolygon(const POINT* points, int count, const ColorValue*)
{
    widen(points, count);
    return UdxOk;
}

UdxResult WUdxBoundsStage::StrokePolyline(const POINT* points, int count, const ColorValue*)
{
    widen(points, count);
    return UdxOk;
}

UdxResult WUdxBoundsStage::StrokePathRaw(const POINT* points, const BYTE*, int count, const ColorValue*)
{
    widen(points, count);
    return UdxOk;
}

void WUdxBoundsStage::MeasureOutlinedRect(const WorldRect& rect, const OutlineRecord* outline, WorldRect* out) const
{
    *out = rect;
    const LONG width = UdxOutlineExtent(outline);
    const LONG half = (width + (width & 1)) / 2;
    out->left -= half;
    out->right += half;
    out->top += half;
    out->bottom -= half;
}

void WUdxBoundsStage::MeasureMappedRect(const WorldRect& rect, const AffineMatrix* matrix, WorldRect* out) const
{
    POINT corners[4] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}};
    if (matrix)
        MatTransformPoints(corners, matrix, 4);
    GeomPointsBounds(corners, 4, out);
}
