// Paragraph output through a pipeline: the runs of a laid-out line, each a text run of the
// pipeline with its font and the glyphs at their positions.
#include "text/textpara.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "text/text_internal.h"
#include "text/textstory.h"
#include "udx/udx.h"
#include "udx/udxstage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Glyphs handed to the pipeline in one call at most.
constexpr int kGlyphBatch = 500;

// What a run shares: typeface, style word, size, rotation, fill and outline. A character
// slanted instead of turned (a skewed orientation on a path) is a run of its own: the slant is
// about its own place.
struct RunKey {
    LONG font = 0;
    DWORD styleWord = 0;
    LONG size = 0;
    LONG rotation = 0;
    const FillRecord* fill = nullptr;
    const OutlineRecord* outline = nullptr;
    LONG slanted = -1; // the offset of the slanted character

    bool operator==(const RunKey& o) const
    {
        return font == o.font && styleWord == o.styleWord && size == o.size &&
               rotation == o.rotation && fill == o.fill && outline == o.outline &&
               slanted == o.slanted;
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

// A bar as a closed path through the frame's transform, from x0 to x1.
BOOL DrawBar(const TextRenderPass& pass, const UdxAttributePair& pair, const TextBar& bar, LONG x0,
             LONG x1)
{
    POINT points[5] = {{x0, bar.top}, {x1, bar.top}, {x1, bar.bottom}, {x0, bar.bottom}, {x0, bar.top}};
    if (pass.transform)
        MatTransformPoints(points, pass.transform, 5);
    // A closed subpath carries the close flag on its move and on its last node.
    static const BYTE types[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine,
                                  UdxNodeLine | UdxNodeClose};
    return UdxDrawPath(pass.output, &pair, 5, points, types, pass.bounds, nullptr) == UdxOk;
}

} // namespace

// The decoration groups of the style word: underline, overline, strike-through, 3 bits each
// from bit 18; each names up to two of its four line records.
int TxtDecorationBars(DWORD styleWord, LONG size, LONG y, const TextAttrSet& set,
                      TextBar bars[kTxtMaxBars])
{
    constexpr int kBarGroupShift = 18;
    constexpr int kBarGroups = 3;
    constexpr int kBarSpecsPerGroup = 4;
    constexpr int kPositionShift = 27; // bits 27-28: 1 superscript, 2 subscript
    // A bar offset or thickness: millionths of the size (rounded half up) for unit 0, else
    // world units.
    const auto length = [](const TextLineRecord& spec, LONG value, LONG barSize) {
        if (spec.unit != 0)
            return value;
        return TxtClampLong(static_cast<long long>(std::floor(value * 1e-6 * barSize + 0.5)));
    };
    const DWORD position = (styleWord >> kPositionShift) & 3u;
    if (position == 1 || position == 2) {
        y = TxtClampLong(static_cast<long long>(y) + (position == 1 ? size * 5LL / 10 : -(size * 2LL / 10)));
        size /= 2;
    }
    int count = 0;
    for (int g = 0; g < kBarGroups; ++g) {
        const DWORD v = (styleWord >> (kBarGroupShift + 3 * g)) & 7u;
        if (v == 0 || v > 6)
            continue;
        // 1-2 the first record, 3-4 the second, 5-6 the third and fourth; even values leave
        // white space out.
        const TextLineRecord* specs = &set.lineTable[g * kBarSpecsPerGroup];
        const int first = v <= 2 ? 0 : v <= 4 ? 1 : 2;
        for (int b = 0; b < (v >= 5 ? 2 : 1); ++b) {
            const TextLineRecord& spec = specs[first + b];
            TextBar& bar = bars[count++];
            bar.group = g;
            bar.top = TxtClampLong(static_cast<long long>(y) + length(spec, spec.offset, size));
            bar.bottom = TxtClampLong(static_cast<long long>(bar.top) - length(spec, spec.thickness, size));
            bar.wordsOnly = v % 2 == 0;
        }
    }
    return count;
}

BOOL CTextPara::RenderLine(const TextRenderPass& pass, LONG from, LONG to, LONG x, LONG indent, LONG y,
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

    // On a path in a skewed orientation the characters are slanted by their turn instead.
    const bool skewed = m_placements && (m_pathOrientation == 2 || m_pathOrientation == 3);
    const auto keyOf = [&](LONG offset) {
        const TextCell& cell = *CellAt(offset);
        const CharAttrRecord& r = recordOf(cell);
        RunKey key;
        effectiveFont(cell, set, key.font, key.styleWord, key.size);
        key.rotation = (r.flags & kCharRotation) ? r.rotation : set.rotation;
        if (const TextPlacement* entry = m_placements ? m_placements->At(offset) : nullptr)
            key.rotation += entry->rotation;
        if (skewed && key.rotation != 0 && cell.code > 32)
            key.slanted = offset;
        const WFillHandle* fill = (r.flags & kCharFill) ? r.fill : set.fill;
        const WOutlineHandle* outline = (r.flags & kCharOutline) ? r.outline : set.outline;
        key.fill = fill ? fill->GetRecord() : nullptr;
        key.outline = outline ? outline->GetRecord() : nullptr;
        return key;
    };

    BOOL ok = TRUE;
    if (pass.pass == kTxtPassBars) {
        // The blanks that end the line carry no bar.
        LONG last = to;
        while (last >= from && CellAt(last)->code <= 32)
            --last;
        const auto xOf = [&](LONG offset) {
            return CharPosition(offset, from, to, x, y, justify, TRUE, FALSE, set).x;
        };
        LONG i = from;
        while (i <= last) {
            if (CellAt(i)->code <= 32) {
                ++i;
                continue;
            }
            const RunKey key = keyOf(i);
            LONG runEnd = i;
            while (runEnd + 1 <= last &&
                   (CellAt(runEnd + 1)->code <= 32 || keyOf(runEnd + 1) == key))
                ++runEnd;
            OutlineRecord unused{};
            UdxAttributePair pair{};
            TextRenderPass fillPass = pass;
            fillPass.pass = kTxtPassFill;
            if (key.styleWord & (kTxtStyleUnderline | kTxtStyleOverline | kTxtStyleStrike) &&
                pairForPass(fillPass, key, unused, pair)) {
                TextBar bars[kTxtMaxBars];
                const int barCount = TxtDecorationBars(key.styleWord, key.size, y, set, bars);
                // Group by group: each segment of the run gets the bars of the group.
                for (int k = 0; k < barCount;) {
                    int groupEnd = k + 1;
                    while (groupEnd < barCount && bars[groupEnd].group == bars[k].group)
                        ++groupEnd;
                    const bool wordsOnly = bars[k].wordsOnly;
                    LONG segment = i;
                    while (segment <= runEnd) {
                        LONG segmentEnd = runEnd;
                        if (wordsOnly) {
                            while (segment <= runEnd && CellAt(segment)->code <= 32)
                                ++segment;
                            if (segment > runEnd)
                                break;
                            segmentEnd = segment;
                            while (segmentEnd + 1 <= runEnd && CellAt(segmentEnd + 1)->code > 32)
                                ++segmentEnd;
                        }
                        const LONG x0 = xOf(segment);
                        long long x1 = static_cast<long long>(xOf(segmentEnd)) +
                                       CellAt(segmentEnd)->width;
                        // A bar that ends the line runs on under its automatic hyphen.
                        if (hyphen && segmentEnd == last)
                            x1 += recordOf(*CellAt(segmentEnd)).hyphenWidth;
                        for (int b = k; b < groupEnd; ++b)
                            if (!DrawBar(pass, pair, bars[b], x0, TxtClampLong(x1)))
                                ok = FALSE;
                        segment = segmentEnd + 1;
                    }
                    k = groupEnd;
                }
            }
            i = runEnd + 1;
        }
        return ok;
    }
    WORD codes[kGlyphBatch];
    POINT positions[kGlyphBatch];
    // Vertical text on a Japanese system centres each character on the line's ascent
    // (CharPosition tells when that applies); edit mode 2 never does.
    const BOOL centre = !m_settings || (m_settings->editWord & 7u) != 2;
    // A tab whose stop has a leader fills its space with the style's tab character, one every
    // that character's width times (tabOption + 1), from the space's end back towards its
    // start and never at or before the start: the positions, last first.
    // The stop a tab reaches is the one layout gave it: measured from the line's indent before
    // the alignment moved the line (a left-aligned line was moved by the ink reaching left of
    // its start), without the column's place or the justification's extra space; the tabs of
    // centred and right-aligned lines reach no stop.
    const bool tabsReachStops = set.alignment != 2 && set.alignment != 3;
    LONG tabIndent = indent;
    if (set.alignment == 1) {
        RECT box{};
        (void)RangeBox(from, to, justify, 0, 0, box, FALSE, set);
        tabIndent = TxtClampLong(static_cast<long long>(indent) + box.left);
    }
    const auto leaderPositions = [&](LONG offset) {
        std::vector<LONG> at;
        const TextCell& cell = *CellAt(offset);
        if (cell.code != 9 || !tabsReachStops)
            return at;
        const LONG start = CharPosition(offset, from, to, x, y, justify, FALSE, FALSE, set).x;
        const LONG end = CharPosition(offset + 1, from, to, x, y, justify, FALSE, FALSE, set).x;
        const long long step = static_cast<long long>(recordOf(cell).decimalWidth) * (set.tabOption + 1);
        const LONG measured = CharPosition(offset, from, offset, tabIndent, 0, TextJustify{}, FALSE, FALSE, set).x;
        if (FindTabStop(measured, set).leader == 0 || step <= 0)
            return at;
        for (long long p = static_cast<long long>(end) - step; p > start; p -= step)
            at.push_back(static_cast<LONG>(p));
        return at;
    };
    // The marks of invisible characters show in these passes only when the story asks for them
    // in every pass.
    const bool marks = m_settings && (m_settings->flags & kTxtStoryShowMarksAlways);
    const BOOL printOutput = TxtIsPrintOutput(pass.output);
    const auto marksOf = [&](LONG offset, WORD codesOut[2], POINT placesOut[2]) {
        return marks ? invisibleMarks(offset, from, to, x, y, justify, set, printOutput, codesOut, placesOut) : 0;
    };
    const auto drawn = [&](LONG offset) {
        WORD unusedCodes[2];
        POINT unusedPlaces[2];
        return CellAt(offset)->code > 32 || !leaderPositions(offset).empty() ||
               marksOf(offset, unusedCodes, unusedPlaces) > 0;
    };
    LONG i = from;
    while (i <= to) {
        if (!drawn(i)) {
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
            // A slanted character: the slant about its place, then the frame's transform.
            AffineMatrix slant;
            const AffineMatrix* transform = pass.transform;
            if (key.slanted >= 0) {
                const BOOL withOffsets = pass.pass != kTxtPassOutlineBehind;
                const POINT at = CharPosition(key.slanted, from, to, x, y, justify, withOffsets, centre, set);
                MatSetIdentity(&slant);
                (void)TxtAppendPathSkew(&slant, m_pathOrientation, key.rotation, at.x, at.y);
                if (pass.transform)
                    MatMultiply(&slant, pass.transform);
                transform = &slant;
            }
            UdxResult result = UdxBeginTextRun(pass.output, &pair, transform, pass.bounds);
            if (result == UdxOk)
                result = UdxSelectFont(pass.output, &pair, key.font, static_cast<LONG>(key.styleWord),
                                       key.size, key.slanted >= 0 ? 0 : key.rotation);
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
                const BOOL withOffsets = pass.pass != kTxtPassOutlineBehind;
                if (cell.code <= 32) {
                    const LONG baseline = CharPosition(c, from, to, x, y, justify, withOffsets, centre, set).y;
                    for (LONG leaderX : leaderPositions(c))
                        queue(set.decimalTabChar, POINT{leaderX, baseline});
                } else {
                    const POINT at = CharPosition(c, from, to, x, y, justify, withOffsets, centre, set);
                    queue(cell.code, at);
                    if (hyphen && c == lastVisible) {
                        POINT after = CharPosition(c + 1, from, to, x, y, justify, FALSE, FALSE, set);
                        after.y = at.y;
                        queue('-', after);
                    }
                }
                WORD markCodes[2];
                POINT markPlaces[2];
                const int markCount = marksOf(c, markCodes, markPlaces);
                for (int m = 0; m < markCount; ++m)
                    queue(markCodes[m], markPlaces[m]);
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
