#include "udx/udxsink.h"

#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "players/zmf/zmfplayer.h"
#include "udx/udxpaths.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The sink base's device unit: a hundredth of an inch.
constexpr LONG WorldPerDevice = 2540;

bool outlineDraws(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone;
}

} // namespace

WUdxSink::~WUdxSink()
{
    if (m_pTransforms)
        ClrFreeTransformChain(m_pTransforms);
}

int WUdxSink::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

UdxResult WUdxSink::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                              const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                              const WorldRect* bounds)
{
    if (!text)
        return UdxOk;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    std::vector<WORD> codes;
    try {
        codes.resize(static_cast<size_t>(length) + 1);
    } catch (const std::bad_alloc&) {
        return UdxOutOfMemory;
    }
    // Bytes are widened without sign extension, so that code-page characters above 127 keep
    // their codes (sign extension would turn 0xE9 into 0xFFE9, which no font holds).
    for (int i = 0; i < length; ++i)
        codes[i] = static_cast<BYTE>(text[i]);
    return drawTextPass(pair, pair, font, style, size, rotation, matrix, positions, codes.data(), length, bounds);
}

UdxResult WUdxSink::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                              const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                              const WorldRect* bounds)
{
    if (!pair || !text)
        return UdxOk;
    const bool outline = outlineDraws(pair->outline);
    const bool behind = outline && (pair->outline->flags & OutlineBehindFill);
    const bool fill = pair->fill && pair->fill->type != FillTypeNone;
    UdxResult result = UdxOk;
    // Fill and outline are drawn in separate passes, in the order the outline record asks for.
    if (behind) {
        UdxAttributePair reduced = *pair;
        reduced.fill = nullptr;
        result = drawTextPass(&reduced, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    }
    if (fill) {
        UdxAttributePair reduced = *pair;
        reduced.outline = nullptr;
        result = drawTextPass(&reduced, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    }
    if (outline && !behind) {
        UdxAttributePair reduced = *pair;
        reduced.fill = nullptr;
        result = drawTextPass(&reduced, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    }
    return result;
}

UdxResult WUdxSink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    for (int i = 0; i < count; ++i) {
        UdxResult result = DrawGlyph(codes[i], &positions[i]);
        if (result != UdxOk)
            return result;
    }
    return UdxOk;
}

UdxResult WUdxSink::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                  LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxSink::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent)
{
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxSink::PlayMetafile(StreamRec* stream)
{
    // No stream is reported as a metafile that cannot be read, as a damaged one is.
    if (stream == nullptr)
        return UdxBadMetafile;
    ZmfPlayer* player = ZmfPlayerOpen(stream);
    if (player == nullptr)
        return UdxBadMetafile;
    // The pages go through the whole pipeline, its filters included, as any drawing does.
    const int result = ZmfPlayerPlay(player, m_pHead != nullptr ? m_pHead : this);
    ZmfPlayerClose(player);
    return result;
}

UdxResult WUdxSink::PushMapping(const WorldRect* source, const WorldRect* target)
{
    UdxMapping current;
    if (!GetMapping(&current))
        return UdxFailed;
    // A source without width or height cannot be mapped onto anything.
    if (source->right == source->left || source->top == source->bottom)
        return UdxFailed;
    try {
        m_mappings.push_back(current);
    } catch (const std::bad_alloc&) {
        return UdxOutOfMemory;
    }
    UdxMapping mapping;
    mapping.windowOrg = {source->left, source->bottom};
    mapping.windowExt = {source->right - source->left, source->top - source->bottom};
    POINT corners[2] = {{target->left, target->top}, {target->right, target->bottom}};
    WorldToDevice(2, corners, corners);
    mapping.viewportOrg = {corners[0].x, corners[1].y};
    mapping.viewportExt = {corners[1].x - corners[0].x, corners[0].y - corners[1].y};
    SetMapping(&mapping);
    return UdxOk;
}

UdxResult WUdxSink::PopMapping()
{
    if (m_mappings.empty())
        return UdxFailed;
    UdxMapping saved = m_mappings.back();
    m_mappings.pop_back();
    SetMapping(&saved);
    return UdxOk;
}

void WUdxSink::applyTransforms()
{
    ApplyColorTransform(m_suspended ? nullptr : m_pTransforms);
}

UdxResult WUdxSink::PushColorTransform(ColorTransformStep* step)
{
    if (!m_pTransforms && !(m_pTransforms = ClrNewTransformChain())) {
        ClrFreeTransformStep(step);
        return UdxOutOfMemory;
    }
    if (step) {
        // A full chain ignores the step; it is freed here since nobody else owns it.
        if (!ClrAddTransformStep(m_pTransforms, step))
            ClrFreeTransformStep(step);
        applyTransforms();
    } else {
        ++m_suspended;
        ApplyColorTransform(nullptr);
    }
    return UdxOk;
}

UdxResult WUdxSink::PushColorTransformChain(const ColorTransformChain* chain)
{
    if (m_suspended) {
        m_suspended += ClrGetTransformStepCount(chain);
        return UdxOk;
    }
    if (!m_pTransforms && !(m_pTransforms = ClrNewTransformChain()))
        return UdxOutOfMemory;
    if (chain)
        (void)ClrAppendTransformChain(m_pTransforms, chain);
    applyTransforms();
    return UdxOk;
}

UdxResult WUdxSink::PopColorTransform(int count)
{
    if (m_suspended) {
        m_suspended -= count;
        if (m_suspended > 0)
            return UdxOk;
        m_suspended = 0;
    } else {
        for (int i = 0; i < count; ++i) {
            ColorTransformStep* step = ClrPopTransformStep(m_pTransforms);
            if (!step)
                break;
            ClrFreeTransformStep(step);
        }
    }
    if (m_pTransforms && ClrGetTransformStepCount(m_pTransforms) == 0) {
        ClrFreeTransformChain(m_pTransforms);
        m_pTransforms = nullptr;
    }
    applyTransforms();
    return UdxOk;
}

int WUdxSink::WorldToDevice(int count, const POINT* in, POINT* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = {in[i].x / WorldPerDevice, in[i].y / WorldPerDevice};
    return 1;
}

int WUdxSink::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = {in[i].x * WorldPerDevice, in[i].y * WorldPerDevice};
    return 1;
}

int WUdxSink::GetThinLineLimit()
{
    return 1;
}

int WUdxSink::GetFountainSteps()
{
    return 30;
}

UdxResult WUdxSink::PassDeviceValue(LONG)
{
    return UdxNoNextStage;
}

UdxResult WUdxSink::PushTransform(const AffineMatrix*)
{
    return UdxNoNextStage;
}

UdxResult WUdxSink::PopTransform()
{
    return UdxNoNextStage;
}

int WUdxSink::SetMapping(const UdxMapping*)
{
    return 0;
}

int WUdxSink::GetMapping(UdxMapping*)
{
    return 0;
}

UdxResult WUdxSink::ApplyColorTransform(const ColorTransformChain*)
{
    return UdxNoNextStage;
}
