#include "udx/udxclipfilter.h"

#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxhead.h"
#include "udx/udxpaths.h"
#include "udx/udxutils/udxoutline.h"
#include "udx/udxutils/udxtext.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

namespace {

bool outlineDraws(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone && !(outline->flags & 1);
}

struct PathPieces {
    WUdxStage* next;
    const UdxAttributePair* pair;
    const WorldRect* bounds;
    WorldRect* extent;
    UdxResult result;
};

int CALLBACK drawPiece(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* pieces = static_cast<PathPieces*>(data);
    if (count > 0) {
        UdxResult result = pieces->next->DrawPath(pieces->pair, count, points, types, pieces->bounds, pieces->extent);
        if (result != UdxOk)
            pieces->result = result;
    }
    return 1;
}

struct RawPieces {
    WUdxStage* next;
    const ColorValue* colour;
    UdxResult result;
};

int CALLBACK fillPiece(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* pieces = static_cast<RawPieces*>(data);
    if (count > 0) {
        UdxResult result = pieces->next->FillPathRaw(points, types, count, pieces->colour);
        if (result != UdxOk)
            pieces->result = result;
    }
    return 1;
}

// Each run of two or more nodes between move nodes of a clipped path becomes one line run.
int CALLBACK collectRuns(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* runs = static_cast<std::vector<WUdxClipPathFilter::LineRun>*>(data);
    try {
        int start = 0;
        for (int i = 1; i <= count; ++i) {
            if (i == count || (types[i] & UdxNodeKindMask) == UdxNodeMove) {
                if (i - start >= 2) {
                    WUdxClipPathFilter::LineRun run;
                    run.points.assign(points + start, points + i);
                    run.types.assign(types + start, types + i);
                    runs->push_back(std::move(run));
                }
                start = i;
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

bool samePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

WUdxClipPathFilter::WUdxClipPathFilter(WUdxStage* head, WUdxStage* next, int flattenLevel, Angle miterLimit)
    : WUdxFilter(head, next), m_flattenLevel(flattenLevel), m_miterLimit(miterLimit)
{
    m_combined.kind = UdxClipNone;
    MatSetIdentity(&m_runMatrix);
}

WUdxClipPathFilter::~WUdxClipPathFilter()
{
    if (m_runFont)
        FMCloseFont(m_runFont);
    delete m_pEntries;
    UdxClipShapeFree(&m_combined);
}

void WUdxClipPathFilter::combine()
{
    UdxClipChainCompute(m_pEntries, &m_combined);
    if (!UdxClipShapeBounds(&m_combined, &m_clipBounds))
        m_clipBounds = {0, 0, 0, 0};
}

bool WUdxClipPathFilter::applyCombined(int allowEmulation)
{
    m_bOnDevice = false;
    m_bPassThrough = true;
    if (m_combined.kind == UdxClipNone || !m_pEntries)
        return true;
    if (m_pNext->SetClipPath(&m_combined) == UdxOk) {
        m_bOnDevice = true;
        return true;
    }
    if (allowEmulation) {
        m_bPassThrough = false;
        return true;
    }
    return false;
}

void WUdxClipPathFilter::removeDeviceClip()
{
    if (m_bOnDevice) {
        m_pNext->ClearClip();
        m_bOnDevice = false;
    }
    m_bPassThrough = true;
}

UdxResult WUdxClipPathFilter::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    if (!allowEmulation && clipping() && mode == 1)
        return UdxClipFailed;
    const bool nests = m_pNext->QueryCapability(UdxCapNestedClipPaths, nullptr) != 0;
    if (!nests)
        removeDeviceClip();
    auto* node = new (std::nothrow) WUdxClipNode(mode, shape, 0);
    if (!node) {
        if (!nests)
            applyCombined(1);
        return UdxClipFailed;
    }
    if (m_pEntries)
        UdxClipChainAppend(m_pEntries, node);
    else
        m_pEntries = node;
    combine();
    if (applyCombined(allowEmulation)) {
        node->m_onDevice = m_bOnDevice ? 1 : 0;
        return UdxOk;
    }
    PopClipShape();
    return UdxClipFailed;
}

UdxResult WUdxClipPathFilter::PopClipShape()
{
    const bool nests = m_pNext->QueryCapability(UdxCapNestedClipPaths, nullptr) != 0;
    removeDeviceClip();
    UdxClipShapeFree(&m_combined);
    m_combined.kind = UdxClipNone;
    WUdxClipNode* last = UdxClipChainLast(m_pEntries);
    if (last) {
        if (last == m_pEntries) {
            m_pEntries = nullptr;
        } else {
            last->m_pPrev->m_pNext = nullptr;
        }
        delete last;
    }
    combine();
    if (nests) {
        // The device restored the previous level's clip itself.
        WUdxClipNode* now = UdxClipChainLast(m_pEntries);
        if (now) {
            m_bOnDevice = now->m_onDevice != 0;
            m_bPassThrough = m_bOnDevice || m_combined.kind == UdxClipNone;
        }
        return UdxOk;
    }
    applyCombined(1);
    return UdxOk;
}

int WUdxClipPathFilter::IsClipPathOnDevice()
{
    return m_bOnDevice ? 1 : 0;
}

int WUdxClipPathFilter::IsClipEmulated()
{
    return m_bPassThrough ? 0 : 1;
}

WUdxStage* WUdxClipPathFilter::GetClipStage()
{
    return this;
}

int WUdxClipPathFilter::IsRectVisible(const POINT* a, const POINT* b)
{
    if (!clipping())
        return m_pNext->IsRectVisible(a, b);
    if (UdxClipShapeIsEmpty(&m_combined))
        return 0;
    const LONG left = std::min(a->x, b->x), right = std::max(a->x, b->x);
    const LONG bottom = std::min(a->y, b->y), top = std::max(a->y, b->y);
    switch (m_combined.kind) {
    case UdxClipXBand:
        return right >= m_combined.xBand.left && left < m_combined.xBand.right;
    case UdxClipYBand:
        return top >= m_combined.yBand.lower && bottom < m_combined.yBand.upper;
    default:
        return right >= m_clipBounds.left && left <= m_clipBounds.right && top >= m_clipBounds.bottom &&
               bottom <= m_clipBounds.top;
    }
}

int WUdxClipPathFilter::clipPath(const POINT* points, const BYTE* types, int count,
                                 int (*proc)(const POINT*, const BYTE*, int, void*), void* data)
{
    if (UdxClipShapeIsEmpty(&m_combined))
        return 1;
    GduClipShape form;
    UdxClipShapeToGdu(&m_combined, &form);
    return GduClipPathToShape(points, types, count, &form, proc, data);
}

bool WUdxClipPathFilter::cutLines(const POINT* points, const BYTE* types, int count, std::vector<LineRun>* runs)
{
    std::vector<BYTE> open;
    std::vector<LineRun> pieces;
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && (types[end] & UdxNodeKindMask) != UdxNodeMove)
            ++end;
        const int n = end - start;
        if (n >= 2) {
            // Without its close flags the subpath is a line to cut, not an area to clip.
            try {
                open.assign(types + start, types + end);
                pieces.clear();
            } catch (const std::bad_alloc&) {
                return false;
            }
            for (BYTE& type : open)
                type = static_cast<BYTE>(type & ~UdxNodeClose);
            if (!clipPath(points + start, open.data(), n, collectRuns, &pieces))
                return false;
            const bool closed = (types[end - 1] & UdxNodeClose) != 0;
            const POINT& first = points[start];
            const POINT& last = points[end - 1];
            if (closed && pieces.size() == 1 && pieces[0].points.size() == size_t(n) &&
                std::equal(pieces[0].points.begin(), pieces[0].points.end(), points + start, samePoint)) {
                // Wholly inside: the subpath goes on closed, joined all round.
                pieces[0].types.assign(types + start, types + end);
            } else if (closed && pieces.size() >= 2 && samePoint(pieces.front().points.front(), first) &&
                       samePoint(pieces.back().points.back(), last)) {
                // The runs through the subpath's start are one line, joined there.
                LineRun& tail = pieces.back();
                const LineRun& head = pieces.front();
                try {
                    tail.points.insert(tail.points.end(), head.points.begin() + 1, head.points.end());
                    tail.types.insert(tail.types.end(), head.types.begin() + 1, head.types.end());
                } catch (const std::bad_alloc&) {
                    return false;
                }
                pieces.erase(pieces.begin());
            } else if (!closed) {
                for (LineRun& piece : pieces) {
                    piece.fromStart = samePoint(piece.points.front(), first);
                    piece.toEnd = samePoint(piece.points.back(), last);
                }
            }
            try {
                runs->insert(runs->end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        start = end;
    }
    return true;
}

UdxResult WUdxClipPathFilter::drawOutline(const UdxAttributePair* pair, int count, const POINT* points,
                                          const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    const OutlineRecord* outline = pair->outline;
    if (UdxOutlineIsThick(this, -1, outline) || !m_pNext->QueryCapability(UdxCapOutline, outline))
        return UdxExpandOutline(this, types, points, count, outline, m_flattenLevel, m_miterLimit) ? UdxOk
                                                                                                    : UdxClipFailed;
    // A thin outline that the device strokes itself: expanded, it would reach the device as a raw
    // stroke without its width, or not at all where the device takes no raw strokes. Its lines are
    // cut at the clip instead and each run goes on with the outline, so the device draws it at its
    // own width, joins and dashes; an end made by the cut gets neither cap nor arrowhead.
    std::vector<LineRun> runs;
    if (!cutLines(points, types, count, &runs))
        return UdxClipFailed;
    for (const LineRun& run : runs) {
        OutlineRecord piece = *outline;
        if (!run.fromStart)
            piece.startArrow = 0;
        if (!run.toEnd)
            piece.endArrow = 0;
        if (!run.fromStart && !run.toEnd)
            piece.lineCap = 0;
        UdxAttributePair piecePair = *pair;
        piecePair.fill = nullptr;
        piecePair.outline = &piece;
        if (m_pNext->DrawPath(&piecePair, int(run.points.size()), run.points.data(), run.types.data(), bounds,
                              extent) != UdxOk)
            return UdxClipFailed;
    }
    return UdxOk;
}

UdxResult WUdxClipPathFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                       const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!clipping())
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    if (!pair || count <= 0)
        return UdxOk;
    const OutlineRecord* outline = pair->outline;
    const bool drawsOutline = outlineDraws(outline);
    const bool behind = drawsOutline && (outline->flags & OutlineBehindFill);
    if (behind) {
        const UdxResult result = drawOutline(pair, count, points, types, bounds, extent);
        if (result != UdxOk)
            return result;
    }
    if (pair->fill && pair->fill->type != FillTypeNone) {
        // The fill alone is clipped; the caller's records stay untouched.
        UdxAttributePair fillPair = *pair;
        fillPair.outline = nullptr;
        PathPieces pieces = {m_pNext, &fillPair, bounds, extent, UdxOk};
        if (!clipPath(points, types, count, drawPiece, &pieces) || pieces.result != UdxOk)
            return UdxClipFailed;
    }
    if (drawsOutline && !behind)
        return drawOutline(pair, count, points, types, bounds, extent);
    return UdxOk;
}

UdxResult WUdxClipPathFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                            LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    if (!clipping())
        return m_pNext->DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent);
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxClipPathFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                          Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                                          WorldRect* extent)
{
    if (!clipping())
        return m_pNext->DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxClipPathFilter::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    if (!clipping())
        return m_pNext->FillPathRaw(points, types, count, colour);
    RawPieces pieces = {m_pNext, colour, UdxOk};
    if (!clipPath(points, types, count, fillPiece, &pieces))
        return UdxFailed;
    return pieces.result;
}

UdxResult WUdxClipPathFilter::strokeRuns(const POINT* points, const BYTE* types, int count, const ColorValue* colour,
                                         bool polyline)
{
    std::vector<LineRun> runs;
    if (!cutLines(points, types, count, &runs))
        return UdxFailed;
    for (const LineRun& run : runs) {
        const int n = int(run.points.size());
        const UdxResult result = polyline ? m_pNext->StrokePolyline(run.points.data(), n, colour)
                                          : m_pNext->StrokePathRaw(run.points.data(), run.types.data(), n, colour);
        if (result != UdxOk)
            return result;
    }
    return UdxOk;
}

UdxResult WUdxClipPathFilter::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    if (!clipping())
        return m_pNext->StrokePathRaw(points, types, count, colour);
    return strokeRuns(points, types, count, colour, false);
}

UdxResult WUdxClipPathFilter::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    if (!clipping())
        return m_pNext->FillPolygon(points, count, colour);
    if (count < 2)
        return UdxOk;
    try {
        m_types.assign(static_cast<size_t>(count), UdxNodeLine);
    } catch (const std::bad_alloc&) {
        return UdxClipFailed;
    }
    m_types[0] = UdxNodeMove | UdxNodeClose;
    m_types[count - 1] |= UdxNodeClose;
    return FillPathRaw(points, m_types.data(), count, colour);
}

UdxResult WUdxClipPathFilter::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    if (!clipping())
        return m_pNext->StrokePolyline(points, count, colour);
    if (count < 2)
        return UdxOk;
    try {
        m_types.assign(static_cast<size_t>(count), UdxNodeLine);
    } catch (const std::bad_alloc&) {
        return UdxClipFailed;
    }
    m_types[0] = UdxNodeMove;
    return strokeRuns(points, m_types.data(), count, colour, true);
}

UdxResult WUdxClipPathFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                           const WorldRect* bounds)
{
    m_runPair = pair ? *pair : UdxAttributePair{};
    if (matrix)
        m_runMatrix = *matrix;
    else
        MatSetIdentity(&m_runMatrix);
    m_pRunBounds = nullptr;
    if (bounds) {
        m_runBounds = *bounds;
        m_pRunBounds = &m_runBounds;
    }
    return m_pNext->BeginTextRun(pair, matrix, bounds);
}

UdxResult WUdxClipPathFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                         Angle rotation)
{
    if (pair) {
        if (pair->fill)
            m_runPair.fill = pair->fill;
        if (pair->outline)
            m_runPair.outline = pair->outline;
    }
    m_font = font;
    m_style = style;
    m_size = size;
    m_rotation = rotation;
    if (!clipping())
        return m_pNext->SelectFont(pair, font, style, size, rotation);
    if (m_runFont)
        FMCloseFont(m_runFont);
    m_runFont = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, 0, 0);
    return UdxOk;
}

UdxResult WUdxClipPathFilter::EndTextRun()
{
    if (m_runFont) {
        FMCloseFont(m_runFont);
        m_runFont = 0;
    }
    return m_pNext->EndTextRun();
}

UdxResult WUdxClipPathFilter::drawGlyphOutlines(int count, const WORD* codes, const POINT* positions)
{
    if (!m_runFont)
        return UdxClipFailed;
    return UdxDrawGlyphsAsPaths(this, m_runFont, count, codes, positions, &m_runMatrix, m_rotation, &m_runPair,
                                m_pRunBounds, nullptr);
}

UdxResult WUdxClipPathFilter::DrawGlyph(DWORD code, const POINT* position)
{
    if (!clipping())
        return m_pNext->DrawGlyph(code, position);
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxClipPathFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    if (!clipping())
        return m_pNext->DrawGlyphs(count, codes, positions);
    return drawGlyphOutlines(count, codes, positions);
}

UdxResult WUdxClipPathFilter::DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                        Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                        const char* text, int length, const WorldRect* bounds)
{
    if (!clipping())
        return m_pNext->DrawTextA(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    if (!text || !pair)
        return UdxOk;
    if (length <= 0) {
        length = 0;
        while (text[length])
            ++length;
    }
    BeginTextRun(pair, matrix, bounds);
    m_rotation = rotation;
    if (m_runFont)
        FMCloseFont(m_runFont);
    m_runFont = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, 0, 0);
    std::vector<WORD> codes(static_cast<size_t>(length));
    // Widened without sign extension, as the sink base does.
    for (int i = 0; i < length; ++i)
        codes[i] = static_cast<BYTE>(text[i]);
    UdxResult result = drawGlyphOutlines(length, codes.data(), positions);
    EndTextRun();
    return result;
}

UdxResult WUdxClipPathFilter::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                         const WorldRect* imageRect, const AffineMatrix* matrix,
                                         const WorldRect* part, LONG value1, LONG value2)
{
    if (!clipping())
        return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
    if (UdxClipShapeIsEmpty(&m_combined))
        return UdxOk;
    const WorldRect visible = part ? *part : *imageRect;
    if (m_combined.kind == UdxClipRect && (!matrix || !MatIsRotatedOrSkewed(matrix))) {
        // Narrow the visible part to the clip rectangle in the image's own space.
        AffineMatrix placing;
        if (matrix)
            placing = *matrix;
        else
            MatSetIdentity(&placing);
        POINT corners[2] = {{visible.left, visible.top}, {visible.right, visible.bottom}};
        MatTransformPoints(corners, &placing, 2);
        WorldRect mapped = {std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                            std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
        WorldRect clip = m_clipBounds;
        if (!WorldRectIntersect(&mapped, &clip))
            return UdxOk;
        POINT back[2] = {{mapped.left, mapped.top}, {mapped.right, mapped.bottom}};
        MatInverseTransformPoints(back, &placing, 2);
        WorldRect narrowed = {std::min(back[0].x, back[1].x), std::max(back[0].y, back[1].y),
                              std::max(back[0].x, back[1].x), std::min(back[0].y, back[1].y)};
        return m_pNext->DrawBitmap(pair, image, kind, imageRect, matrix, &narrowed, value1, value2);
    }
    if (m_pNext->QueryCapability(UdxCapClippedImages, nullptr)) {
        if (m_combined.kind == UdxClipPath)
            return m_pNext->DrawImageInRect(pair, image, kind, m_combined.path.count, m_combined.path.points,
                                            m_combined.path.types, imageRect, &visible, matrix, 0);
        POINT box[5];
        BYTE types[5];
        GduRectToPoints(m_clipBounds.left, m_clipBounds.top, m_clipBounds.right, m_clipBounds.bottom, box, types);
        return m_pNext->DrawImageInRect(pair, image, kind, 5, box, types, imageRect, &visible, matrix, 0);
    }
    return drawImageAsTiledFill(pair, image, kind, imageRect, matrix, part, value1, value2);
}

namespace {

// The arguments of an image drawn as the one tile of a tiled fill.
struct ImageTileArguments {
    const UdxAttributePair* pair;
    UdxImage* image;
    int kind;
    const WorldRect* imageRect;
    const AffineMatrix* matrix;
    const WorldRect* part;
    LONG value1, value2;
};

// The tile procedure: the image drawn into the tile's own pipeline.
UdxResult drawImageTile(WUdxHead* pipeline, LONG, void* user)
{
    const auto* a = static_cast<const ImageTileArguments*>(user);
    WUdxStage* last = pipeline ? pipeline->FindLast() : nullptr;
    if (!last)
        return UdxNoNextStage;
    return last->DrawBitmap(a->pair, a->image, a->kind, a->imageRect, a->matrix, a->part, a->value1, a->value2);
}

} // namespace

// The image becomes the tile of a vector-pattern fill whose one tile covers the image's transformed
// rectangle; the rectangle is then drawn with that fill, clipped like any other fill, and the
// device paints the tile through the client hooks exchanged for the duration.
UdxResult WUdxClipPathFilter::drawImageAsTiledFill(const UdxAttributePair* pair, UdxImage* image, int kind,
                                                   const WorldRect* imageRect, const AffineMatrix* matrix,
                                                   const WorldRect* part, LONG value1, LONG value2)
{
    POINT corners[5];
    BYTE types[5];
    GduRectToPoints(imageRect->left, imageRect->top, imageRect->right, imageRect->bottom, corners, types);
    if (matrix)
        MatTransformPoints(corners, matrix, 5);
    types[0] = 0x0C;
    types[1] = types[2] = types[3] = 0x44;
    types[4] = 0x48;
    WorldRect area;
    GduPointsBounds(corners, 5, &area);
    const ImageTileArguments arguments = {pair, image, kind, imageRect, matrix, part, value1, value2};
    FillPatternTile fill = {};
    fill.header.type = FillTypeVectorPattern;
    fill.tile.tileWidth = LONG(std::min<long long>(LONG_MAX, (long long)area.right - area.left + 20));
    fill.tile.tileHeight = LONG(std::min<long long>(LONG_MAX, (long long)area.top - area.bottom + 20));
    fill.tile.tileFlags = FillTileWithObject;
    fill.tileRect[0] = area.left;
    fill.tileRect[1] = area.top;
    fill.tileRect[2] = area.right;
    fill.tileRect[3] = area.bottom;
    UdxClientHooks hooks = {}, old = {};
    hooks.subPipelineProc = drawImageTile;
    hooks.user = const_cast<ImageTileArguments*>(&arguments);
    (void)m_pNext->ExchangeClientHooks(&hooks, &old);
    const UdxAttributePair tilePair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const UdxResult result = DrawPath(&tilePair, 5, corners, types, &area, nullptr);
    (void)m_pNext->ExchangeClientHooks(&old, nullptr);
    return result;
}
