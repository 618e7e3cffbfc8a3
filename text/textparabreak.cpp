// Line breaking and justification of a paragraph: fitting cells into a width, tab widths,
// break opportunities (white space, hyphens, double-byte characters, the hyphenator), the
// Japanese line rules, alignment and the spreading of a justified line's slack.
#include "text/text_internal.h"
#include "text/textpara.h"
#include "text/textparacontext.h"

#include <algorithm>

namespace {

bool inList(const WORD* list, LONG count, LONG capacity, WORD code)
{
    count = std::clamp(count, LONG{0}, capacity);
    return std::find(list, list + count, code) != list + count;
}

} // namespace

LONG CTextPara::FitCells(LONG start, LONG width, LONG& fitted, BOOL& hasTab, BOOL zeroTabs,
                         BOOL onPath, const TextAttrSet& set)
{
    fitted = 0;
    hasTab = FALSE;
    const CTextEnv* e = env();
    const TextLayoutBlock* layout = m_settings ? &m_settings->layout : nullptr;
    const bool hangList = e && (e->flags & kTxtEnvJapanese) && layout &&
                          (layout->blockFlags & kTxtLayoutList3);
    // A story that sizes itself to its text never wraps.
    const bool neverWraps = m_settings && (m_settings->flags & kTxtStorySingleParagraph) &&
                            !(m_settings->flags & kTxtStoryFixedSize);
    long long before = 0; // advances of the cells that fit
    long long accumulated = 0;
    LONG i = std::max(start, LONG{0});
    for (; i < length(); ++i) {
        TextCell& cell = *CellAt(i);
        if (cell.code == 13 && i > start && !onPath)
            break;
        if (cell.code == 9) {
            hasTab = TRUE;
            if (zeroTabs)
                cell.width = 0;
        }
        const long long own = (cell.code < 32 && cell.code != 9) ? 0 : cell.width;
        // White space hangs past the margin, and so do the characters of the hanging list.
        const bool tested = !(cell.code <= 32 && cell.code != 9) &&
                            !(hangList && inList(layout->list3, layout->list3Length, 52,
                                                 cell.code)) &&
                            !neverWraps;
        if (tested && before + own > width)
            break;
        accumulated = before + own;
        before += (cell.code < 32 && cell.code != 9) ? 0 : Advance(i, TextJustify{}, set);
    }
    fitted = TxtClampLong(accumulated);
    return i;
}

TextTabFound CTextPara::FindTabStop(LONG x, const TextAttrSet& set)
{
    TextTabFound found;
    found.position = x;
    const LONG count = std::clamp<LONG>(set.tabCount, 0, kTxtMaxTabStops);
    for (LONG i = 0; i < count; ++i) {
        if (set.tabStops[i].position > x) {
            found.position = set.tabStops[i].position;
            found.kind = set.tabStops[i].kind;
            found.leader = set.tabStops[i].leader;
            found.index = i;
            break;
        }
    }
    return found;
}

LONG CTextPara::TabWidths(LONG start, LONG end, LONG indent, BOOL centreOrRight,
                          const TextAttrSet& set)
{
    const TextJustify none;
    const LONG last = std::min(end, length());
    for (LONG t = std::max(start, LONG{0}); t < last; ++t) {
        TextCell& tab = *CellAt(t);
        if (tab.code != 9)
            continue;
        if (centreOrRight) {
            tab.width = std::max(spaceWidthAt(t), LONG{0});
            continue;
        }
        // The text the tab places runs to the next tab, without its trailing white space.
        LONG textEnd = t + 1;
        while (textEnd < last && CellAt(textEnd)->code != 9)
            ++textEnd;
        while (textEnd > t + 1 && CellAt(textEnd - 1)->code <= 32)
            --textEnd;
        tab.width = 0;
        const auto xAt = [&](LONG offset) {
            return static_cast<long long>(
                CharPosition(offset, start, offset, indent, 0, none, FALSE, FALSE, set).x);
        };
        const long long tabX = xAt(t);
        const long long textStartX = xAt(t + 1);
        const long long textEndX = xAt(textEnd);
        const TextTabFound stop = FindTabStop(TxtClampLong(tabX), set);
        long long width = 0;
        switch (stop.kind) {
        case 1:
            width = stop.position - textEndX;
            break;
        case 2:
            width = stop.position - (textEndX - ((textEndX - textStartX) >> 1));
            break;
        case 3: {
            width = stop.position - textEndX;
            for (LONG i = t + 1; i < textEnd; ++i) {
                if (m_context && CellAt(i)->code == m_context->decimalChar) {
                    width = stop.position - xAt(i);
                    break;
                }
            }
            break;
        }
        default:
            width = stop.position - tabX;
            break;
        }
        tab.width = TxtClampLong(std::max(width, 0LL));
    }
    return end;
}

LONG CTextPara::KinsokuAdjust(LONG start, LONG v) const
{
    if (!m_settings)
        return v;
    const TextLayoutBlock& layout = m_settings->layout;
    const bool list1 = (layout.blockFlags & kTxtLayoutList1) != 0;
    const bool list2 = (layout.blockFlags & kTxtLayoutList2) != 0;
    if (!list1 && !list2)
        return v;
    while (v >= start && v < length()) {
        const TextCell* next = CellAt(v + 1);
        const bool noBegin = list1 && next && inList(layout.list1, layout.list1Length, 152,
                                                      next->code);
        const bool noEnd = list2 && inList(layout.list2, layout.list2Length, 52,
                                           CellAt(v)->code);
        if (!noBegin && !noEnd)
            break;
        --v;
    }
    return v;
}

BOOL CTextPara::BreakLine(LONG start, LONG width, TextLineBreak& result, BOOL firstSegment,
                          BOOL lastSegment, BOOL onPath)
{
    result = TextLineBreak{};
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    return breakLine(start, width, result, firstSegment, lastSegment, onPath, TRUE, set);
}

BOOL CTextPara::breakLine(LONG b, LONG width, TextLineBreak& result, BOOL firstSegment,
                          BOOL lastSegment, BOOL onPath, BOOL mayRebreak, const TextAttrSet& set)
{
    result = TextLineBreak{};
    const bool single = m_settings && (m_settings->flags & kTxtStorySingleParagraph);
    if (b < 0 || (b >= length() && length() > 0))
        return FALSE;
    long long w = width;
    if (w <= 0) {
        if (!single)
            return FALSE;
        w = 0;
    }
    if (firstSegment) {
        const TextCell* first = CellAt(0);
        if (b == 0)
            result.indent = (first && TxtCellKind(*first) == kCellKindBullet) ? set.bulletIndent
                                                                               : set.firstIndent;
        else
            result.indent = set.leftIndent;
        // An indent never pushes a line's first character out of its column: an indent as wide
        // as the column (a first-line indent of 4020 points, say) would leave the paragraph
        // and all the text after it without a place, so it stops where the first character
        // still fits.
        if (!single && result.indent > 0 && b < length()) {
            const long long room = w - (lastSegment ? set.rightIndent : 0) - CellAt(b)->width;
            if (result.indent > room)
                result.indent = TxtClampLong(std::max(room, 0LL));
        }
        w -= result.indent;
    }
    if (lastSegment)
        w -= set.rightIndent;
    if (w <= 0) {
        if (!single)
            return FALSE;
        w = 0;
    }
    const LONG left = TxtClampLong(w);
    if (length() == 0)
        return finishLine(b, -1, firstSegment, lastSegment, FALSE, left, width, result, onPath,
                          mayRebreak, set);

    LONG fitted = 0;
    BOOL hasTab = FALSE;
    LONG fitEnd = FitCells(b, left, fitted, hasTab, TRUE, onPath, set);
    if (fitEnd <= b)
        return FALSE;
    if (hasTab && !single) {
        (void)TabWidths(b, fitEnd, result.indent, set.alignment == 2 || set.alignment == 3, set);
        fitEnd = FitCells(b, left, fitted, hasTab, FALSE, onPath, set);
        if (fitEnd <= b)
            return FALSE;
    }
    const auto finish = [&](LONG end, BOOL hyphen) {
        return finishLine(b, end, firstSegment, lastSegment, hyphen, left, width, result, onPath,
                          mayRebreak, set);
    };
    if (fitEnd >= length())
        return finish(length() - 1, FALSE);
    const LONG u = fitEnd - 1;
    if (single || CellAt(u)->code <= 32 || CellAt(u + 1)->code == 13)
        return finish(u, FALSE);

    // The last white space, hyphen or double-byte character of the fitted part stays on the
    // line and the line breaks after it.
    LONG v = u;
    while (v > b && CellAt(v)->code > 32 && CellAt(v)->code != '-' && !IsDoubleByte(v))
        --v;
    // The cell at b is not examined: v == b means no opportunity.
    const bool found = v > b;
    if (set.hyphenate && CellAt(v)->code != '-' && !IsDoubleByte(v)) {
        const LONG end = hyphenateAt(b, v, u, left, set);
        if (end >= b)
            return finish(end, TRUE);
    }
    if (found) {
        if (IsDoubleByte(v)) {
            // The line rules never empty a line: a break they would move before the line's
            // first character stays where it was.
            const LONG adjusted = KinsokuAdjust(b, v);
            if (adjusted >= b)
                v = adjusted;
        }
        return finish(v, FALSE);
    }
    const CTextEnv* e = env();
    const DWORD fewest = e ? e->host.word0 : 0;
    if (static_cast<DWORD>(u - b + 1) < fewest)
        return FALSE;
    return finish(u, FALSE);
}

LONG CTextPara::hyphenateAt(LONG b, LONG v, LONG u, LONG width, const TextAttrSet& set)
{
    const CTextEnv* e = env();
    if (!e || !e->hyphenator || !m_context || !e->hyphenator->Load())
        return -1;
    LONG ws = v;
    while (ws <= u && CellAt(ws)->code <= 32)
        ++ws;
    if (ws > u)
        return -1;
    const long long wordX = advanceSum(b, ws, TextJustify{}, set);
    if (wordX >= static_cast<long long>(width) - set.hyphenZone)
        return -1;
    const WORD firstCode = CellAt(ws)->code;
    if (!set.hyphenateCaps && firstCode >= 'A' && firstCode <= 'Z')
        return -1;
    // A word longer than the buffer is not hyphenated.
    LONG length = 0;
    for (LONG i = ws; i < this->length() && CellAt(i)->code > 32; ++i) {
        if (length == CTextParaContext::kWordBufferLength)
            return -1;
        m_context->wordBuffer[length++] = CellAt(i)->code;
    }
    m_context->wordLength = length;
    const long long minBefore = set.hyphenMinBefore;
    const long long minAfter = set.hyphenMinAfter;
    if (length < std::max<long long>(set.hyphenMinWord, minBefore + minAfter))
        return -1;
    // Give characters back while the hyphen would not fit after them.
    LONG j = u - ws + 1;
    while (j > 4) {
        const long long fit = static_cast<long long>(wordX) + runWidth(ws, ws + j - 1, set);
        if (width - fit >= recordOf(*CellAt(ws + j - 1)).hyphenWidth)
            break;
        --j;
    }
    const long long limit = std::min<long long>(j, length - minAfter);
    if (limit < minBefore)
        return -1;
    const LONG h = e->hyphenator->Hyphenate(m_context->wordBuffer, length,
                                            static_cast<LONG>(limit));
    // A position outside the limit would put the line past its width: it is not taken.
    if (h < minBefore || h < 1 || h > limit)
        return -1;
    return ws + h - 1;
}

BOOL CTextPara::FinishLine(LONG start, LONG end, BOOL firstSegment, BOOL lastSegment, BOOL hyphen,
                           LONG widthLeft, LONG widthGiven, TextLineBreak& result, BOOL onPath)
{
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    return finishLine(start, end, firstSegment, lastSegment, hyphen, widthLeft, widthGiven,
                      result, onPath, TRUE, set);
}

BOOL CTextPara::finishLine(LONG start, LONG end, BOOL firstSegment, BOOL lastSegment, BOOL hyphen,
                           LONG widthLeft, LONG widthGiven, TextLineBreak& result, BOOL onPath,
                           BOOL mayRebreak, const TextAttrSet& set)
{
    end = std::min(end, length() - 1);
    LONG e = end;
    while (e > start && CellAt(e)->code <= 32)
        --e;
    long long natural = runWidth(start, e, set);
    if (hyphen && CellAt(e))
        natural += recordOf(*CellAt(e)).hyphenWidth;
    result.end = end;
    result.naturalWidth = TxtClampLong(natural);
    result.whiteWidth = runWidth(start, end, set);
    result.hyphen = hyphen;
    result.justify = TextJustify{};
    if (end < start)
        return TRUE;

    const bool single = m_settings && (m_settings->flags & kTxtStorySingleParagraph);
    const bool fixed = m_settings && (m_settings->flags & kTxtStoryFixedSize);
    long long slack = std::max(static_cast<long long>(widthLeft) - natural, 0LL);
    // A story that sizes itself anchors its text at the frame's left edge.
    if (single && !fixed && set.alignment <= 3)
        slack = -natural;
    long long indent = result.indent;
    switch (set.alignment) {
    case 2:
        indent += slack >> 1;
        break;
    case 3:
        indent += slack;
        break;
    case 4:
    case 5:
        if (single || end < length() - 1 || set.alignment == 5)
            Justify(start, e, TxtClampLong(slack), result.justify, set);
        break;
    case 1: {
        // Ink reaching left of the line start (italic overhang, rotation, offsets) is pulled in.
        RECT box{};
        (void)RangeBox(start, end, result.justify, 0, 0, box, FALSE, set);
        const LONG overhang = box.left;
        indent -= overhang;
        if (!single && overhang < 0 && mayRebreak &&
            static_cast<long long>(widthGiven) + overhang < natural) {
            // Broken once more with the room the overhang takes; that line keeps its overhang.
            return breakLine(start, TxtClampLong(static_cast<long long>(widthGiven) + overhang),
                             result, firstSegment, lastSegment, onPath, FALSE, set);
        }
        break;
    }
    default:
        break;
    }
    result.indent = TxtClampLong(indent);
    return TRUE;
}

void CTextPara::Justify(LONG start, LONG e, LONG slack, TextJustify& justify,
                        const TextAttrSet& set) const
{
    justify = TextJustify{};
    LONG from = std::max(start, LONG{0});
    for (LONG i = from; i <= e && i < length(); ++i)
        if (CellAt(i)->code == 9 || CellAt(i)->code == 13)
            from = i + 1;
    justify.justifyStart = from - 1;
    long long letters = 0;
    long long points = 0;
    long long spaceSum = 0;
    for (LONG i = from; i <= e && i < length(); ++i) {
        const BOOL doubleByte = IsDoubleByte(i);
        if (i == e && doubleByte)
            break;
        if (CellAt(i)->code > 32 && !doubleByte) {
            ++letters;
        } else {
            ++points;
            spaceSum += spaceWidthAt(i);
        }
    }
    if (points == 0) {
        justify.letterExtra = letters > 1 ? TxtClampLong(slack / (letters - 1)) : 0;
        return;
    }
    const double average = static_cast<double>(spaceSum) / static_cast<double>(points);
    const LONG spaceLimit = TxtRoundLong(
        (static_cast<double>(std::max(set.wordSpacing, set.maxWordSpacing)) -
         std::min(set.wordSpacing, set.minWordSpacing)) *
        1e-6 * average);
    const LONG letterLimit =
        TxtRoundLong(std::max(set.letterSpacing, set.maxLetterSpacing) * 1e-6 * average);
    long long spaceExtra = slack / points;
    long long letterExtra = 0;
    if (spaceExtra > spaceLimit) {
        letterExtra = letters > 1 ? (slack - points * spaceLimit) / (letters - 1) : 0;
        letterExtra = std::min<long long>(letterExtra, letterLimit);
        spaceExtra = (slack - (letters - 1) * letterExtra) / points;
    }
    justify.spaceExtra = TxtClampLong(spaceExtra);
    justify.letterExtra = TxtClampLong(letterExtra);
}
