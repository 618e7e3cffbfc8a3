// The metafile glue sink.
#include "players/zmfglue/udx2zmf.h"

#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgmapped.h"
#include "players/zmfplyr/zmfoutcb.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

enum TextForm { kFormOutlines = 1, kFormGlyphs = 2, kFormBox = 3, kFormString = 4, kFormPositions = 5 };

constexpr int kDefaultFountainSteps = 30;

bool anyOf(std::initializer_list<int32_t> words)
{
    return std::any_of(words.begin(), words.end(), [](int32_t w) { return w != 0; });
}

bool boxTextTaken(const ZmfGenOptions& o)
{
    return anyOf({o.textBoxes[0], o.textBoxes[1], o.textBoxes[2]});
}

// The text form the generator takes for the run (the rules of its option words).
int chooseForm(const ZmfGenOptions& o, const ZmfGenMatrixParts& parts, Angle rotation)
{
    if (parts.scaleX < 0 || parts.scaleY < 0)
        return kFormOutlines;
    if (parts.rotation != 0 || rotation != 0)
        return (o.textBoxes[1] || o.textBoxes[2]) ? kFormBox : kFormOutlines;
    if (std::fabs(parts.scaleX - parts.scaleY) > 1e-6f)
        return boxTextTaken(o) ? kFormBox : kFormOutlines;
    if (o.textPositions)
        return kFormPositions;
    if (parts.skew != 0 && !o.textStyled)
        return boxTextTaken(o) ? kFormBox : kFormOutlines;
    if (o.textStrings)
        return kFormString;
    if (boxTextTaken(o))
        return kFormBox;
    return o.textGlyphs ? kFormGlyphs : kFormOutlines;
}

std::vector<BYTE> pathTypes(int count, bool closed)
{
    std::vector<BYTE> types(size_t(std::max(count, 0)), UdxNodeLine);
    if (count > 0) {
        types[0] = UdxNodeMove;
        // A closed subpath carries the close flag on its first and its last node.
        if (closed) {
            types[0] |= UdxNodeClose;
            types.back() |= UdxNodeClose;
        }
    }
    return types;
}

FillUniform uniformOf(const ColorValue& colour)
{
    FillUniform f{};
    f.header.type = FillTypeUniform;
    f.color = colour;
    PSOptionsInit(&f.psOptions);
    return f;
}

// The hairline in which the glue strokes raw paths.
OutlineRecord hairlineOf(const ColorValue& colour)
{
    OutlineRecord o;
    OutlineRecordInitDefault(&o, TRUE);
    o.flags = OutlineKindSolid;
    o.width = 0;
    o.stretch = 100;
    o.color = colour;
    return o;
}

// The glue whose pattern object is being drawn: nested glues opened without a block feed its
// generator.
WUdxZmfGlue*& patternGlue()
{
    static WUdxZmfGlue* glue = nullptr;
    return glue;
}

} // namespace

WUdxZmfGlue::WUdxZmfGlue(WUdxStage* head, ZmfGlueBlock* block) : WUdxSink(head), m_pBlock(block)
{
    if (!block) {
        const WUdxZmfGlue* owner = patternGlue();
        if (!owner)
            return;
        m_pBlock = owner->m_pBlock;
        m_pGenerator = owner->m_pGenerator;
        m_bBorrowed = true;
        m_bStarted = owner->m_bStarted;
        m_hooks = owner->m_hooks;
        m_fountainSteps = owner->m_fountainSteps;
        return;
    }
    m_previousClipGrid = GduSetClipGrid(GduClipGridCoarse);
    m_hooks = block->hooks;
    m_fountainSteps = block->fountainSteps;
    block->errorCode = 0;
    m_pGenerator = ZmfGenCreate(this, block->options);
    if (!m_pGenerator)
        return;
    if (block->hostTable)
        ZmfGenSetClient(block->hostTable, block->context);
    else
        ZmfGenSetClient(ZmfTextWriterOpen(static_cast<HMMIO>(block->context)), nullptr);
    m_bStarted = ZmfGenBeginPicture(m_pGenerator, block->pictureRect) == 1;
    if (!m_bStarted)
        block->errorCode = int16_t(ZmfGenLastCode());
}

WUdxZmfGlue::~WUdxZmfGlue()
{
    if (m_bBorrowed || !m_pBlock)
        return;
    if (m_bStarted && ZmfGenEndPicture(m_pGenerator) != 1)
        m_pBlock->errorCode = int16_t(ZmfGenLastCode());
    m_run.Begin(nullptr, nullptr, nullptr);
    ZmfGenDestroy(m_pGenerator);
    GduSetClipGrid(m_previousClipGrid);
}

UdxResult WUdxZmfGlue::check(int generatorResult)
{
    if (generatorResult == 1)
        return UdxOk;
    m_pBlock->errorCode = int16_t(ZmfGenLastCode());
    return UdxGlueGeneratorFailed;
}

#define UDX_GLUE_STARTED() \
    if (!m_bStarted)       \
    return UdxGlueNotStarted

int WUdxZmfGlue::IsValid()
{
    // A glue whose generator refused the start stays open and answers 701 to its drawing.
    return m_pGenerator ? 1 : 0;
}

int WUdxZmfGlue::GetDeviceType()
{
    return UdxDeviceZmfGlue;
}

UdxResult WUdxZmfGlue::BeginTextBlock(LONG*)
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::EndTextBlock()
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds)
{
    UDX_GLUE_STARTED();
    m_run.Begin(pair, matrix, bounds);
    return check(ZmfGenBeginText(m_pGenerator, bounds));
}

UdxResult WUdxZmfGlue::EndTextRun()
{
    UDX_GLUE_STARTED();
    m_run.Begin(nullptr, nullptr, nullptr);
    return check(ZmfGenEndText(m_pGenerator));
}

UdxResult WUdxZmfGlue::SelectFont(const UdxAttributePair*, LONG font, LONG style, LONG size, Angle rotation)
{
    UDX_GLUE_STARTED();
    m_font = font;
    m_style = style;
    m_size = size;
    m_rotation = rotation;
    return UdxOk;
}

UdxResult WUdxZmfGlue::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD one = WORD(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxZmfGlue::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    UDX_GLUE_STARTED();
    if (count <= 0 || !codes || !positions)
        return UdxOk;
    return drawTextForm(count, codes, positions);
}

UdxResult WUdxZmfGlue::drawOutlines(int count, const WORD* codes, const POINT* positions)
{
    FontHandle font = FMOpenFont(nullptr, m_font, uint32_t(m_style), m_size, nullptr, 0, 0);
    if (!font)
        return UdxFailed;
    UdxAttributePair pair = m_run.pair;
    UdxResult result = UdxDrawGlyphsAsPaths(this, font, count, codes, positions, &m_run.matrix, m_rotation, &pair,
                                            &m_run.bounds, nullptr);
    FMCloseFont(font);
    return result;
}

UdxResult WUdxZmfGlue::drawTextForm(int count, const WORD* codes, const POINT* positions)
{
    const UdxAttributePair& pair = m_run.pair;
    ZmfGenMatrixParts parts;
    ZmfGenDecomposeMatrix(&m_run.matrix, &parts);
    // The generator's text is a string of bytes: codes of 256 or more, and a zero that would end
    // the string early, go as outlines.
    const bool wide = std::any_of(codes, codes + count, [](WORD c) { return c >= 256 || c == 0; });
    const bool taken =
        QueryCapability(UdxCapFill, pair.fill) && (!pair.outline || QueryCapability(UdxCapOutline, pair.outline));
    const int form = wide || !taken ? kFormOutlines : chooseForm(options(), parts, m_rotation);
    if (form == kFormOutlines)
        return drawOutlines(count, codes, positions);
    const UdxResult prepared = prepareFill(pair.fill);
    if (prepared != UdxOk)
        return prepared;

    FontHandle font = FMOpenFont(nullptr, m_font, uint32_t(m_style), m_size, nullptr, 0, 0);
    if (!font)
        return UdxFailed;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += char(BYTE(codes[i]));
    std::vector<POINT> mapped(positions, positions + count);
    MatTransformPoints(mapped.data(), &m_run.matrix, count);
    const LONG size = LONG(std::lround(double(m_size) * std::fabs(parts.scaleY)));
    const Angle angle = Angle((int64_t(parts.rotation) + m_rotation) % 360000000);
    const ZmfOutTextAttributes attributes{pair.fill, pair.outline, font};
    int result = 1;
    switch (form) {
    case kFormGlyphs:
        for (int i = 0; i < count && result == 1; ++i)
            result = ZmfOutCharacter(m_pGenerator, mapped[size_t(i)].x, mapped[size_t(i)].y, size, angle, codes[i],
                                     &attributes);
        break;
    case kFormString:
        result = ZmfOutText(m_pGenerator, mapped[0].x, mapped[0].y, size, angle, text.c_str(), &attributes);
        break;
    case kFormPositions: {
        std::vector<LONG> angles(size_t(count), angle);
        result = ZmfOutTextWithPositions(m_pGenerator, size, text.c_str(), count, angles.data(), mapped.data(),
                                         &attributes);
        break;
    }
    default: {
        // The run's box as the text form reads it back: from the first position to the end of
        // the last character, from the base line up by the font size, carried by the run matrix.
        int32_t last = 0;
        const uint16_t lastCode = codes[count - 1];
        FMGetCharWidths(font, &lastCode, 1, &last);
        const LONG left = positions[0].x, right = positions[count - 1].x + last;
        const LONG base = positions[0].y, top = base + m_size;
        POINT corners[4] = {{left, base}, {right, base}, {right, top}, {left, top}};
        MatTransformPoints(corners, &m_run.matrix, 4);
        result = ZmfOutTextInBox(m_pGenerator, corners, text.c_str(), &attributes);
        break;
    }
    }
    FMCloseFont(font);
    return check(result);
}

UdxResult WUdxZmfGlue::prepareFill(const FillRecord* fill)
{
    if (!fill || options().unchanged || fill->type < FillTypeFullColorPattern || fill->type > FillTypeTexture)
        return UdxOk;
    const auto* pattern = reinterpret_cast<const FillPatternTile*>(fill);
    const FillTileParams& t = pattern->tile;
    const int32_t params[10] = {t.tileWidth,          t.tileHeight,         t.firstOffsetX,       t.firstOffsetY,
                                t.rowColumnOffset,    t.tileFlags,          pattern->tileRect[0], pattern->tileRect[1],
                                pattern->tileRect[2], pattern->tileRect[3]};
    UdxResult result = check(ZmfGenBeginVectorFill(m_pGenerator, params));
    if (result != UdxOk)
        return result;
    WUdxZmfGlue* previous = patternGlue();
    patternGlue() = this;
    WUdxHead* nested = UdxOpen(UdxDeviceZmfGlue, nullptr);
    bool drawn = false;
    if (nested && m_hooks.subPipelineProc) {
        if (m_pHead)
            m_pHead->LinkSubPipeline(nested);
        m_bInsideHook = true;
        drawn = m_hooks.subPipelineProc(nested, LONG(pattern->patternObject), m_hooks.user) == UdxOk;
        m_bInsideHook = false;
    }
    UdxClose(nested);
    patternGlue() = previous;
    // The definition is closed even when its object failed, so that the client's output stays
    // well formed.
    result = check(ZmfGenEndVectorFill(m_pGenerator));
    return drawn ? result : UdxGlueGeneratorFailed;
}

UdxResult WUdxZmfGlue::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                const WorldRect*, WorldRect*)
{
    UDX_GLUE_STARTED();
    if (count <= 0)
        return UdxOk;
    const UdxResult prepared = prepareFill(pair ? pair->fill : nullptr);
    if (prepared != UdxOk)
        return prepared;
    return check(ZmfGenDrawPath(m_pGenerator, count, points, types, pair ? pair->fill : nullptr,
                                pair ? pair->outline : nullptr));
}

UdxResult WUdxZmfGlue::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                                  const AffineMatrix* matrix, const WorldRect*, LONG, LONG)
{
    UDX_GLUE_STARTED();
    if (kind > 5 || kind < 0)
        return UdxOk;
    MappedImage* variant = UdxGetLargestImageVariant(image, nullptr);
    if (!variant || !variant->image || !imageRect)
        return UdxFailed;
    POINT corners[4] = {{imageRect->left, imageRect->top},
                        {imageRect->right, imageRect->top},
                        {imageRect->right, imageRect->bottom},
                        {imageRect->left, imageRect->bottom}};
    if (matrix)
        MatTransformPoints(corners, matrix, 4);
    WorldRect target;
    GduPointsBounds(corners, 4, &target);
    // Row 0 lies at the image rectangle's top edge; a matrix may turn it to the bottom.
    const int rowZeroAtBottom = corners[0].y < corners[3].y ? 1 : 0;
    const FillRecord* fill = pair ? pair->fill : nullptr;
    if (kind >= 3)
        return check(ZmfGenDrawBitmap(m_pGenerator, &target, variant->image, rowZeroAtBottom));
    ZmfOutColourRecord colour{};
    if (pair && pair->outline) {
        colour.present = 1;
        colour.colour = pair->outline->color;
    }
    return check(ZmfGenDrawOneBitBitmap(m_pGenerator, &target, variant->image, rowZeroAtBottom, fill, &colour));
}

UdxResult WUdxZmfGlue::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                     LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    UDX_GLUE_STARTED();
    if (!options().shapes)
        return WUdxSink::DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent);
    const UdxResult prepared = prepareFill(pair ? pair->fill : nullptr);
    if (prepared != UdxOk)
        return prepared;
    return check(ZmfOutRectangle(m_pGenerator, cx, cy, width, height, radius, rotation, pair ? pair->fill : nullptr,
                                 pair ? pair->outline : nullptr));
}

UdxResult WUdxZmfGlue::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start,
                                   Angle end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent)
{
    UDX_GLUE_STARTED();
    if (!options().shapes)
        return WUdxSink::DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
    const UdxResult prepared = prepareFill(pair ? pair->fill : nullptr);
    if (prepared != UdxOk)
        return prepared;
    // The client's ellipse has a width and a height, the pipeline's radii.
    return check(ZmfOutEllipse(m_pGenerator, cx, cy, 2 * rx, 2 * ry, start, end, closing, further,
                               pair ? pair->fill : nullptr, pair ? pair->outline : nullptr));
}

int WUdxZmfGlue::QueryCapability(int number, const void* detail)
{
    if (!m_pGenerator)
        return 0;
    const ZmfGenOptions& o = options();
    switch (number) {
    case UdxCapFill: {
        const auto* fill = static_cast<const FillRecord*>(detail);
        if (!fill || (o.unchanged && !o.filteredFills))
            return 1;
        switch (fill->type) {
        case FillTypeNone:
        case FillTypeUniform:
            return 1;
        case FillTypeFountain:
            return o.fountains && !m_bInsideHook ? 1 : 0;
        case FillTypeTwoColorPattern:
        case FillTypeTwoColorPatternAlt:
            return o.twoColourPatterns ? 1 : 0;
        case FillTypeFullColorPattern:
        case FillTypeVectorPattern:
        case FillTypeTexture:
            return o.fullColourPatterns ? 1 : 0;
        default:
            return 0;
        }
    }
    case UdxCapTextTransform:
    case UdxCapTextOutline:
        return anyOf({o.textGlyphs, o.textStrings, o.textBoxes[0], o.textBoxes[1], o.textBoxes[2], o.textPositions})
                   ? 1
                   : 0;
    case UdxCapClientFeature:
        return anyOf({o.bitmaps1, o.bitmaps8, o.bitmaps24}) ? 1 : 0;
    case UdxCapPlain:
        return o.unchanged ? 1 : 0;
    case UdxCapFillPathRaw:
        return 1;
    case UdxCapOutline: {
        const auto* outline = static_cast<const OutlineRecord*>(detail);
        if (!outline || o.unchanged || (outline->flags & OutlineKindNone))
            return 1;
        if ((outline->stretch != 100 || outline->nibAngle != 0) && !o.pens)
            return 0;
        if (outline->startArrow || outline->endArrow)
            return 0;
        if (outline->width < GetThinLineLimit() && (outline->flags & OutlineKindSolid))
            return 1;
        return (outline->flags & OutlineKindMask) == OutlineKindDashed || m_bInsideHook ? 0 : 1;
    }
    case UdxCapImageFormats:
        return o.bitmaps8 ? 1 : 0;
    default:
        return 0;
    }
}

UdxResult WUdxZmfGlue::BeginPage()
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::EndPage()
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::BeginLayer(LONG)
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::EndLayer()
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::BeginGroup()
{
    UDX_GLUE_STARTED();
    return check(ZmfGenBeginObject(m_pGenerator));
}

UdxResult WUdxZmfGlue::EndGroup()
{
    UDX_GLUE_STARTED();
    return check(ZmfGenEndObject(m_pGenerator));
}

UdxResult WUdxZmfGlue::PassUserData(const void*, LONG)
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

UdxResult WUdxZmfGlue::StoreDataBlock(const void*, LONG)
{
    UDX_GLUE_STARTED();
    return UdxOk;
}

int WUdxZmfGlue::WorldToDevice(int count, const POINT* in, POINT* out)
{
    // The generator's device units are world units.
    std::copy(in, in + count, out);
    return 1;
}

int WUdxZmfGlue::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    std::copy(in, in + count, out);
    return 1;
}

int WUdxZmfGlue::GetFountainSteps()
{
    return m_fountainSteps > 0 ? m_fountainSteps : kDefaultFountainSteps;
}

int WUdxZmfGlue::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    if (old)
        *old = m_hooks;
    if (hooks)
        m_hooks = *hooks;
    return 1;
}

UdxResult WUdxZmfGlue::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    const std::vector<BYTE> types = pathTypes(count, true);
    return FillPathRaw(points, types.data(), count, colour);
}

UdxResult WUdxZmfGlue::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    // A polyline stays open, as every other sink draws it.
    const std::vector<BYTE> types = pathTypes(count, false);
    return StrokePathRaw(points, types.data(), count, colour);
}

UdxResult WUdxZmfGlue::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    UDX_GLUE_STARTED();
    if (!colour || count <= 0)
        return UdxOk;
    const FillUniform fill = uniformOf(*colour);
    return check(ZmfGenDrawPath(m_pGenerator, count, points, types, &fill.header, nullptr));
}

UdxResult WUdxZmfGlue::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    UDX_GLUE_STARTED();
    if (!colour || count <= 0)
        return UdxOk;
    const OutlineRecord outline = hairlineOf(*colour);
    return check(ZmfGenDrawPath(m_pGenerator, count, points, types, nullptr, &outline));
}

UdxResult WUdxZmfGlue::callHook(UdxHookProc hook, LONG value)
{
    if (!hook)
        return UdxOk;
    m_bInsideHook = true;
    const UdxResult result = hook(static_cast<WUdxHead*>(m_pHead), value, m_hooks.user);
    m_bInsideHook = false;
    return result;
}

UdxResult WUdxZmfGlue::CallClientHookA(LONG value)
{
    return callHook(m_hooks.hookA, value);
}

UdxResult WUdxZmfGlue::CallClientHookB(LONG value)
{
    return callHook(m_hooks.hookB, value);
}
