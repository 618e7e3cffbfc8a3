#include "udx/udxhead.h"

#include "udx/udxclipfilter.h"
#include "udx/udxcolorfilter.h"
#include "udx/udxcontainer.h"
#include "udx/udxemulation.h"
#include "udx/udxlens.h"
#include "udx/udxsinks.h"
#include "udx/udxtransform.h"

#include <new>

WUdxHead::WUdxHead(int deviceType, void* client) : m_deviceType(deviceType)
{
    m_pHead = this;
    buildChain(client);
}

WUdxHead::~WUdxHead() = default;

void WUdxHead::buildChain(void* client)
{
    WUdxStage* sink = UdxCreateSink(m_deviceType, this, client);
    if (!sink)
        return;
    m_pNext = sink;
    m_miterLimit = UdxSinkMiterLimit(m_deviceType, client);
    if (sink->QueryCapability(UdxCapClipShapes, nullptr) == 0) {
        WUdxStage* filter = new (std::nothrow) WUdxClipPathFilter(this, nullptr, 1, m_miterLimit);
        if (filter)
            InsertAfter(filter);
    }
    static const int asked[] = {UdxCapTextTransform, UdxCapTextOutline, UdxCapTextComplexFill, UdxCapPlain,
                                UdxCapMaskedImages, UdxCapImageFormats, UdxCapFill, UdxCapCapitalModes};
    for (int number : asked) {
        if (m_pNext->QueryCapability(number, nullptr) == 0) {
            auto* filter = new (std::nothrow) WUdxEmulationFilter(this, nullptr);
            if (filter) {
                filter->SetMiterLimit(m_miterLimit);
                InsertAfter(filter);
            }
            break;
        }
    }
}

void WUdxHead::Abort()
{
    m_bAborted = true;
}

WUdxStage* WUdxHead::CloneChain(WUdxStage* end)
{
    auto* clone = new (std::nothrow) WUdxHead(0, nullptr);
    if (!clone)
        return nullptr;
    clone->m_deviceType = m_deviceType;
    clone->m_miterLimit = m_miterLimit;
    if (m_pNext)
        clone->m_pNext = m_pNext->CloneChain(end);
    return clone;
}

int WUdxHead::IsRectVisible(const POINT* a, const POINT* b)
{
    return m_pNext ? m_pNext->IsRectVisible(a, b) : 1;
}

LONG WUdxHead::GetDrawCount()
{
    return m_drawCount;
}

void WUdxHead::SetDrawCount(LONG count)
{
    m_drawCount = count;
}

int WUdxHead::GetDeviceType()
{
    if (!m_pNext)
        return 0;
    int type = m_pNext->GetDeviceType();
    return type ? type : m_deviceType;
}

// Operations that an abort stops: they answer 50 and do nothing.
#define UDX_ABORT_TEST() \
    if (m_bAborted)      \
    return UdxAborted
// An operation the head only guards: 50 after an abort, else the stage default (the next stage's
// answer or the end-of-chain value).
#define UDX_FORWARD_UNLESS_ABORTED(call) return m_bAborted ? UdxAborted : WUdxStage::call
// A drawing the head counts (items drawn) before it forwards it.
#define UDX_COUNT_AND_FORWARD(items, call) \
    UDX_ABORT_TEST();                      \
    m_drawCount += (items);                \
    return WUdxStage::call

UdxResult WUdxHead::BeginTextBlock(LONG* word)
{
    UDX_FORWARD_UNLESS_ABORTED(BeginTextBlock(word));
}

UdxResult WUdxHead::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds)
{
    UDX_FORWARD_UNLESS_ABORTED(BeginTextRun(pair, matrix, bounds));
}

UdxResult WUdxHead::EndTextRun()
{
    UDX_FORWARD_UNLESS_ABORTED(EndTextRun());
}

UdxResult WUdxHead::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    UDX_FORWARD_UNLESS_ABORTED(SelectFont(pair, font, style, size, rotation));
}

UdxResult WUdxHead::DrawGlyph(DWORD code, const POINT* position)
{
    UDX_COUNT_AND_FORWARD(1, DrawGlyph(code, position));
}

UdxResult WUdxHead::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    UDX_COUNT_AND_FORWARD(count, DrawGlyphs(count, codes, positions));
}

UdxResult WUdxHead::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                              const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                              const WorldRect* bounds)
{
    UDX_ABORT_TEST();
    m_drawCount += length;
    // 8-bit text goes on only when a stage behind the head takes it up.
    return m_pNext ? m_pNext->DrawTextA(pair, font, style, size, rotation, matrix, positions, text, length, bounds)
                   : UdxOk;
}

UdxResult WUdxHead::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                              const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                              const WorldRect* bounds)
{
    UDX_COUNT_AND_FORWARD(length,
                          DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds));
}

UdxResult WUdxHead::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                             const WorldRect* bounds, WorldRect* extent)
{
    UDX_ABORT_TEST();
    ++m_drawCount;
    if (pair && pair->container && !m_bCapturing && m_pNext && m_pNext->QueryCapability(UdxCapContainers, nullptr) == 0) {
        auto* filter = new (std::nothrow) WUdxContainerFilter(this, nullptr);
        if (!filter)
            return UdxOutOfMemory;
        InsertAfter(filter);
        UdxResult result = m_pNext->DrawPath(pair, count, points, types, bounds, extent);
        delete RemoveNext();
        return result;
    }
    return WUdxStage::DrawPath(pair, count, points, types, bounds, extent);
}

UdxResult WUdxHead::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                               const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2)
{
    UDX_COUNT_AND_FORWARD(1, DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2));
}

UdxResult WUdxHead::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent)
{
    UDX_COUNT_AND_FORWARD(1, DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent));
}

UdxResult WUdxHead::PopClipShape()
{
    UDX_FORWARD_UNLESS_ABORTED(PopClipShape());
}

UdxResult WUdxHead::ClearClip()
{
    UDX_FORWARD_UNLESS_ABORTED(ClearClip());
}

UdxResult WUdxHead::PushColorEffect(const ColorTransformStep* effect)
{
    UDX_ABORT_TEST();
    if (!m_pNext || m_pNext->QueryCapability(UdxCapColorEffects, nullptr))
        return WUdxStage::PushColorEffect(effect);
    auto* filter = WUdxColorTransformFilter::CreateForEffect(this, effect);
    if (!filter)
        return UdxOutOfMemory;
    InsertAfter(filter);
    return UdxOk;
}

UdxResult WUdxHead::PopColorEffect()
{
    UDX_ABORT_TEST();
    if (!m_pNext || m_pNext->QueryCapability(UdxCapColorEffects, nullptr))
        return WUdxStage::PopColorEffect();
    return removeFilter(m_pNext->FindColorFilter());
}

UdxResult WUdxHead::removeFilter(WUdxStage* filter)
{
    WUdxStage* previous = filter ? filter->FindPrevious() : nullptr;
    if (!previous)
        return UdxWrongNesting;
    delete previous->RemoveNext();
    return UdxOk;
}

bool WUdxHead::mappingPassesThrough()
{
    return m_pNext->IsClipEmulated() == 0 && m_pNext->IsClipPathOnDevice() == 0 &&
           m_pNext->QueryCapability(UdxCapMappings, nullptr) != 0;
}

UdxResult WUdxHead::PushTransform(const AffineMatrix* matrix)
{
    if (!m_pNext || m_pNext->QueryCapability(UdxCapTransforms, nullptr))
        return WUdxStage::PushTransform(matrix);
    auto* filter = new (std::nothrow) WUdxTransformFilter(this, nullptr, matrix, 0);
    if (!filter)
        return UdxOutOfMemory;
    InsertAfter(filter);
    return UdxOk;
}

UdxResult WUdxHead::PopTransform()
{
    if (!m_pNext || m_pNext->QueryCapability(UdxCapTransforms, nullptr))
        return WUdxStage::PopTransform();
    return removeFilter(m_pNext->FindTransformFilter());
}

UdxResult WUdxHead::PushMapping(const WorldRect* source, const WorldRect* target)
{
    if (!m_pNext || mappingPassesThrough())
        return WUdxStage::PushMapping(source, target);
    // A source without width or height gives no scale; the filter is refused.
    if (source->right == source->left || source->top == source->bottom)
        return UdxFailed;
    auto* filter = WUdxTransformFilter::CreateForMapping(this, source, target);
    if (!filter)
        return UdxOutOfMemory;
    InsertAfter(filter);
    return UdxOk;
}

UdxResult WUdxHead::PopMapping()
{
    if (!m_pNext || mappingPassesThrough())
        return WUdxStage::PopMapping();
    return removeFilter(m_pNext->FindTransformFilter());
}

UdxResult WUdxHead::BeginPage()
{
    UDX_FORWARD_UNLESS_ABORTED(BeginPage());
}

UdxResult WUdxHead::EndPage()
{
    UDX_FORWARD_UNLESS_ABORTED(EndPage());
}

UdxResult WUdxHead::EndLayer()
{
    UDX_FORWARD_UNLESS_ABORTED(EndLayer());
}

UdxResult WUdxHead::BeginGroup()
{
    UDX_FORWARD_UNLESS_ABORTED(BeginGroup());
}

UdxResult WUdxHead::EndGroup()
{
    UDX_FORWARD_UNLESS_ABORTED(EndGroup());
}

UdxResult WUdxHead::PassUserData(const void* data, LONG length)
{
    UDX_FORWARD_UNLESS_ABORTED(PassUserData(data, length));
}

UdxResult WUdxHead::StoreDataBlock(const void* data, LONG length)
{
    UDX_FORWARD_UNLESS_ABORTED(StoreDataBlock(data, length));
}

UdxResult WUdxHead::PlayMetafile(StreamRec* stream)
{
    UDX_FORWARD_UNLESS_ABORTED(PlayMetafile(stream));
}

UdxResult WUdxHead::OpenReference(LONG key, LONG* token)
{
    UDX_FORWARD_UNLESS_ABORTED(OpenReference(key, token));
}

UdxResult WUdxHead::CloseReference(LONG token)
{
    UDX_FORWARD_UNLESS_ABORTED(CloseReference(token));
}

UdxResult WUdxHead::BeginTextDefinition(const void* record)
{
    UDX_FORWARD_UNLESS_ABORTED(BeginTextDefinition(record));
}

UdxResult WUdxHead::EndTextDefinition()
{
    UDX_FORWARD_UNLESS_ABORTED(EndTextDefinition());
}

UdxResult WUdxHead::AddTextFrame(const WorldRect* frame, LONG value1, LONG value2, const void* data)
{
    UDX_FORWARD_UNLESS_ABORTED(AddTextFrame(frame, value1, value2, data));
}

UdxResult WUdxHead::BeginParagraph(const void* style)
{
    UDX_FORWARD_UNLESS_ABORTED(BeginParagraph(style));
}

UdxResult WUdxHead::EndParagraph()
{
    UDX_FORWARD_UNLESS_ABORTED(EndParagraph());
}

UdxResult WUdxHead::AddCharacters(int count, const WORD* characters, const void* data)
{
    UDX_FORWARD_UNLESS_ABORTED(AddCharacters(count, characters, data));
}

UdxResult WUdxHead::DrawRectangleEntry(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                       LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    UDX_ABORT_TEST();
    ++m_drawCount;
    return m_pNext ? m_pNext->DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent)
                   : UdxNoNextStage;
}

UdxResult WUdxHead::DrawRectFromBounds(const UdxAttributePair* pair, const WorldRect* rect, const WorldRect* bounds,
                                       WorldRect* extent)
{
    UDX_ABORT_TEST();
    ++m_drawCount;
    if (!m_pNext)
        return UdxNoNextStage;
    const POINT points[5] = {{rect->left, rect->top},
                             {rect->right, rect->top},
                             {rect->right, rect->bottom},
                             {rect->left, rect->bottom},
                             {rect->left, rect->top}};
    static const BYTE types[5] = {UdxNodeMove | UdxNodeFill | UdxNodeClose, UdxNodeLine | UdxNodeFill,
                                  UdxNodeLine | UdxNodeFill, UdxNodeLine | UdxNodeFill, UdxNodeLine | UdxNodeClose};
    return m_pNext->DrawPath(pair, 5, points, types, bounds ? bounds : rect, extent);
}

UdxResult WUdxHead::PushClipShapeEntry(const UdxClipShape* shape, int mode)
{
    UDX_ABORT_TEST();
    return m_pNext ? m_pNext->PushClipShape(shape, mode, 1) : UdxNoNextStage;
}

UdxResult WUdxHead::BeginPicture(const UdxClipShape* shape, int mode)
{
    UdxResult result = PushClipShapeEntry(shape, mode);
    if (result == UdxOk)
        ++m_pictureDepth;
    return result;
}

UdxResult WUdxHead::EndPicture()
{
    if (m_pictureDepth <= 0)
        return UdxWrongNesting;
    --m_pictureDepth;
    return PopClipShape();
}

UdxResult WUdxHead::BeginLensCapture(UdxLensList* list)
{
    if (m_bCapturing)
        return UdxWrongNesting;
    auto* filter = WUdxCaptureFilter::Create(this, list);
    if (!filter)
        return UdxOutOfMemory;
    InsertAfter(filter);
    m_pCaptureFilter = filter;
    m_bCapturing = true;
    m_bCopyCapture = true;
    return UdxOk;
}

UdxResult WUdxHead::EndLensCapture()
{
    if (!m_bCapturing || m_pNext != m_pCaptureFilter)
        return UdxWrongNesting;
    auto* capture = static_cast<WUdxCaptureFilter*>(m_pCaptureFilter);
    WUdxStage* lens = capture->TakeLensFilter(m_bCopyCapture);
    delete RemoveNext();
    m_pCaptureFilter = nullptr;
    if (lens)
        InsertAfter(lens);
    m_bCapturing = false;
    m_bCopyCapture = false;
    return UdxOk;
}

WUdxHead* UdxOpen(int deviceType, void* client)
{
    auto* head = new (std::nothrow) WUdxHead(deviceType, client);
    if (head && !head->IsValid()) {
        delete head;
        return nullptr;
    }
    return head;
}

int UdxClose(WUdxHead* pipeline)
{
    delete pipeline;
    // The free heap memory stays with the process: views and pictures close a pipeline on every
    // paint, and each page handed back would fault in again on the next one.
    return 0;
}
