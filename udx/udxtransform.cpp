#include "udx/udxtransform.h"

#include "udx/udxclipshape.h"
#include "udx/udxpaths.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

bool drawnByNestedPipeline(const FillRecord* fill)
{
    return fill && (fill->type == FillTypeFullColorPattern || fill->type == FillTypeVectorPattern ||
                    fill->type == FillTypeTexture);
}

} // namespace

WUdxTransformFilter::WUdxTransformFilter(WUdxStage* head, WUdxStage* next, const AffineMatrix* matrix, DWORD key)
    : WUdxFilter(head, next), m_key(key)
{
    if (matrix)
        m_matrix = *matrix;
    else
        MatSetIdentity(&m_matrix);
}

WUdxTransformFilter* WUdxTransformFilter::CreateForMapping(WUdxStage* head, const WorldRect* source,
                                                           const WorldRect* target)
{
    const double sourceWidth = double(source->right) - source->left;
    const double sourceHeight = double(source->top) - source->bottom;
    if (sourceWidth == 0 || sourceHeight == 0)
        return nullptr;
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    // Rectangles from stored files can lie at opposite ends of the coordinate range: their
    // distance is taken in doubles.
    MatTranslateReal(&matrix, double(target->left) - source->left, double(target->bottom) - source->bottom);
    MatScaleAbout(&matrix, (double(target->right) - target->left) / sourceWidth,
                  (double(target->top) - target->bottom) / sourceHeight, target->left, target->bottom);
    return new (std::nothrow) WUdxTransformFilter(head, nullptr, &matrix, 0);
}

WorldRect WUdxTransformFilter::mapBounds(const WorldRect& bounds) const
{
    POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
    MatTransformPoints(corners, &m_matrix, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

int WUdxTransformFilter::IsRectVisible(const POINT* a, const POINT* b)
{
    if (passes())
        return m_pNext->IsRectVisible(a, b);
    POINT corners[2] = {*a, *b};
    MatTransformPoints(corners, &m_matrix, 2);
    POINT lo = {std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    POINT hi = {std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
    return m_pNext->IsRectVisible(&lo, &hi);
}

UdxResult WUdxTransformFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                        const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (passes() || count <= 0)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    std::vector<POINT> mapped;
    try {
        mapped.assign(points, points + count);
    } catch (const std::bad_alloc&) {
        return UdxOutOfMemory;
    }
    MatTransformPoints(mapped.data(), &m_matrix, count);
    UdxAttributePair moved = pair ? *pair : UdxAttributePair{};
    UdxFillCopy fill;
    OutlineRecord outline;
    moved.fill = UdxTransformFill(moved.fill, &m_matrix, &fill);
    moved.outline = UdxTransformOutline(moved.outline, &m_matrix, &outline);
    WorldRect mappedBounds;
    if (bounds)
        mappedBounds = mapBounds(*bounds);
    // Fills drawn by nested pipelines of their own are not mapped a second time.
    const bool suspend = drawnByNestedPipeline(moved.fill);
    m_suspend += suspend;
    UdxResult result =
        m_pNext->DrawPath(pair ? &moved : nullptr, count, mapped.data(), types, bounds ? &mappedBounds : nullptr, extent);
    m_suspend -= suspend;
    return result;
}

UdxResult WUdxTransformFilter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                         Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                         const WORD* text, int length, const WorldRect* bounds)
{
    if (passes())
        return m_pNext->DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    UdxAttributePair moved = pair ? *pair : UdxAttributePair{};
    UdxFillCopy fill;
    OutlineRecord outline;
    moved.fill = UdxTransformFill(moved.fill, &m_matrix, &fill);
    moved.outline = UdxTransformOutline(moved.outline, &m_matrix, &outline);
    AffineMatrix composed;
    if (matrix)
        composed = *matrix;
    else
        MatSetIdentity(&composed);
    MatMultiply(&composed, &m_matrix);
    WorldRect mappedBounds;
    if (bounds)
        mappedBounds = mapBounds(*bounds);
    const bool suspend = drawnByNestedPipeline(moved.fill);
    m_suspend += suspend;
    UdxResult result = m_pNext->DrawTextW(pair ? &moved : nullptr, font, style, size, rotation, &composed, positions,
                                          text, length, bounds ? &mappedBounds : nullptr);
    m_suspend -= suspend;
    return result;
}

UdxResult WUdxTransformFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                          const WorldRect* imageRect, const AffineMatrix* matrix,
                                          const WorldRect* part, LONG value1, LONG value2)
{
    if (passes())
        return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
    // The sinks place the image by its matrix; the filter's matrix is applied after it.
    AffineMatrix direct;
    if (matrix)
        direct = *matrix;
    else
        MatSetIdentity(&direct);
    MatMultiply(&direct, &m_matrix);
    UdxAttributePair moved = pair ? *pair : UdxAttributePair{};
    UdxFillCopy fill;
    OutlineRecord outline;
    moved.fill = UdxTransformFill(moved.fill, &m_matrix, &fill);
    moved.outline = UdxTransformOutline(moved.outline, &m_matrix, &outline);
    return m_pNext->DrawBitmap(pair ? &moved : nullptr, image, kind, imageRect, &direct, part, value1, value2);
}

UdxResult WUdxTransformFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                            const WorldRect* bounds)
{
    if (passes())
        return m_pNext->BeginTextRun(pair, matrix, bounds);
    if (matrix)
        m_runMatrix = *matrix;
    else
        MatSetIdentity(&m_runMatrix);
    MatMultiply(&m_runMatrix, &m_matrix);
    m_runPair = {};
    if (pair) {
        m_runPair.fill = UdxTransformFill(pair->fill, &m_matrix, &m_runFill);
        m_runPair.outline = UdxTransformOutline(pair->outline, &m_matrix, &m_runOutline);
    }
    if (bounds)
        m_runBounds = mapBounds(*bounds);
    return m_pNext->BeginTextRun(&m_runPair, &m_runMatrix, bounds ? &m_runBounds : nullptr);
}

UdxResult WUdxTransformFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                          Angle rotation)
{
    if (passes() || !pair)
        return m_pNext->SelectFont(pair, font, style, size, rotation);
    if (pair->fill)
        m_runPair.fill = UdxTransformFill(pair->fill, &m_matrix, &m_runFill);
    if (pair->outline)
        m_runPair.outline = UdxTransformOutline(pair->outline, &m_matrix, &m_runOutline);
    return m_pNext->SelectFont(&m_runPair, font, style, size, rotation);
}

UdxResult WUdxTransformFilter::EndTextRun()
{
    UdxResult result = m_pNext->EndTextRun();
    if (!passes())
        m_runPair = {};
    return result;
}

UdxResult WUdxTransformFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                             LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxTransformFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                           Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                                           WorldRect* extent)
{
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxTransformFilter::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    if (m_suspend > 0)
        return m_pNext->PushClipShape(shape, mode, allowEmulation);
    UdxClipShape mapped;
    UdxClipShapeTransform(shape, &mapped, &m_matrix);
    UdxResult result = m_pNext->PushClipShape(&mapped, mode, allowEmulation);
    UdxClipShapeFree(&mapped);
    return result;
}

void WUdxTransformFilter::EndLensEffect(DWORD key)
{
    if (key == m_key && m_key != 0)
        m_bActive = false;
    m_pNext->EndLensEffect(key);
}

int WUdxTransformFilter::WorldToDevice(int count, const POINT* in, POINT* out)
{
    if (passes() || count <= 0)
        return m_pNext->WorldToDevice(count, in, out);
    std::vector<POINT> mapped;
    try {
        mapped.assign(in, in + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    MatTransformPoints(mapped.data(), &m_matrix, count);
    return m_pNext->WorldToDevice(count, mapped.data(), out);
}

int WUdxTransformFilter::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    int result = m_pNext->DeviceToWorld(count, in, out);
    if (passes() || !result)
        return result;
    // Device points come back in the space the filter maps into; the inverse brings them to
    // the caller's space.
    AffineMatrix inverse = m_matrix;
    if (!MatInvert(&inverse))
        return 0;
    MatTransformPoints(out, &inverse, count);
    return result;
}

WUdxStage* WUdxTransformFilter::FindTransformFilter()
{
    return this;
}
