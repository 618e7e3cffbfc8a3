// The laid-out characters of a single-paragraph story as geometry: where each glyph stands,
// its fill and outline, and the outline path of the glyphs and their decoration bars.
#include "text/textsplit.h"

#include "foundation/crv.h"
#include "foundation/uiutil.h"
#include "text/text_internal.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <tuple>
#include <vector>

namespace {

bool Decorated(DWORD styleWord)
{
    return (styleWord & (kTxtStyleUnderline | kTxtStyleOverline | kTxtStyleStrike)) != 0;
}

bool TakesPart(const TextCell& cell)
{
    return (cell.cellFlags & kCellRangeMark) && cell.code > 32;
}

// The fonts and glyphs of one outline: each font opened once by typeface, style word and size,
// each glyph fetched once for all its repetitions; the fonts are closed at the end.
class GlyphCache {
public:
    GlyphCache() = default;
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache()
    {
        for (const auto& entry : m_fonts)
            FMCloseFont(entry.second);
    }

    struct Glyph {
        std::vector<POINT> points;
        std::vector<BYTE> types;
    };

    // The glyph of the code in the look; null when the font or glyph cannot be had.
    const Glyph* Get(WORD code, LONG font, DWORD style, LONG size)
    {
        const auto key = std::make_tuple(code, font, style, size);
        const auto found = m_glyphs.find(key);
        if (found != m_glyphs.end())
            return &found->second;
        const FontHandle handle = Open(font, style, size);
        POINT* points = nullptr;
        BYTE* types = nullptr;
        int count = 0;
        if (!handle || !FMGetGlyphOutline(handle, code, &points, &types, &count))
            return nullptr;
        Glyph glyph;
        if (count > 0 && points && types) {
            glyph.points.assign(points, points + count);
            glyph.types.assign(types, types + count);
        }
        std::free(points);
        std::free(types);
        return &m_glyphs.emplace(key, std::move(glyph)).first->second;
    }

private:
    FontHandle Open(LONG font, DWORD style, LONG size)
    {
        const auto key = std::make_tuple(font, style, size);
        const auto found = m_fonts.find(key);
        if (found != m_fonts.end())
            return found->second;
        const FontHandle handle = FMOpenFont(nullptr, font, style, size, nullptr, 0, 1);
        if (handle)
            m_fonts.emplace(key, handle);
        return handle;
    }

    std::map<std::tuple<LONG, DWORD, LONG>, FontHandle> m_fonts;
    std::map<std::tuple<WORD, LONG, DWORD, LONG>, Glyph> m_glyphs;
};

// How the placements' rotation shapes the glyphs on a path: the two skewed path orientations
// slant the glyphs by the tangent angle instead of turning them.
// Appends the path turned by the rotation (slanted by it in a skewed path orientation) and
// moved to the place. The first node's bit 1, which the font uses to mark a glyph's start,
// means nothing in a path and is cleared.
void AppendPlaced(const std::vector<POINT>& path, const std::vector<BYTE>& types,
                  const TextOutlinePlacement& place, LONG pathOrientation,
                  std::vector<POINT>& points, std::vector<BYTE>& allTypes)
{
    if (path.empty())
        return;
    AffineMatrix m;
    MatSetIdentity(&m);
    if (place.rotation != 0 && !TxtAppendPathSkew(&m, pathOrientation, place.rotation, 0, 0))
        MatRotate(&m, place.rotation);
    MatTranslate(&m, place.x, place.y);
    const size_t start = points.size();
    points.insert(points.end(), path.begin(), path.end());
    allTypes.insert(allTypes.end(), types.begin(), types.end());
    MatTransformPoints(points.data() + start, &m, static_cast<int>(path.size()));
    allTypes[start] &= static_cast<BYTE>(~0x02);
}

} // namespace

BOOL TxtAppendPathSkew(AffineMatrix* m, LONG orientation, LONG rotation, LONG px, LONG py)
{
    constexpr LONG kPathSkewVertical = 2;
    constexpr LONG kPathSkewHorizontal = 3;
    // The tangent angle as a skew angle. Half a turn more slants the same way, so the angle is
    // taken into (-90, 90] degrees; it is held 1 degree off the vertical, where the tangent of
    // the skew grows without bound and the glyph's points would leave the coordinate range.
    constexpr long long kHalfTurn = 180000000, kLimit = 89000000;
    long long a = rotation % kHalfTurn;
    if (a > kHalfTurn / 2)
        a -= kHalfTurn;
    else if (a <= -kHalfTurn / 2)
        a += kHalfTurn;
    const Angle skew = static_cast<Angle>(std::clamp(a, -kLimit, kLimit));
    if (orientation == kPathSkewVertical)
        MatSkewAbout(m, 0, skew, px, py);
    else if (orientation == kPathSkewHorizontal)
        MatSkewAbout(m, skew, 0, px, py);
    else
        return FALSE;
    return TRUE;
}

LONG CTextPara::CountOutlineEntries() const
{
    TextAttrSet set{};
    (void)ResolveLayoutAttrs(set);
    LONG count = 0;
    for (LONG i = 0; i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        if (!TakesPart(cell))
            continue;
        LONG font = 0, size = 0;
        DWORD style = 0;
        effectiveFont(cell, set, font, style, size);
        count += Decorated(style) ? 2 : 1;
    }
    return count;
}

BOOL CTextPara::FillOutlineRecords(TextOutlineRecord* records) const
{
    TextAttrSet set{};
    (void)ResolveLayoutAttrs(set);
    for (LONG i = 0; i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        if (!TakesPart(cell))
            continue;
        const CharAttrRecord& r = recordOf(cell);
        const WFillHandle* fill = (r.flags & kCharFill) ? r.fill : set.fill;
        const WOutlineHandle* outline = (r.flags & kCharOutline) ? r.outline : set.outline;
        LONG font = 0, size = 0;
        DWORD style = 0;
        effectiveFont(cell, set, font, style, size);
        for (int entry = 0; entry < (Decorated(style) ? 2 : 1); ++entry) {
            TextOutlineRecord& record = *records++;
            record.flags = entry == 0 ? kTxtOutlineGlyph : 0;
            record.fill = fill ? TxtCopyFill(fill) : nullptr;
            record.outline = outline ? TxtCopyOutline(outline) : nullptr;
            if ((fill && !record.fill) || (outline && !record.outline))
                return FALSE;
        }
    }
    return TRUE;
}

void CTextPara::PlaceOutlineEntries(TextOutlinePlacement*& at, LONG from, LONG to, LONG x0,
                                    LONG y0, const TextJustify& justify) const
{
    TextAttrSet set{};
    (void)ResolveLayoutAttrs(set);
    for (LONG i = std::max<LONG>(from, 0); i <= std::min(to, length() - 1); ++i) {
        const TextCell& cell = *CellAt(i);
        if (!TakesPart(cell))
            continue;
        const CharAttrRecord& r = recordOf(cell);
        const POINT position = CharPosition(i, from, to, x0, y0, justify, TRUE, FALSE, set);
        LONG rotation = (r.flags & kCharRotation) ? r.rotation : set.rotation;
        if (const TextPlacement* entry = m_placements ? m_placements->At(i) : nullptr)
            rotation += entry->rotation;
        LONG font = 0, size = 0;
        DWORD style = 0;
        effectiveFont(cell, set, font, style, size);
        for (int entry = 0; entry < (Decorated(style) ? 2 : 1); ++entry)
            *at++ = TextOutlinePlacement{position.x, position.y, rotation};
    }
}

BOOL CTextPara::BuildOutlines(const TextOutlinePlacement* placements, std::vector<POINT>& points,
                              std::vector<BYTE>& types) const
{
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    GlyphCache glyphs;
    for (LONG i = 0; i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        if (!TakesPart(cell))
            continue;
        LONG font = 0, size = 0;
        DWORD style = 0;
        effectiveFont(cell, set, font, style, size);
        const GlyphCache::Glyph* glyph = glyphs.Get(cell.code, font, style, size);
        if (!glyph)
            return FALSE;
        AppendPlaced(glyph->points, glyph->types, *placements++, pathOrientation(), points, types);
        if (!Decorated(style))
            continue;
        // The bars under, over or through the character, as closed rectangles its width long.
        TextBar bars[kTxtMaxBars];
        const int count = TxtDecorationBars(style, size, 0, set, bars);
        std::vector<POINT> barPoints;
        std::vector<BYTE> barTypes;
        for (int b = 0; b < count; ++b) {
            const TextBar& bar = bars[b];
            barPoints.insert(barPoints.end(), {{0, bar.top}, {cell.width, bar.top},
                                               {cell.width, bar.bottom}, {0, bar.bottom},
                                               {0, bar.top}});
            barTypes.insert(barTypes.end(), {BYTE{NodeMoveTo | NodeClosed}, BYTE{NodeLineTo},
                                             BYTE{NodeLineTo}, BYTE{NodeLineTo},
                                             BYTE{NodeLineTo | NodeClosed}});
        }
        AppendPlaced(barPoints, barTypes, *placements++, pathOrientation(), points, types);
    }
    return TRUE;
}

BOOL CTextPara::GlyphRings(std::vector<std::vector<std::vector<POINT>>>& rings,
                           std::vector<TextGlyphKey>& keys) const
{
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    GlyphCache glyphs;
    try {
        const size_t n = static_cast<size_t>(length());
        if (rings.size() != n || keys.size() != n) {
            rings.assign(n, {});
            keys.assign(n, TextGlyphKey{});
        }
        for (LONG i = 0; i < length(); ++i) {
            const TextCell& cell = *CellAt(i);
            TextGlyphKey key;
            key.code = cell.code;
            effectiveFont(cell, set, key.font, key.style, key.size);
            TextGlyphKey& kept = keys[static_cast<size_t>(i)];
            if (kept == key && key.code != 0)
                continue;
            kept = TextGlyphKey{};
            rings[static_cast<size_t>(i)].clear();
            if (cell.code <= 32) {
                kept = key;
                continue;
            }
            const GlyphCache::Glyph* glyph = glyphs.Get(key.code, key.font, key.style, key.size);
            if (!glyph)
                return FALSE;
            const int count = static_cast<int>(glyph->points.size());
            if (count < 2) {
                kept = key;
                continue;
            }
            const int room = CrvFlatPointCount32(glyph->points.data(), glyph->types.data(), count);
            std::vector<POINT> flat(static_cast<size_t>(std::max(room, 0)));
            std::vector<BYTE> flatTypes(flat.size());
            const int made = CrvPathToPolyline(glyph->points.data(), glyph->types.data(), count,
                                               flat.data(), flatTypes.data(), room);
            auto& own = rings[static_cast<size_t>(i)];
            for (int k = 0; k < made; ++k) {
                if (CrvNodeKind(flatTypes[static_cast<size_t>(k)]) == NodeMoveTo || own.empty())
                    own.emplace_back();
                own.back().push_back(flat[static_cast<size_t>(k)]);
            }
            kept = key;
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL TxtBuildTextOutline(CTextStory* story, TextOutlineHeader* header, POINT** points,
                         BYTE** nodeTypes, TextOutlineRecord** records,
                         TextOutlinePlacement** placements)
{
    for (void** out : {reinterpret_cast<void**>(points), reinterpret_cast<void**>(nodeTypes),
                       reinterpret_cast<void**>(records), reinterpret_cast<void**>(placements)})
        if (out)
            *out = nullptr;
    if (header)
        *header = TextOutlineHeader{};
    if (!story || !story->valid() || !TxtIsSingleParagraph(story) || story->ParagraphCount() != 1 ||
        !story->LayoutThroughFrame(0))
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    LONG firstLine = 0, lastLine = -1;
    if (!story->GetFrameLines(0, FALSE, &firstLine, &lastLine))
        return FALSE;
    LONG textEnd = -1, unused = 0;
    (void)story->GetLineRange(lastLine, &unused, &textEnd);

    // The characters of the frame's lines to take: those whose handles are selected in edit
    // mode 3, else all.
    const bool picked = (story->settings()->editWord & kTxtStoryEditModeMask) == 3;
    for (LONG i = 0; i < para.length(); ++i) {
        TextCell& cell = *para.CellAt(i);
        if (i <= textEnd && (!picked || (cell.cellFlags & kCellPickMark)))
            cell.cellFlags |= kCellRangeMark;
        else
            cell.cellFlags &= ~kCellRangeMark;
    }
    const auto unmark = [&para] {
        for (LONG i = 0; i < para.length(); ++i)
            para.CellAt(i)->cellFlags &= ~kCellRangeMark;
    };
    const LONG count = para.CountOutlineEntries();
    if (count == 0) {
        unmark();
        return FALSE;
    }

    TextOutlineRecord* madeRecords = nullptr;
    TextOutlinePlacement* madePlacements = nullptr;
    POINT* madePoints = nullptr;
    BYTE* madeTypes = nullptr;
    const auto freeAll = [&] {
        if (madeRecords)
            for (TextOutlineRecord* r = madeRecords; r->flags != kTxtOutlineEnd; ++r) {
                TxtFreeFill(r->fill);
                TxtFreeOutline(r->outline);
            }
        std::free(madeRecords);
        std::free(madePlacements);
        std::free(madePoints);
        std::free(madeTypes);
    };
    const bool withPath = header && points && nodeTypes;
    BOOL ok = TRUE;
    if (records) {
        madeRecords = static_cast<TextOutlineRecord*>(std::calloc(count + 1, sizeof(TextOutlineRecord)));
        if (madeRecords) {
            madeRecords[count].flags = kTxtOutlineEnd;
            ok = para.FillOutlineRecords(madeRecords);
        }
        ok = ok && madeRecords;
    }
    if (ok && (placements || withPath)) {
        madePlacements = static_cast<TextOutlinePlacement*>(std::malloc(count * sizeof(TextOutlinePlacement)));
        ok = madePlacements != nullptr;
        TextOutlinePlacement* at = madePlacements;
        for (LONG i = firstLine; ok && i <= lastLine; ++i) {
            const TextLine& line = *story->Line(i);
            LONG start = 0, end = -1;
            (void)story->GetLineRange(i, &start, &end);
            para.PlaceOutlineEntries(at, start, end, line.x, line.y, line.justify);
            UiStepBusyCursor();
        }
    }
    if (ok && withPath) {
        std::vector<POINT> path;
        std::vector<BYTE> types;
        ok = para.BuildOutlines(madePlacements, path, types);
        TextStoryState& state = *story->state();
        if (ok && !path.empty()) {
            madePoints = static_cast<POINT*>(std::malloc(path.size() * sizeof(POINT)));
            madeTypes = static_cast<BYTE*>(std::malloc(types.size()));
            ok = madePoints && madeTypes;
            if (ok) {
                std::memcpy(madePoints, path.data(), path.size() * sizeof(POINT));
                std::memcpy(madeTypes, types.data(), types.size());
                RECT bounds{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
                for (const POINT& p : path) {
                    bounds.left = std::min(bounds.left, p.x);
                    bounds.right = std::max(bounds.right, p.x);
                    bounds.top = std::max(bounds.top, p.y);
                    bounds.bottom = std::min(bounds.bottom, p.y);
                }
                state.outlineBounds = bounds;
            }
        }
        if (ok)
            state.stateFlags |= kTxtStateOutlineCurrent;
        else
            state.stateFlags &= ~kTxtStateOutlineCurrent;
        if (ok) {
            header->pointCount = static_cast<LONG>(path.size());
            header->entryCount = count;
        }
    }
    unmark();
    if (!ok) {
        freeAll();
        if (header)
            *header = TextOutlineHeader{};
        return FALSE;
    }
    if (records)
        *records = madeRecords;
    if (placements)
        *placements = madePlacements;
    else
        std::free(madePlacements);
    if (withPath) {
        *points = madePoints;
        *nodeTypes = madeTypes;
    }
    return TRUE;
}
