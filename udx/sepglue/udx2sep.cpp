#include "udx/sepglue/udx2sep.h"

#include "colour/colour.h"
#include "udx/udxhead.h"

#include <new>

WUdxPrintContentFilter::WUdxPrintContentFilter(WUdxStage* head, WUdxStage* next, DWORD options)
    : WUdxFilter(head, next), m_drawImages(!(options & UdxContentNoImages)),
      m_drawShapes(!(options & UdxContentNoShapes)), m_drawText(!(options & UdxContentNoText)),
      m_blackText((options & UdxContentBlackText) != 0)
{
    m_blackFill.header.type = FillTypeUniform;
    ClrInitRgbBlack(&m_blackFill.color);
    PSOptionsInit(&m_blackFill.psOptions);
    m_blackAttributes.fill = &m_blackFill.header;
}

const UdxAttributePair* WUdxPrintContentFilter::textPair(const UdxAttributePair* pair)
{
    if (!m_drawText)
        return nullptr;
    if (!m_blackText)
        return pair;
    // Text without a fill (outlined only) is left out of black text.
    return pair && pair->fill && pair->fill->type != 0 ? &m_blackAttributes : nullptr;
}

UdxResult WUdxPrintContentFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                               const WorldRect* bounds)
{
    const UdxAttributePair* run = textPair(pair);
    m_runActive = run != nullptr;
    return m_runActive ? m_pNext->BeginTextRun(run, matrix, bounds) : UdxOk;
}

UdxResult WUdxPrintContentFilter::EndTextRun()
{
    return m_runActive ? m_pNext->EndTextRun() : UdxOk;
}

UdxResult WUdxPrintContentFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                             Angle rotation)
{
    if (!m_runActive)
        return UdxOk;
    return m_pNext->SelectFont(m_blackText ? &m_blackAttributes : pair, font, style, size, rotation);
}

UdxResult WUdxPrintContentFilter::DrawGlyph(DWORD code, const POINT* position)
{
    return m_runActive ? m_pNext->DrawGlyph(code, position) : UdxOk;
}

UdxResult WUdxPrintContentFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    return m_runActive ? m_pNext->DrawGlyphs(count, codes, positions) : UdxOk;
}

// Whole texts follow the same options as runs, so no text reaches a sink that draws them itself.
UdxResult WUdxPrintContentFilter::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                            Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                            const char* text, int length, const WorldRect* bounds)
{
    const UdxAttributePair* use = textPair(pair);
    return use ? m_pNext->DrawTextA(use, font, style, size, rotation, matrix, positions, text, length, bounds)
               : UdxOk;
}

UdxResult WUdxPrintContentFilter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                            Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                            const WORD* text, int length, const WorldRect* bounds)
{
    const UdxAttributePair* use = textPair(pair);
    return use ? m_pNext->DrawTextW(use, font, style, size, rotation, matrix, positions, text, length, bounds)
               : UdxOk;
}

UdxResult WUdxPrintContentFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                           const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    return m_drawShapes ? m_pNext->DrawPath(pair, count, points, types, bounds, extent) : UdxOk;
}

// Rectangles and ellipses are vector shapes too, also when the sink draws them itself.
UdxResult WUdxPrintContentFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                                                LONG height, LONG radius, Angle rotation, const WorldRect* bounds,
                                                WorldRect* extent)
{
    return m_drawShapes ? m_pNext->DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent)
                        : UdxOk;
}

UdxResult WUdxPrintContentFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                              Angle start, Angle end, int closing, LONG further,
                                              const WorldRect* bounds, WorldRect* extent)
{
    return m_drawShapes ? m_pNext->DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent)
                        : UdxOk;
}

UdxResult WUdxPrintContentFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                             const WorldRect* imageRect, const AffineMatrix* matrix,
                                             const WorldRect* part, LONG value1, LONG value2)
{
    return m_drawImages ? m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2) : UdxOk;
}

UdxResult WUdxPrintContentFilter::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    return m_drawShapes ? m_pNext->FillPolygon(points, count, colour) : UdxOk;
}

UdxResult WUdxPrintContentFilter::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    return m_drawShapes ? m_pNext->StrokePolyline(points, count, colour) : UdxOk;
}

UdxResult WUdxPrintContentFilter::FillPathRaw(const POINT* points, const BYTE* types, int count,
                                              const ColorValue* colour)
{
    return m_drawShapes ? m_pNext->FillPathRaw(points, types, count, colour) : UdxOk;
}

UdxResult WUdxPrintContentFilter::StrokePathRaw(const POINT* points, const BYTE* types, int count,
                                                const ColorValue* colour)
{
    return m_drawShapes ? m_pNext->StrokePathRaw(points, types, count, colour) : UdxOk;
}

int UdxInsertPrintContentFilter(WUdxHead* pipeline, DWORD options)
{
    if (!pipeline || !(options & UdxContentOptions))
        return 0;
    WUdxStage* sink = pipeline->FindLast();
    WUdxStage* before = sink ? sink->FindPrevious() : nullptr;
    if (!before)
        return 0;
    auto* filter = new (std::nothrow) WUdxPrintContentFilter(nullptr, nullptr, options);
    if (!filter)
        return UdxOutOfMemory;
    before->InsertAfter(filter);
    return 1;
}
