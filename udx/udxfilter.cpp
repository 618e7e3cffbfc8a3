#include "udx/udxfilter.h"

WUdxStage* WUdxFilter::CloneChain(WUdxStage* end)
{
    return m_pNext ? m_pNext->CloneChain(end) : nullptr;
}

int WUdxFilter::IsRectVisible(const POINT* a, const POINT* b)
{
    return m_pNext->IsRectVisible(a, b);
}

UdxResult WUdxFilter::BeginTextBlock(LONG* word)
{
    return m_pNext->BeginTextBlock(word);
}

UdxResult WUdxFilter::EndTextBlock()
{
    return m_pNext->EndTextBlock();
}

UdxResult WUdxFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds)
{
    return m_pNext->BeginTextRun(pair, matrix, bounds);
}

UdxResult WUdxFilter::EndTextRun()
{
    return m_pNext->EndTextRun();
}

UdxResult WUdxFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    return m_pNext->SelectFont(pair, font, style, size, rotation);
}

UdxResult WUdxFilter::DrawGlyph(DWORD code, const POINT* position)
{
    return m_pNext->DrawGlyph(code, position);
}

UdxResult WUdxFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    return m_pNext->DrawGlyphs(count, codes, positions);
}

UdxResult WUdxFilter::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                                const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                                const WorldRect* bounds)
{
    return m_pNext->DrawTextA(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

UdxResult WUdxFilter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                                const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                                const WorldRect* bounds)
{
    return m_pNext->DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

UdxResult WUdxFilter::SetTextAttributes(const UdxAttributePair* pair)
{
    return m_pNext->SetTextAttributes(pair);
}

UdxResult WUdxFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                               const WorldRect* bounds, WorldRect* extent)
{
    return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
}

UdxResult WUdxFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                                 const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2)
{
    return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
}

UdxResult WUdxFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                    LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    return m_pNext->DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                  Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent)
{
    return m_pNext->DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxFilter::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    return m_pNext->PushClipShape(shape, mode, allowEmulation);
}

UdxResult WUdxFilter::PopClipShape()
{
    return m_pNext->PopClipShape();
}

UdxResult WUdxFilter::ClearClip()
{
    return m_pNext->ClearClip();
}
