// Paragraph output through a pipeline: the runs of a laid-out line, each a text run of the
// pipeline with its font and the glyphs at their positions.
#include "text/textpara.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "text/text_internal.h"
#include "udx/udx.h"

#include <algorithm>

namespace {

// Glyphs handed to the pipeline in one call at most.
constexpr int kGlyphBatch = 500;

// What a run shares: typeface, style word, size, rotation, fill and outline.
struct RunKey {
    LONG font = 0;
    DWORD styleWord = 0;
    LONG size = 0;
    LONG rotation = 0;
    const FillRecord* fill = nullptr;
    const OutlineRecord* outline = nullptr;

    bool operator==(const RunKey& o) const
    {
        return font == o.font && styleWord == o.styleWord && size == o.size &&
               rotation == o.rotation && fill == o.fill && outline == o.outline;
    }
};

bool outlineVisible(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone;
}

// Whether the pass draws a run with this key, and with which attribute pair.
bool pairForPass(const TextRenderPass& pass, const RunKey& key, OutlineRecord& blackOutline,
                 UdxAttributePair& pair)
{
    pair = pass.passThrough ? *pass.passThrough : UdxAttributePair{};
    pair.fill = nullptr;
    pair.outline = nullptr;
    if (pass.pass == kTxtPassFill) {
        pair.fill = pass.blackFill ? pass.blackFill : key.fill;
        return pair.fill && pair.fill->type != FillTypeNone;
    }
    if (!outlineVisible(key.outline))
        return false;
    const bool behind = (key.outline->flags & OutlineBehindFill) != 0;
    if (behind != (pass.pass == kTxtPassOutlineBehind))
        return false;
    pair.outline = key.outline;
    if (pass.blackOutline) {
        blackOutline = *key.outline;
        ClrInitCmykBlack(&blackOutline.color);
        pair.outline = &blackOutline;
    }
    return true;
}

} // namespace

BOOL CTextPara::RenderLine(const TextRenderPass& pass, LONG from, LONG to, LONG x, LONG y,
                           const TextJustify& justify, BOOL hyphen) const
{
    if (!pass.output)
        return FALSE;
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    from = std::max<LONG>(from, 0);
    to = std::min<LONG>(to, length() - 1);
    // The last visible character of the line, after which an automatic hyphen is drawn.
    LONG lastVisible = -1;
    for (LONG i = to; i >= from && lastVisible < 0; --i)
        if (CellAt(i)->code > 32)
            lastVisible = i;

    const auto keyOf = [&](LONG offset) {
        const TextCell& cell = *CellAt(offset);
        const CharAttrRecord& r = recordOf(cell);
        RunKey key;
        effectiveFont(cell, set, key.font, key.styleWord, key.size);
        key.rotation = (r.flags & kCharRotation) ? r.rotation : set.rotation;
        if (const TextPlacement* entry = m_placements ? m_placements->At(offset) : nullptr)
            key.rotation += entry->rotation;
        const WFillHandle* fill = (r.flags & kCharFill) ? r.fill : set.fill;
        const WOutlineHandle* outline = (r.flags & kCharOutline) ? r.outline : set.outline;
        key.fill = fill ? fill->GetRecord() : nullptr;
        key.outline = outline ? outline->GetRecord() : nullptr;
        return key;
    };

    BOOL ok = TRUE;
    WORD codes[kGlyphBatch];
    POINT positions[kGlyphBatch];
    LONG i = from;
    while (i <= to) {
        if (CellAt(i)->code <= 32) {
            ++i;
            continue;
        }
        const RunKey key = keyOf(i);
        LONG runEnd = i;
        while (runEnd + 1 <= to && (CellAt(runEnd + 1)->code <= 32 || keyOf(runEnd + 1) == key))
            ++runEnd;
        OutlineRecord blackOutline{};
        UdxAttributePair pair{};
        if (pairForPass(pass, key, blackOutline, pair)) {
            UdxResult result = UdxBeginTextRun(pass.output, &pair, pass.transform, pass.bounds);
            if (result == UdxOk)
                result = UdxSelectFont(pass.output, &pair, key.font, static_cast<LONG>(key.styleWord),
                                       key.size, key.rotation);
            int queued = 0;
            const auto flush = [&] {
                if (queued > 0 && result == UdxOk)
                    result = UdxDrawGlyphs(pass.output, queued, codes, positions);
                queued = 0;
            };
            const auto queue = [&](WORD code, POINT at) {
                if (queued == kGlyphBatch)
                    flush();
                codes[queued] = code;
                positions[queued] = at;
                ++queued;
            };
            for (LONG c = i; c <= runEnd && result == UdxOk; ++c) {
                const TextCell& cell = *CellAt(c);
                if (cell.code <= 32)
                    continue;
                const BOOL withOffsets = pass.pass != kTxtPassOutlineBehind;
                queue(cell.code, CharPosition(c, from, to, x, y, justify, withOffsets, FALSE, set));
                if (hyphen && c == lastVisible) {
                    POINT after = CharPosition(c + 1, from, to, x, y, justify, FALSE, FALSE, set);
                    after.y = CharPosition(c, from, to, x, y, justify, withOffsets, FALSE, set).y;
                    queue('-', after);
                }
            }
            flush();
            const UdxResult ended = UdxEndTextRun(pass.output);
            if (result != UdxOk || ended != UdxOk)
                ok = FALSE;
        }
        i = runEnd + 1;
    }
    return ok;
}
