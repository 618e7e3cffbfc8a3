#include "udx/udxbounds.h"

#include "foundation/geom.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxutils/udxoutline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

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
        toDevice(extent);
        return UdxOk;
    }
    m_running = WorldRect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    // Dashes cover no more than the solid line with their caps, and a long path of short dashes
    // would be cut into ever so many pieces: a dashed outline is measured solid.
    OutlineRecord measured = *pair->outline;
    if ((measured.flags & OutlineKindMask) == OutlineKindDashed)
        measured.flags = static_cast<WORD>((measured.flags & ~OutlineKindMask) | OutlineKindSolid);
    if (!UdxExpandOutline(this, types, points, count, &measured, kBoundsStageFlattening, kBoundsStageMiterLimit))
        return UdxFailed;
    // An outline that drew nothing (every point the same) covers its path.
    if (m_running.left > m_running.right)
        GeomPointsBounds(points, count, &m_running);
    *extent = m_running;
    return UdxOk;
}

bool WUdxBoundsStage::reserve(int count)
{
    try {
        if (m_points.size() < static_cast<size_t>(count)) {
            m_points.resize(static_cast<size_t>(count));
            m_types.resize(static_cast<size_t>(count));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

UdxResult WUdxBoundsStage::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                         LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    const int capacity = radius > 0 ? 17 : 5;
    if (!reserve(capacity))
        return UdxOutOfMemory;
    const int count = GduRectToPath(cx, cy, width, height, radius, rotation, capacity, m_points.data(), m_types.data());
    if (count <= 0)
        return UdxOk;
    return DrawPath(pair, count, m_points.data(), m_types.data(), bounds, extent);
}

UdxResult WUdxBoundsStage::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                       Angle end, int closing, LONG further, const WorldRect* bounds,
                                       WorldRect* extent)
{
    const int capacity = closing ? 18 : 16;
    if (!reserve(capacity))
        return UdxOutOfMemory;
    // The conversion takes the ellipse's full width and height.
    const LONG width = static_cast<LONG>(std::clamp<long long>(2LL * rx, -0x3FFFFFFF, 0x3FFFFFFF));
    const LONG height = static_cast<LONG>(std::clamp<long long>(2LL * ry, -0x3FFFFFFF, 0x3FFFFFFF));
    const int count = GduEllipseToPath(cx, cy, width, height, 0, 0, start, end, 1, closing, further, capacity,
                                       m_points.data(), m_types.data());
    if (count <= 0)
        return UdxOk;
    return DrawPath(pair, count, m_points.data(), m_types.data(), bounds, extent);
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

void WUdxBoundsStage::toDevice(WorldRect* box)
{
    POINT corners[2] = {{box->left, box->top}, {box->right, box->bottom}};
    WorldToDevice(2, corners, corners);
    *box = WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

UdxResult WUdxBoundsStage::MeasureOutlinedRect(const WorldRect& rect, const OutlineRecord* outline, WorldRect* out)
{
    if (!out)
        return UdxOk;
    const LONG width = UdxOutlineExtent(outline);
    const int64_t half = (int64_t(width) + (width & 1)) / 2;
    // Held to the coordinate range, which shapes from files reach the ends of.
    auto grown = [half](LONG v, int sign) { return LONG(std::clamp<int64_t>(v + sign * half, INT32_MIN, INT32_MAX)); };
    *out = WorldRect{grown(rect.left, -1), grown(rect.top, 1), grown(rect.right, 1), grown(rect.bottom, -1)};
    toDevice(out);
    return UdxOk;
}

UdxResult WUdxBoundsStage::MeasureMappedRect(const WorldRect& rect, const AffineMatrix* matrix, WorldRect* out)
{
    if (!out)
        return UdxFailed;
    POINT corners[4] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}};
    if (matrix)
        MatTransformPoints(corners, matrix, 4);
    GeomPointsBounds(corners, 4, out);
    toDevice(out);
    return UdxOk;
}
