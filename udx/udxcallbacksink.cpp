#include "udx/udxcallbacksink.h"

// Calls the table's procedure with the user data and the arguments when the client gave one,
// else runs the fallback (the sink base or the stage default).
#define UDX_CALL_OR(proc, fallback, ...)                     \
    if (m_pTable && m_pTable->proc)                          \
        return m_pTable->proc(m_pTable->user, ##__VA_ARGS__); \
    return fallback

WUdxCallbackSink::WUdxCallbackSink(WUdxStage* head, const UdxCallbackTable* table)
    : WUdxSink(head), m_pTable(table)
{
    if (m_pTable && m_pTable->attach)
        m_pTable->attach(m_pTable->user);
}

WUdxCallbackSink::~WUdxCallbackSink()
{
    if (m_pTable && m_pTable->detach)
        m_pTable->detach(m_pTable->user);
}

WUdxStage* WUdxCallbackSink::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxCallbackSink::IsRectVisible(const POINT* a, const POINT* b)
{
    const POINT corners[2] = {*a, *b};
    UDX_CALL_OR(isRectVisible, WUdxSink::IsRectVisible(a, b), corners);
}

UdxResult WUdxCallbackSink::BeginTextBlock(LONG* word)
{
    UDX_CALL_OR(beginTextBlock, WUdxSink::BeginTextBlock(word), word);
}

UdxResult WUdxCallbackSink::EndTextBlock()
{
    UDX_CALL_OR(endTextBlock, WUdxSink::EndTextBlock());
}

UdxResult WUdxCallbackSink::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                         const WorldRect* bounds)
{
    UDX_CALL_OR(beginTextRun, WUdxSink::BeginTextRun(pair, matrix, bounds), pair, matrix, bounds);
}

UdxResult WUdxCallbackSink::EndTextRun()
{
    UDX_CALL_OR(endTextRun, WUdxSink::EndTextRun());
}

UdxResult WUdxCallbackSink::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                       Angle rotation)
{
    UDX_CALL_OR(selectFont, WUdxSink::SelectFont(pair, font, style, size, rotation), pair, font, style, size,
                rotation);
}

UdxResult WUdxCallbackSink::DrawGlyph(DWORD code, const POINT* position)
{
    UDX_CALL_OR(drawGlyph, WUdxSink::DrawGlyph(code, position), code, position);
}

UdxResult WUdxCallbackSink::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                      Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                      const char* text, int length, const WorldRect* bounds)
{
    UDX_CALL_OR(drawTextA,
                WUdxSink::DrawTextA(pair, font, style, size, rotation, matrix, positions, text, length, bounds),
                pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

UdxResult WUdxCallbackSink::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                      Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                      const WORD* text, int length, const WorldRect* bounds)
{
    UDX_CALL_OR(drawTextW,
                WUdxSink::DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds),
                pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

UdxResult WUdxCallbackSink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                     const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    UDX_CALL_OR(drawPath, WUdxSink::DrawPath(pair, count, points, types, bounds, extent), pair, count, points,
                types, bounds, extent);
}

UdxResult WUdxCallbackSink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                       const WorldRect* imageRect, const AffineMatrix* matrix,
                                       const WorldRect* part, LONG value1, LONG value2)
{
    UDX_CALL_OR(drawBitmap, WUdxSink::DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2), pair,
                image, kind, imageRect, matrix, part, value1, value2);
}

UdxResult WUdxCallbackSink::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                          LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    UDX_CALL_OR(drawRectangle,
                WUdxSink::DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent), pair, cx,
                cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxCallbackSink::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                        Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                                        WorldRect* extent)
{
    UDX_CALL_OR(drawEllipse,
                WUdxSink::DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent), pair,
                cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxCallbackSink::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    UDX_CALL_OR(pushClipShape, WUdxSink::PushClipShape(shape, mode, allowEmulation), shape, mode);
}

UdxResult WUdxCallbackSink::PopClipShape()
{
    UDX_CALL_OR(popClipShape, WUdxSink::PopClipShape());
}

UdxResult WUdxCallbackSink::ClearClip()
{
    UDX_CALL_OR(clearClip, WUdxSink::ClearClip());
}

int WUdxCallbackSink::QueryCapability(int number, const void* detail)
{
    UDX_CALL_OR(queryCapability, WUdxSink::QueryCapability(number, detail), number, detail);
}

UdxResult WUdxCallbackSink::BeginPage()
{
    UDX_CALL_OR(beginPage, WUdxSink::BeginPage());
}

UdxResult WUdxCallbackSink::EndPage()
{
    UDX_CALL_OR(endPage, WUdxSink::EndPage());
}

UdxResult WUdxCallbackSink::BeginLayer(LONG layer)
{
    UDX_CALL_OR(beginLayer, WUdxSink::BeginLayer(layer), layer);
}

UdxResult WUdxCallbackSink::EndLayer()
{
    UDX_CALL_OR(endLayer, WUdxSink::EndLayer());
}

UdxResult WUdxCallbackSink::BeginGroup()
{
    UDX_CALL_OR(beginGroup, WUdxSink::BeginGroup());
}

UdxResult WUdxCallbackSink::EndGroup()
{
    UDX_CALL_OR(endGroup, WUdxSink::EndGroup());
}

UdxResult WUdxCallbackSink::PassUserData(const void* data, LONG length)
{
    UDX_CALL_OR(passUserData, WUdxSink::PassUserData(data, length), data, length);
}

UdxResult WUdxCallbackSink::StoreDataBlock(const void* data, LONG length)
{
    UDX_CALL_OR(storeDataBlock, WUdxSink::StoreDataBlock(data, length), data, length);
}

int WUdxCallbackSink::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    UDX_CALL_OR(exchangeClientHooks, WUdxSink::ExchangeClientHooks(hooks, old), hooks, old);
}

UdxResult WUdxCallbackSink::PassDeviceValue(LONG value)
{
    UDX_CALL_OR(passDeviceValue, WUdxSink::PassDeviceValue(value), value);
}

UdxResult WUdxCallbackSink::PushTransform(const AffineMatrix* matrix)
{
    UDX_CALL_OR(pushTransform, WUdxSink::PushTransform(matrix), matrix);
}

UdxResult WUdxCallbackSink::PopTransform()
{
    UDX_CALL_OR(popTransform, WUdxSink::PopTransform());
}

UdxResult WUdxCallbackSink::BeginTextDefinition(const void* record)
{
    UDX_CALL_OR(beginTextDefinition, WUdxSink::BeginTextDefinition(record), record);
}

UdxResult WUdxCallbackSink::EndTextDefinition()
{
    UDX_CALL_OR(endTextDefinition, WUdxSink::EndTextDefinition());
}

UdxResult WUdxCallbackSink::AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data)
{
    UDX_CALL_OR(addTextFrame, WUdxSink::AddTextFrame(frame, value1, value2, data), frame, value1, value2, data);
}

UdxResult WUdxCallbackSink::BeginParagraph(const void* style)
{
    UDX_CALL_OR(beginParagraph, WUdxSink::BeginParagraph(style), style);
}

UdxResult WUdxCallbackSink::EndParagraph()
{
    UDX_CALL_OR(endParagraph, WUdxSink::EndParagraph());
}

UdxResult WUdxCallbackSink::SetCharacterStyle(const void* style)
{
    UDX_CALL_OR(setCharacterStyle, WUdxSink::SetCharacterStyle(style), style);
}

UdxResult WUdxCallbackSink::AddCharacters(int count, const WORD* characters, const void* data)
{
    UDX_CALL_OR(addCharacters, WUdxSink::AddCharacters(count, characters, data), count, characters, data);
}

int WUdxCallbackSink::QueryClipCapture()
{
    UDX_CALL_OR(queryClipCapture, WUdxSink::QueryClipCapture());
}

UdxResult WUdxCallbackSink::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    UDX_CALL_OR(fillPolygon, WUdxSink::FillPolygon(points, count, colour), points, count, colour);
}

UdxResult WUdxCallbackSink::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    UDX_CALL_OR(strokePolyline, WUdxSink::StrokePolyline(points, count, colour), points, count, colour);
}

UdxResult WUdxCallbackSink::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    UDX_CALL_OR(fillPathRaw, WUdxSink::FillPathRaw(points, types, count, colour), points, types, count, colour);
}

UdxResult WUdxCallbackSink::StrokePathRaw(const POINT* points, const BYTE* types, int count,
                                          const ColorValue* colour)
{
    UDX_CALL_OR(strokePathRaw, WUdxSink::StrokePathRaw(points, types, count, colour), points, types, count,
                colour);
}

UdxResult WUdxCallbackSink::DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                                            const POINT* points, const BYTE* types, const WorldRect* imageRect,
                                            const WorldRect* part, const AffineMatrix* matrix, LONG last)
{
    UDX_CALL_OR(drawImageInRect,
                WUdxSink::DrawImageInRect(pair, image, kind, count, points, types, imageRect, part, matrix, last),
                pair, image, kind, count, points, types, imageRect, part, matrix, last);
}

UdxResult WUdxCallbackSink::CallClientHookA(LONG value)
{
    UDX_CALL_OR(callClientHookA, WUdxSink::CallClientHookA(value), value);
}

UdxResult WUdxCallbackSink::CallClientHookB(LONG value)
{
    UDX_CALL_OR(callClientHookB, WUdxSink::CallClientHookB(value), value);
}
