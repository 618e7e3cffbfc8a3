#include "udx/udxcolorfilter.h"

#include "colour/colourfx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxpaths.h"

#include <new>

WUdxColorTransformFilter::WUdxColorTransformFilter(WUdxStage* head, WUdxStage* next, ColorTransformChain* chain)
    : WUdxFilter(head, next), m_pChain(chain)
{
}

WUdxColorTransformFilter::~WUdxColorTransformFilter()
{
    if (m_pChain)
        ClrFreeTransformChain(m_pChain);
}

WUdxColorTransformFilter* WUdxColorTransformFilter::CreateForEffect(WUdxStage* head, const ColorTransformStep* effect)
{
    ColorTransformChain* chain = ClrNewTransformChain();
    if (!chain)
        return nullptr;
    if (effect) {
        ColorTransformStep* step = ClrCopyTransformStep(effect);
        if (!step || !ClrAddTransformStep(chain, step)) {
            ClrFreeTransformStep(step);
            ClrFreeTransformChain(chain);
            return nullptr;
        }
    }
    auto* filter = new (std::nothrow) WUdxColorTransformFilter(head, nullptr, chain);
    if (!filter)
        ClrFreeTransformChain(chain);
    return filter;
}

UdxResult WUdxColorTransformFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                             const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!m_pChain || !pair)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    UdxAttributePair recoloured = *pair;
    UdxFillCopy fill;
    OutlineRecord outline;
    // Vector patterns draw their own content, which passes this filter on its way.
    if (pair->fill && pair->fill->type != FillTypeVectorPattern)
        recoloured.fill = UdxRecolorFill(pair->fill, m_pChain, &fill);
    recoloured.outline = UdxRecolorOutline(pair->outline, m_pChain, &outline);
    return m_pNext->DrawPath(&recoloured, count, points, types, bounds, extent);
}

UdxResult WUdxColorTransformFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                               const WorldRect* imageRect, const AffineMatrix* matrix,
                                               const WorldRect* part, LONG value1, LONG value2)
{
    if (!m_pChain || !image)
        return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
    UdxAttributePair recoloured = pair ? *pair : UdxAttributePair{};
    UdxFillCopy fill;
    OutlineRecord outline;
    recoloured.fill = UdxRecolorFill(recoloured.fill, m_pChain, &fill);
    recoloured.outline = UdxRecolorOutline(recoloured.outline, m_pChain, &outline);
    // The image's own steps, then this filter's, for the one call.
    ColorTransformChain* own = image->transforms;
    ColorTransformChain* combined = own ? ClrDuplicateTransformChain(own) : ClrNewTransformChain();
    if (combined)
        (void)ClrAppendTransformChain(combined, m_pChain);
    image->transforms = combined ? combined : own;
    UdxResult result = m_pNext->DrawBitmap(pair ? &recoloured : nullptr, image, kind, imageRect, matrix, part, value1,
                                           value2);
    image->transforms = own;
    for (UdxImageVariant& variant : image->variants)
        ImgSetMappedTransform(variant.image, own);
    if (combined)
        ClrFreeTransformChain(combined);
    return result;
}

UdxResult WUdxColorTransformFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                                 const WorldRect* bounds)
{
    if (!m_pChain)
        return m_pNext->BeginTextRun(pair, matrix, bounds);
    m_runPair = {};
    if (pair) {
        m_runPair.fill = UdxRecolorFill(pair->fill, m_pChain, &m_runFill);
        m_runPair.outline = UdxRecolorOutline(pair->outline, m_pChain, &m_runOutline);
    }
    return m_pNext->BeginTextRun(&m_runPair, matrix, bounds);
}

UdxResult WUdxColorTransformFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                               Angle rotation)
{
    if (!m_pChain || !pair)
        return m_pNext->SelectFont(pair, font, style, size, rotation);
    if (pair->fill)
        m_runPair.fill = UdxRecolorFill(pair->fill, m_pChain, &m_runFill);
    if (pair->outline)
        m_runPair.outline = UdxRecolorOutline(pair->outline, m_pChain, &m_runOutline);
    return m_pNext->SelectFont(&m_runPair, font, style, size, rotation);
}

UdxResult WUdxColorTransformFilter::EndTextRun()
{
    UdxResult result = m_pNext->EndTextRun();
    m_runPair = {};
    return result;
}

UdxResult WUdxColorTransformFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                                                  LONG height, LONG radius, Angle rotation, const WorldRect* bounds,
                                                  WorldRect* extent)
{
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxColorTransformFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                                Angle start, Angle end, int closing, LONG further,
                                                const WorldRect* bounds, WorldRect* extent)
{
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

WUdxStage* WUdxColorTransformFilter::FindColorFilter()
{
    return this;
}

void WUdxColorTransformFilter::EndLensEffect(DWORD key)
{
    if (m_pChain) {
        ClrRemoveTransformSteps(m_pChain, key);
        if (ClrGetTransformStepCount(m_pChain) == 0) {
            ClrFreeTransformChain(m_pChain);
            m_pChain = nullptr;
        }
    }
    m_pNext->EndLensEffect(key);
}

UdxResult WUdxColorTransformFilter::LinkSubPipeline(WUdxStage* pipeline)
{
    UdxResult result = m_pNext->LinkSubPipeline(pipeline);
    if (result != UdxOk || !m_pChain || !pipeline)
        return result;
    ColorTransformChain* copy = ClrDuplicateTransformChain(m_pChain);
    auto* filter = copy ? new (std::nothrow) WUdxColorTransformFilter(pipeline, nullptr, copy) : nullptr;
    if (!filter) {
        if (copy)
            ClrFreeTransformChain(copy);
        return UdxOutOfMemory;
    }
    pipeline->InsertAfter(filter);
    return UdxOk;
}
