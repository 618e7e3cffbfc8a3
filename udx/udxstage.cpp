// The stage defaults: forward to the next stage, or answer the end-of-chain value.
#include "udx/udxstage.h"

#include <new>

// Forwards to the next stage with the same arguments, or returns the end-of-chain value.
#define UDX_FORWARD(fallback, call) return m_pNext ? m_pNext->call : (fallback)

WUdxStage::~WUdxStage()
{
    WUdxStage* next = m_pNext;
    m_pNext = nullptr;
    delete next;
}

void WUdxStage::Abort() {}

WUdxStage* WUdxStage::CloneChain(WUdxStage* end)
{
    WUdxStage* clone = new (std::nothrow) WUdxStage(m_pHead, nullptr);
    if (clone && m_pNext)
        clone->m_pNext = m_pNext->CloneChain(end);
    return clone;
}

int WUdxStage::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

LONG WUdxStage::GetDrawCount()
{
    return 0;
}

void WUdxStage::SetDrawCount(LONG) {}

UdxResult WUdxStage::BeginTextBlock(LONG* word)
{
    UDX_FORWARD(UdxOk, BeginTextBlock(word));
}

UdxResult WUdxStage::EndTextBlock()
{
    UDX_FORWARD(UdxOk, EndTextBlock());
}

UdxResult WUdxStage::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds)
{
    UDX_FORWARD(UdxNoNextStage, BeginTextRun(pair, matrix, bounds));
}

UdxResult WUdxStage::EndTextRun()
{
    UDX_FORWARD(UdxNoNextStage, EndTextRun());
}

UdxResult WUdxStage::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    UDX_FORWARD(UdxNoNextStage, SelectFont(pair, font, style, size, rotation));
}

UdxResult WUdxStage::DrawGlyph(DWORD code, const POINT* position)
{
    UDX_FORWARD(UdxNoNextStage, DrawGlyph(code, position));
}

UdxResult WUdxStage::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    UDX_FORWARD(UdxNoNextStage, DrawGlyphs(count, codes, positions));
}

// 8-bit text is dropped unless a stage on the way takes it up.
UdxResult WUdxStage::DrawTextA(const UdxAttributePair*, LONG, LONG, LONG, Angle, const AffineMatrix*, const POINT*,
                               const char*, int, const WorldRect*)
{
    return UdxOk;
}

UdxResult WUdxStage::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                               const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                               const WorldRect* bounds)
{
    UDX_FORWARD(UdxNoNextStage,
                DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds));
}

UdxResult WUdxStage::SetTextAttributes(const UdxAttributePair* pair)
{
    UDX_FORWARD(UdxNoNextStage, SetTextAttributes(pair));
}

UdxResult WUdxStage::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                              const WorldRect* bounds, WorldRect* extent)
{
    UDX_FORWARD(UdxNoNextStage, DrawPath(pair, count, points, types, bounds, extent));
}

UdxResult WUdxStage::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                                const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2)
{
    UDX_FORWARD(UdxNoNextStage, DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2));
}

UdxResult WUdxStage::ClearToColor(LONG zero, const ColorValue* colour)
{
    UDX_FORWARD(UdxNoNextStage, ClearToColor(zero, colour));
}

UdxResult WUdxStage::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                   LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    UDX_FORWARD(UdxNoNextStage, DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent));
}

UdxResult WUdxStage::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                 Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent)
{
    UDX_FORWARD(UdxNoNextStage, DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent));
}

UdxResult WUdxStage::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    UDX_FORWARD(UdxNoNextStage, PushClipShape(shape, mode, allowEmulation));
}

UdxResult WUdxStage::PopClipShape()
{
    UDX_FORWARD(UdxNoNextStage, PopClipShape());
}

UdxResult WUdxStage::SetClipPath(const UdxClipShape* shape)
{
    UDX_FORWARD(UdxNoNextStage, SetClipPath(shape));
}

UdxResult WUdxStage::ClearClip()
{
    UDX_FORWARD(UdxNoNextStage, ClearClip());
}

int WUdxStage::IsClipPathOnDevice()
{
    UDX_FORWARD(0, IsClipPathOnDevice());
}

int WUdxStage::IsClipEmulated()
{
    UDX_FORWARD(0, IsClipEmulated());
}

WUdxStage* WUdxStage::GetClipStage()
{
    UDX_FORWARD(this, GetClipStage());
}

UdxResult WUdxStage::PushColorEffect(const ColorTransformStep* effect)
{
    UDX_FORWARD(UdxNoNextStage, PushColorEffect(effect));
}

UdxResult WUdxStage::PopColorEffect()
{
    UDX_FORWARD(UdxNoNextStage, PopColorEffect());
}

UdxResult WUdxStage::PushColorTransform(ColorTransformStep* step)
{
    UDX_FORWARD(UdxNoNextStage, PushColorTransform(step));
}

UdxResult WUdxStage::PushColorTransformChain(const ColorTransformChain* chain)
{
    UDX_FORWARD(UdxNoNextStage, PushColorTransformChain(chain));
}

UdxResult WUdxStage::PopColorTransform(int count)
{
    UDX_FORWARD(UdxNoNextStage, PopColorTransform(count));
}

WUdxStage* WUdxStage::FindColorFilter()
{
    UDX_FORWARD(nullptr, FindColorFilter());
}

UdxResult WUdxStage::PushMapping(const WorldRect* source, const WorldRect* target)
{
    UDX_FORWARD(UdxNoNextStage, PushMapping(source, target));
}

UdxResult WUdxStage::PopMapping()
{
    UDX_FORWARD(UdxNoNextStage, PopMapping());
}

int WUdxStage::QueryCapability(int number, const void* detail)
{
    UDX_FORWARD(1, QueryCapability(number, detail));
}

UdxResult WUdxStage::BeginPage()
{
    UDX_FORWARD(UdxOk, BeginPage());
}

UdxResult WUdxStage::EndPage()
{
    UDX_FORWARD(UdxOk, EndPage());
}

UdxResult WUdxStage::BeginLayer(LONG layer)
{
    UDX_FORWARD(UdxOk, BeginLayer(layer));
}

UdxResult WUdxStage::EndLayer()
{
    UDX_FORWARD(UdxOk, EndLayer());
}

UdxResult WUdxStage::BeginGroup()
{
    UDX_FORWARD(UdxOk, BeginGroup());
}

UdxResult WUdxStage::EndGroup()
{
    UDX_FORWARD(UdxOk, EndGroup());
}

UdxResult WUdxStage::PassUserData(const void* data, LONG length)
{
    UDX_FORWARD(UdxOk, PassUserData(data, length));
}

UdxResult WUdxStage::StoreDataBlock(const void* data, LONG length)
{
    UDX_FORWARD(UdxOk, StoreDataBlock(data, length));
}

UdxResult WUdxStage::PlayMetafile(StreamRec* stream)
{
    UDX_FORWARD(UdxNoNextStage, PlayMetafile(stream));
}

UdxResult WUdxStage::OpenReference(LONG key, LONG* token)
{
    UDX_FORWARD(UdxOk, OpenReference(key, token));
}

UdxResult WUdxStage::CloseReference(LONG token)
{
    UDX_FORWARD(UdxOk, CloseReference(token));
}

void WUdxStage::EndLensEffect(DWORD key)
{
    if (m_pNext)
        m_pNext->EndLensEffect(key);
}

int WUdxStage::IsValid()
{
    UDX_FORWARD(1, IsValid());
}

int WUdxStage::GetDeviceType()
{
    UDX_FORWARD(0, GetDeviceType());
}

// The four conversions below need a next stage; the sink base answers them, so a chain that
// ends in a sink always has an answer. A stage without one answers as an identity of nothing.
int WUdxStage::WorldToDevice(int count, const POINT* in, POINT* out)
{
    UDX_FORWARD(0, WorldToDevice(count, in, out));
}

int WUdxStage::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    UDX_FORWARD(0, DeviceToWorld(count, in, out));
}

int WUdxStage::WorldVectorToDevice(POINT* a, POINT* b)
{
    UDX_FORWARD(0, WorldVectorToDevice(a, b));
}

int WUdxStage::GetThinLineLimit()
{
    UDX_FORWARD(1, GetThinLineLimit());
}

int WUdxStage::GetFountainSteps()
{
    UDX_FORWARD(30, GetFountainSteps());
}

int WUdxStage::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    UDX_FORWARD(0, ExchangeClientHooks(hooks, old));
}

UdxResult WUdxStage::PassDeviceValue(LONG value)
{
    UDX_FORWARD(UdxNoNextStage, PassDeviceValue(value));
}

UdxResult WUdxStage::PushTransform(const AffineMatrix* matrix)
{
    UDX_FORWARD(UdxNoNextStage, PushTransform(matrix));
}

UdxResult WUdxStage::PopTransform()
{
    UDX_FORWARD(UdxNoNextStage, PopTransform());
}

WUdxStage* WUdxStage::FindTransformFilter()
{
    UDX_FORWARD(nullptr, FindTransformFilter());
}

UdxResult WUdxStage::BeginTextDefinition(const void* record)
{
    UDX_FORWARD(UdxOk, BeginTextDefinition(record));
}

UdxResult WUdxStage::EndTextDefinition()
{
    UDX_FORWARD(UdxOk, EndTextDefinition());
}

UdxResult WUdxStage::AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data)
{
    UDX_FORWARD(UdxOk, AddTextFrame(frame, value1, value2, data));
}

UdxResult WUdxStage::BeginParagraph(const void* style)
{
    UDX_FORWARD(UdxOk, BeginParagraph(style));
}

UdxResult WUdxStage::EndParagraph()
{
    UDX_FORWARD(UdxOk, EndParagraph());
}

UdxResult WUdxStage::SetCharacterStyle(const void* style)
{
    UDX_FORWARD(UdxOk, SetCharacterStyle(style));
}

UdxResult WUdxStage::AddCharacters(int count, const WORD* characters, const void* data)
{
    UDX_FORWARD(UdxOk, AddCharacters(count, characters, data));
}

int WUdxStage::QueryClipCapture()
{
    UDX_FORWARD(1, QueryClipCapture());
}

UdxResult WUdxStage::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    UDX_FORWARD(UdxNoNextStage, FillPolygon(points, count, colour));
}

UdxResult WUdxStage::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    UDX_FORWARD(UdxNoNextStage, StrokePolyline(points, count, colour));
}

UdxResult WUdxStage::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    UDX_FORWARD(UdxNoNextStage, FillPathRaw(points, types, count, colour));
}

UdxResult WUdxStage::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    UDX_FORWARD(UdxNoNextStage, StrokePathRaw(points, types, count, colour));
}

UdxResult WUdxStage::FillPathWithDibBanded(HGLOBAL dib, const FillRecord* fill, const LONG* placement,
                                           const POINT* points, const BYTE* types, int count,
                                           const FillRecord* pathFill, const WorldRect* bounds)
{
    UDX_FORWARD(UdxNoNextStage, FillPathWithDibBanded(dib, fill, placement, points, types, count, pathFill, bounds));
}

UdxResult WUdxStage::FillBandWithImage(UdxImage* image, int count, const POINT* points, const BYTE* types,
                                       const ColorValue* foreground, const ColorValue* background,
                                       const WorldRect* band)
{
    UDX_FORWARD(UdxNoNextStage, FillBandWithImage(image, count, points, types, foreground, background, band));
}

UdxResult WUdxStage::DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                                     const POINT* points, const BYTE* types, const WorldRect* imageRect,
                                     const WorldRect* part, const AffineMatrix* matrix, LONG last)
{
    UDX_FORWARD(UdxNoNextStage,
                DrawImageInRect(pair, image, kind, count, points, types, imageRect, part, matrix, last));
}

WUdxHead* WUdxStage::BeginOffscreen(const void* description)
{
    UDX_FORWARD(nullptr, BeginOffscreen(description));
}

UdxResult WUdxStage::LinkSubPipeline(WUdxStage* pipeline)
{
    UDX_FORWARD(UdxOk, LinkSubPipeline(pipeline));
}

UdxResult WUdxStage::DiscardOffscreen(WUdxHead* pipeline)
{
    UDX_FORWARD(UdxNoNextStage, DiscardOffscreen(pipeline));
}

void* WUdxStage::EndOffscreen(WUdxHead* pipeline)
{
    UDX_FORWARD(nullptr, EndOffscreen(pipeline));
}

UdxResult WUdxStage::FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG* placement,
                                             const POINT* points, const BYTE* types, int count,
                                             const WorldRect* bounds)
{
    UDX_FORWARD(UdxNoNextStage, FillPathWithImageBanded(image, fill, placement, points, types, count, bounds));
}

UdxResult WUdxStage::FreeOffscreenImage(void* image)
{
    UDX_FORWARD(UdxNoNextStage, FreeOffscreenImage(image));
}

UdxResult WUdxStage::CallClientHook(LONG value)
{
    UDX_FORWARD(UdxOk, CallClientHook(value));
}

UdxResult WUdxStage::WriteRawLine(const char* text, int length)
{
    UDX_FORWARD(UdxOk, WriteRawLine(text, length));
}

int WUdxStage::SetFillMode(int mode)
{
    UDX_FORWARD(0, SetFillMode(mode));
}

int WUdxStage::RestoreFillMode()
{
    UDX_FORWARD(0, RestoreFillMode());
}

UdxResult WUdxStage::SetHalftoneScreen(const void* screen)
{
    UDX_FORWARD(UdxOk, SetHalftoneScreen(screen));
}

UdxResult WUdxStage::ClearHalftoneScreen()
{
    UDX_FORWARD(UdxOk, ClearHalftoneScreen());
}

UdxResult WUdxStage::CallClientHookA(LONG value)
{
    UDX_FORWARD(UdxOk, CallClientHookA(value));
}

UdxResult WUdxStage::CallClientHookB(LONG value)
{
    UDX_FORWARD(UdxOk, CallClientHookB(value));
}

UdxResult WUdxStage::CallWithSubPipeline(ScaledDC* device, LONG value)
{
    UDX_FORWARD(UdxOk, CallWithSubPipeline(device, value));
}

// ---- Non-virtual helpers ----

void WUdxStage::InsertAfter(WUdxStage* stage)
{
    stage->m_pHead = m_pHead;
    stage->m_pNext = m_pNext;
    m_pNext = stage;
}

WUdxStage* WUdxStage::RemoveNext()
{
    WUdxStage* next = m_pNext;
    if (!next)
        return nullptr;
    m_pNext = next->m_pNext;
    next->m_pNext = nullptr;
    return next;
}

WUdxStage* WUdxStage::FindPrevious()
{
    for (WUdxStage* stage = m_pHead; stage; stage = stage->m_pNext)
        if (stage->m_pNext == this)
            return stage;
    return nullptr;
}

WUdxStage* WUdxStage::FindLast()
{
    WUdxStage* stage = m_pHead ? m_pHead : this;
    while (stage->m_pNext)
        stage = stage->m_pNext;
    return stage;
}

int WUdxStage::FillClientHooks(UdxClientHooks* hooks)
{
    // Word 0 is called by the geometry as its tile procedure, with the tile procedure's shape.
    hooks->subPipelineProc = reinterpret_cast<UdxSubPipelineProc>(reinterpret_cast<void (*)()>(UdxSubPipelineTrampoline));
    hooks->hookA = nullptr;
    hooks->hookB = nullptr;
    hooks->user = this;
    return 1;
}

int CALLBACK UdxSubPipelineTrampoline(const FillRecord*, ScaledDC* device, DWORD object, void* stage)
{
    return static_cast<WUdxStage*>(stage)->CallWithSubPipeline(device, static_cast<LONG>(object)) == UdxOk ? 1 : 0;
}

UdxResult WUdxStage::drawTextPass(const UdxAttributePair* runPair, const UdxAttributePair* fontPair, LONG font,
                                  LONG style, LONG size, Angle rotation, const AffineMatrix* matrix,
                                  const POINT* positions, const WORD* text, int length, const WorldRect* bounds)
{
    LONG word = 0;
    UdxResult result = BeginTextBlock(&word);
    if (result != UdxOk)
        return result;
    result = BeginTextRun(runPair, matrix, bounds);
    if (result == UdxOk) {
        result = SelectFont(fontPair, font, style, size, rotation);
        if (result == UdxOk) {
            if (length < 0) {
                length = 0;
                while (text[length])
                    ++length;
            }
            result = DrawGlyphs(length, text, positions);
        }
        UdxResult ended = EndTextRun();
        if (result == UdxOk)
            result = ended;
    }
    UdxResult ended = EndTextBlock();
    return result == UdxOk ? ended : result;
}
