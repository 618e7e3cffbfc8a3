#include "udx/udxemulation.h"

#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "gdiutils/gdiutils.h"
#include "platform/system/globalmem.h"
#include "udx/udxclipshape.h"
#include "udx/udxpaths.h"
#include "udx/udxutils/udxfountain.h"
#include "udx/udxutils/udxoutline.h"
#include "udx/udxutils/udxpsfill.h"
#include "udx/udxutils/udxtext.h"
#include "udx/udxutils/udxtiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool outlineDraws(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone && !(outline->flags & 1);
}

bool isPatternType(WORD type)
{
    return type >= FillTypeTwoColorPattern && type <= FillTypeVectorPattern;
}

const FillTileParams* tileOf(const FillRecord* fill)
{
    return reinterpret_cast<const FillTileParams*>(reinterpret_cast<const BYTE*>(fill) + 8);
}

// The two-colour pattern's bitmap block (a 40-byte header, two colours, rows of 16-bit words)
// copied into global memory as a packed bitmap; null unless it is a 1-bit bitmap of at most
// 256 x 256 whose rows lie inside the block.
HGLOBAL patternDib(MemHandle block)
{
    const BYTE* p = block ? static_cast<const BYTE*>(MemLock(block, 0)) : nullptr;
    const DWORD size = p ? MemSize(block) : 0;
    if (size < 48)
        return nullptr;
    DWORD headerSize;
    LONG width, height;
    WORD planes, bits;
    DWORD compression;
    std::memcpy(&headerSize, p, 4);
    std::memcpy(&width, p + 4, 4);
    std::memcpy(&height, p + 8, 4);
    std::memcpy(&planes, p + 12, 2);
    std::memcpy(&bits, p + 14, 2);
    std::memcpy(&compression, p + 16, 4);
    if (headerSize != 40 || width < 1 || width > 256 || height < 1 || height > 256 || planes != 1 || bits != 1 ||
        compression != 0 || size < 48 + DWORD((width + 15) / 16 * 2) * DWORD(height))
        return nullptr;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
    void* copy = dib ? GlobalLock(dib) : nullptr;
    if (!copy) {
        if (dib)
            GlobalFree(dib);
        return nullptr;
    }
    std::memcpy(copy, p, size);
    // Only the two colours follow the header.
    reinterpret_cast<BITMAPINFOHEADER*>(copy)->biClrUsed = 2;
    GlobalUnlock(dib);
    return dib;
}

} // namespace

WUdxEmulationFilter::WUdxEmulationFilter(WUdxStage* head, WUdxStage* next) : WUdxFilter(head, next)
{
    MatSetIdentity(&m_run.matrix);
}

WUdxEmulationFilter::~WUdxEmulationFilter()
{
    if (m_runFont)
        FMCloseFont(m_runFont);
}

UdxResult WUdxEmulationFilter::SetMiterLimit(Angle limit)
{
    m_miterLimit = limit;
    return UdxOk;
}

bool WUdxEmulationFilter::runNeedsEmulation(const FillRecord* fill, const OutlineRecord* outline,
                                            const AffineMatrix* matrix, const UdxLensRecord* lens)
{
    WUdxStage* device = m_pNext;
    const bool transform = device->QueryCapability(UdxCapTextTransform, matrix) != 0;
    const bool complexFill = device->QueryCapability(UdxCapTextComplexFill, nullptr) != 0;
    const bool outlined = device->QueryCapability(UdxCapTextOutline, nullptr) != 0;
    if (!transform && !complexFill && !outlined)
        return true;
    if (lens)
        return true;
    if (fill) {
        switch (fill->type) {
        case FillTypeUniform:
            if (!transform)
                return true;
            break;
        case FillTypeFountain:
        case FillTypeTexture:
            if (!complexFill || !device->QueryCapability(UdxCapFill, fill))
                return true;
            break;
        case FillTypePostScript:
            if (!device->QueryCapability(UdxCapFill, fill))
                return true;
            break;
        default:
            if (isPatternType(fill->type) &&
                (!complexFill || !device->QueryCapability(UdxCapFill, fill) ||
                 ((tileOf(fill)->tileFlags & FillTileRelativeSize) &&
                  !device->QueryCapability(UdxCapRelativeTiles, fill))))
                return true;
            break;
        }
    }
    if (outlineDraws(outline) && (!outlined || UdxOutlineIsThick(nullptr, -1, outline)))
        return true;
    return false;
}

UdxResult WUdxEmulationFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                            const WorldRect* bounds)
{
    m_run.Begin(pair, matrix, bounds);
    m_bSmallText = false;
    m_bRunBegunBelow = false;
    if (runNeedsEmulation(m_run.pair.fill, m_run.pair.outline, &m_run.matrix, m_run.pair.lens)) {
        m_bPasses = false;
        return UdxOk;
    }
    m_bPasses = true;
    m_bRunBegunBelow = true;
    return m_pNext->BeginTextRun(pair, matrix, bounds);
}

UdxResult WUdxEmulationFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                          Angle rotation)
{
    m_font = font;
    m_style = style;
    m_size = size;
    m_rotation = rotation;
    m_bSmallText = false;
    m_bHasFontPair = pair != nullptr;
    m_fontPair = pair ? *pair : UdxAttributePair{};
    if (pair && pair->outline)
        m_run.pair.outline = pair->outline;
    if (m_bPasses && !runNeedsEmulation(m_run.pair.fill, m_run.pair.outline, &m_run.matrix, m_run.pair.lens))
        return m_pNext->SelectFont(pair, font, capsMadeHere(style) ? UdxPlainCapsStyle(style) : style, size,
                                   rotation);
    m_bPasses = false;
    m_bSmallText = UdxTextIsSmall(this, size, &m_run.matrix, 10);
    if (m_runFont)
        FMCloseFont(m_runFont);
    m_runFont = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, 0, 0);
    return UdxOk;
}

UdxResult WUdxEmulationFilter::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxEmulationFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    const bool hasFill = m_run.pair.fill && m_run.pair.fill->type != FillTypeNone;
    if (!hasFill && !outlineDraws(m_run.pair.outline))
        return UdxOk;
    if (m_bPasses) {
        if (!capsMadeHere(m_style))
            return m_pNext->DrawGlyphs(count, codes, positions);
        return UdxDrawGlyphsWithCaps(m_pNext, m_bHasFontPair ? &m_fontPair : nullptr,
                                     UdxFontValues{m_font, m_style, m_size, m_rotation}, count, codes, positions);
    }
    if (!m_runFont)
        return UdxFailed;
    if (m_bSmallText)
        return UdxDrawGreekedText(m_pNext, m_runFont, m_size, count, codes, positions, &m_run.matrix, m_rotation,
                                  &m_run.pair);
    UdxAttributePair pair = m_run.pair;
    return UdxDrawGlyphsAsPaths(this, m_runFont, count, codes, positions, &m_run.matrix, m_rotation, &pair,
                                &m_run.bounds, nullptr) == UdxOk
               ? UdxOk
               : UdxFailed;
}

UdxResult WUdxEmulationFilter::EndTextRun()
{
    if (m_runFont) {
        FMCloseFont(m_runFont);
        m_runFont = 0;
    }
    const bool below = m_bRunBegunBelow;
    m_bRunBegunBelow = false;
    m_bPasses = true;
    m_bSmallText = false;
    return below ? m_pNext->EndTextRun() : UdxOk;
}

UdxResult WUdxEmulationFilter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                         Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                         const WORD* text, int length, const WorldRect* bounds)
{
    if (!pair || (!runNeedsEmulation(pair->fill, pair->outline, matrix, pair->lens) && !capsMadeHere(style)))
        return m_pNext->DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    return drawTextPass(pair, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

bool WUdxEmulationFilter::capsMadeHere(LONG style)
{
    return FMCapsMode(static_cast<uint32_t>(style)) != 0 && !m_pNext->QueryCapability(UdxCapCapitalModes, nullptr);
}

int WUdxEmulationFilter::ResolveRelativeFill(const FillRecord* fill, FillRecord* out, const WorldRect* bounds)
{
    if (!fill || !bounds || !isPatternType(fill->type) || !(tileOf(fill)->tileFlags & FillTileRelativeSize))
        return 0;
    std::memcpy(out, fill, FillTypeMaxSize(fill->type));
    auto* tile = reinterpret_cast<FillTileParams*>(reinterpret_cast<BYTE*>(out) + 8);
    // A percentage of a wide box (both from a file) can pass the LONG range: the size is held to it.
    const auto percentOf = [](double extent, LONG percent) {
        return static_cast<LONG>(std::min(std::fabs(extent * percent * 0.01), double(std::numeric_limits<LONG>::max())));
    };
    tile->tileWidth = percentOf(double(bounds->right) - bounds->left, tile->tileWidth);
    tile->tileHeight = percentOf(double(bounds->top) - bounds->bottom, tile->tileHeight);
    tile->tileFlags &= static_cast<WORD>(~FillTileRelativeSize);
    return 1;
}

UdxResult WUdxEmulationFilter::fillGrey(int count, const POINT* points, const BYTE* types)
{
    ColorValue grey = {};
    grey.model = ClrModelRGB;
    grey.comp[0] = grey.comp[1] = grey.comp[2] = 128;
    return m_pNext->FillPathRaw(points, types, count, &grey);
}

// Fills the device cannot confine to a path are painted over a box under the path as the clip,
// intersected with any clip in force.
UdxResult WUdxEmulationFilter::pushPathClip(int count, const POINT* points, const BYTE* types)
{
    UdxClipShape clip = {};
    clip.kind = UdxClipPath;
    clip.path = {count, const_cast<POINT*>(points), const_cast<BYTE*>(types), 0, 0};
    return PushClipShape(&clip, 1, 1);
}

// The object's path becomes the clip and the fountain's bands cover its bounds; the clip leaves
// the fountain's shape.
UdxResult WUdxEmulationFilter::emulateFountain(const FillRecord* fill, int count, const POINT* points,
                                               const BYTE* types, const WorldRect* bounds)
{
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    if (fountain->kind < 1 || fountain->kind > 4)
        return fillGrey(count, points, types);
    WorldRect box;
    if (bounds)
        box = *bounds;
    else
        GduPointsBounds(points, count, &box);
    int steps = m_pNext->GetFountainSteps();
    if (steps < 1)
        steps = GduDefaultFountainSteps;
    UdxResult result = pushPathClip(count, points, types);
    if (result != UdxOk)
        return result;
    // Bands overlap their neighbours so that no seam of the device's rounding shows.
    const int overlap = 1;
    const int painted = UdxFountainBands(m_pNext, fountain, points, count, &box, steps, overlap, m_flattenLevel);
    PopClipShape();
    return painted ? UdxOk : UdxFailed;
}

UdxResult WUdxEmulationFilter::emulateFill(const FillRecord* fill, int count, const POINT* points, const BYTE* types,
                                           const WorldRect* bounds)
{
    switch (fill->type) {
    case FillTypeUniform: {
        const ColorValue& colour = reinterpret_cast<const FillUniform*>(fill)->color;
        if (m_pNext->QueryCapability(UdxCapFillPathRaw, nullptr))
            return m_pNext->FillPathRaw(points, types, count, &colour);
        UdxResult result = pushPathClip(count, points, types);
        if (result != UdxOk)
            return result;
        WorldRect box;
        GduPointsBounds(points, count, &box);
        POINT rect[5];
        BYTE rectTypes[5];
        GduRectToPoints(box.left, box.top, box.right, box.bottom, rect, rectTypes);
        result = m_pNext->FillPathRaw(rect, rectTypes, 5, &colour);
        PopClipShape();
        return result;
    }
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture: {
        if (!m_pNext->QueryCapability(UdxCapBitmapFills, nullptr))
            return fillGrey(count, points, types);
        WorldRect box;
        if (!bounds) {
            GduPointsBounds(points, count, &box);
            bounds = &box;
        }
        return UdxDrawTiledFill(m_pNext, m_pHead ? m_pHead : this, count, points, types, fill, bounds);
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        const auto* pattern = reinterpret_cast<const FillTwoColorPattern*>(fill);
        HGLOBAL dib = m_pNext->QueryCapability(UdxCapBitmapFills, nullptr) ? patternDib(pattern->pattern) : nullptr;
        if (!dib)
            return fillGrey(count, points, types);
        // The background fills the path; the foreground is painted through the pattern's bits.
        FillUniform background = {};
        background.header.type = FillTypeUniform;
        background.color = pattern->background;
        WorldRect box;
        if (!bounds) {
            GduPointsBounds(points, count, &box);
            bounds = &box;
        }
        const UdxResult result =
            m_pNext->FillPathWithDibBanded(dib, fill, nullptr, points, types, count, &background.header, bounds);
        GlobalFree(dib);
        return result;
    }
    case FillTypeFountain:
        return emulateFountain(fill, count, points, types, bounds);
    case FillTypePostScript: {
        // The import library paints the texture over the bounds, the path as the clip.
        if (!m_pNext->QueryCapability(UdxCapBitmapFills, nullptr))
            return fillGrey(count, points, types);
        WorldRect box;
        if (bounds)
            box = *bounds;
        else
            GduPointsBounds(points, count, &box);
        UdxResult result = pushPathClip(count, points, types);
        if (result != UdxOk)
            return result;
        const int drawn = UdxDrawPostScriptFill(m_pHead ? m_pHead : this, reinterpret_cast<const FillPostScript*>(fill),
                                                &box);
        PopClipShape();
        return drawn ? UdxOk : UdxFailed;
    }
    default:
        return UdxOk;
    }
}

UdxResult WUdxEmulationFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                        const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!pair)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    UdxAttributePair passed = *pair;
    FillFountain resolved;
    const bool relative = ResolveRelativeFill(pair->fill, &resolved.header, bounds) != 0;
    const FillRecord* fill = relative ? &resolved.header : pair->fill;
    const bool fillDrawable = !pair->fill || m_pNext->QueryCapability(UdxCapFill, fill);
    const bool outlineDrawable = !pair->outline || m_pNext->QueryCapability(UdxCapOutline, pair->outline);
    if (fillDrawable && outlineDrawable) {
        if (relative && !m_pNext->QueryCapability(UdxCapRelativeTiles, pair->fill))
            passed.fill = &resolved.header;
        return m_pNext->DrawPath(&passed, count, points, types, bounds, extent);
    }
    UdxResult result = m_pNext->BeginGroup();
    if (result != UdxOk)
        return result;
    const OutlineRecord* outline = pair->outline;
    const bool behind = outlineDraws(outline) && (outline->flags & OutlineBehindFill);
    auto expand = [&]() -> UdxResult {
        if (outlineDrawable) {
            const UdxAttributePair outlinePair = {nullptr, outline, nullptr, 0, nullptr};
            return m_pNext->DrawPath(&outlinePair, count, points, types, bounds, extent);
        }
        return UdxExpandOutline(this, types, points, count, outline, m_flattenLevel, m_miterLimit) ? UdxOk : UdxFailed;
    };
    if (behind && (result = expand()) != UdxOk)
        return result;
    if (fill && fill->type != FillTypeNone && GduPathHasCloseFlag(types, count)) {
        if (fillDrawable) {
            const UdxAttributePair fillPair = {fill, nullptr, pair->lens, 0, nullptr};
            result = m_pNext->DrawPath(&fillPair, count, points, types, bounds, extent);
        } else {
            result = emulateFill(fill, count, points, types, bounds);
        }
        if (result != UdxOk)
            return result;
    }
    if (outlineDraws(outline) && !behind && (result = expand()) != UdxOk)
        return result;
    return m_pNext->EndGroup();
}

UdxResult WUdxEmulationFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                             LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxEmulationFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                           Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                                           WorldRect* extent)
{
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}
