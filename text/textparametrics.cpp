// What a paragraph tells line layout about its characters: the attributes layout reads, the
// advance of each cell, the size and ascent of a range, where a character lies and the ink box
// of a range. Everything here works from the stored cell widths and record metrics.
#include "text/text_internal.h"
#include "text/textpara.h"
#include "text/textparacontext.h"

#include <algorithm>
#include <cmath>

namespace {

// Paragraph attributes layout reads that an edit attribute set may override, by mark.
struct LayoutLongField {
    DWORD mark;
    LONG TextAttrSet::*field;
};
const LayoutLongField kLayoutLongFields[] = {
    {kTxtMarkFont, &TextAttrSet::font},
    {kTxtMarkSize, &TextAttrSet::size},
    {kTxtMarkRotation, &TextAttrSet::rotation},
    {kTxtMarkHorzOffset, &TextAttrSet::horzOffset},
    {kTxtMarkVertOffset, &TextAttrSet::vertOffset},
    {kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing},
    {kTxtMarkWideSpacing, &TextAttrSet::wideSpacing},
    {kTxtMarkWordSpacing, &TextAttrSet::wordSpacing},
    {kTxtMarkMaxLetterSpacing, &TextAttrSet::maxLetterSpacing},
    {kTxtMarkMinWordSpacing, &TextAttrSet::minWordSpacing},
    {kTxtMarkMaxWordSpacing, &TextAttrSet::maxWordSpacing},
    {kTxtMarkBulletIndent, &TextAttrSet::bulletIndent},
    {kTxtMarkRightIndent, &TextAttrSet::rightIndent},
    {kTxtMarkFirstIndent, &TextAttrSet::firstIndent},
    {kTxtMarkLeftIndent, &TextAttrSet::leftIndent},
};

// The corners of a box rotated by angle (millionths of a degree) about (cx, cy), bounded.
void rotateBox(RECT& box, LONG angle, LONG cx, LONG cy)
{
    const double radians = static_cast<double>(angle) * 1e-6 * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const LONG xs[2] = {box.left, box.right};
    const LONG ys[2] = {box.top, box.bottom};
    RECT out{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    for (LONG x : xs) {
        for (LONG y : ys) {
            const double dx = static_cast<double>(x) - cx;
            const double dy = static_cast<double>(y) - cy;
            const LONG rx = TxtRoundLong(cx + dx * c - dy * s);
            const LONG ry = TxtRoundLong(cy + dx * s + dy * c);
            out.left = std::min(out.left, rx);
            out.right = std::max(out.right, rx);
            out.top = std::max(out.top, ry);
            out.bottom = std::min(out.bottom, ry);
        }
    }
    box = out;
}

} // namespace

BOOL CTextPara::ResolveLayoutAttrs(TextAttrSet& set) const
{
    if (!ResolveStyle(set))
        return FALSE;
    if (!m_settings || !(m_settings->flags & kTxtStoryEditAttrsInForce) || !m_settings->editAttrs)
        return TRUE;
    const TextAttrSet& e = *m_settings->editAttrs;
    for (const LayoutLongField& f : kLayoutLongFields)
        if (e.marks & f.mark)
            set.*f.field = e.*f.field;
    for (DWORD mark = kTxtMarkFace; mark <= kTxtMarkStyleBit31; mark <<= 1) {
        if (e.marks & mark) {
            const DWORD field = TxtStyleFieldOfMark(mark);
            set.styleWord = (set.styleWord & ~field) | (e.styleWord & field);
        }
    }
    if (e.marks & kTxtMarkAlignment)
        set.alignment = e.alignment;
    if (e.marks & kTxtMarkTabs) {
        set.tabCount = e.tabCount;
        set.tabOption = e.tabOption;
        set.decimalTabChar = e.decimalTabChar;
        std::copy(std::begin(e.tabStops), std::end(e.tabStops), std::begin(set.tabStops));
    }
    if (e.marks & kTxtMarkHyphenation) {
        set.hyphenate = e.hyphenate;
        set.hyphenateCaps = e.hyphenateCaps;
        set.hyphenMinWord = e.hyphenMinWord;
        set.hyphenMinBefore = e.hyphenMinBefore;
        set.hyphenMinAfter = e.hyphenMinAfter;
        set.hyphenZone = e.hyphenZone;
    }
    return TRUE;
}

BOOL CTextPara::Measure(LONG from, LONG to)
{
    return remeasure(from < 0 ? 0 : from, to >= length() ? length() - 1 : to);
}

LONG CTextPara::spaceWidthAt(LONG offset) const
{
    if (length() == 0)
        return m_records.Record(0).spaceWidth;
    if (offset >= length())
        offset = length() - 1;
    if (offset < 0)
        offset = 0;
    return recordOf(*CellAt(offset)).spaceWidth;
}

LONG CTextPara::cellSize(const TextCell& cell, const TextAttrSet& set) const
{
    const CharAttrRecord& r = recordOf(cell);
    return (r.flags & kCharSize) ? r.size : set.size;
}

LONG CTextPara::Advance(LONG a, const TextJustify& justify, const TextAttrSet& set) const
{
    const TextCell* cell = CellAt(a);
    if (!cell)
        return 0;
    long long advance = cell->width;
    if (TxtCellKind(*cell) == kCellKindBullet) {
        // The text after a bullet starts at the first-line indent.
        const long long toText = static_cast<long long>(set.firstIndent) - set.bulletIndent;
        advance = std::max(advance, toText);
    }
    const BOOL doubleByte = IsDoubleByte(a);
    if (cell->code >= 32 && a < length() - 1) {
        const LONG n = a + 1;
        const WORD next = CellAt(n)->code;
        const BOOL nextDoubleByte = IsDoubleByte(n);
        LONG wordSpacing = set.wordSpacing;
        if (set.alignment == 4 || set.alignment == 5)
            wordSpacing = std::min(wordSpacing, set.minWordSpacing);
        const auto word = [&](LONG space) {
            return TxtRoundLong((wordSpacing * 1e-6 - 1.0) * space);
        };
        const auto letter = [&](LONG space) {
            return TxtRoundLong(set.letterSpacing * 1e-6 * space);
        };
        const auto wide = [&](LONG space) {
            return TxtRoundLong(set.wideSpacing * 1e-6 * space);
        };
        const LONG space = spaceWidthAt(a);
        if (doubleByte && nextDoubleByte)
            advance += static_cast<long long>(letter(space)) + word(space);
        else if (doubleByte)
            advance += wide(space);
        else if (nextDoubleByte)
            advance += wide(spaceWidthAt(n));
        else if (cell->code > 32 && next > 32)
            advance += letter(space);
        else if (cell->code == 32 && next > 32)
            advance += word(space);
    }
    if (const LONG kerning = TxtCellKerning(*cell))
        advance += TxtRoundLong(kerning * std::fabs(static_cast<double>(spaceWidthAt(a))) * 0.05);
    if (a > justify.justifyStart)
        advance += (cell->code <= 32 || doubleByte) ? justify.spaceExtra : justify.letterExtra;
    return TxtClampLong(advance);
}

LONG CTextPara::advanceSum(LONG from, LONG to, const TextJustify& justify,
                           const TextAttrSet& set) const
{
    long long sum = 0;
    for (LONG i = std::max(from, LONG{0}); i < to && i < length(); ++i)
        sum += Advance(i, justify, set);
    return TxtClampLong(sum);
}

LONG CTextPara::runWidth(LONG from, LONG last, const TextAttrSet& set) const
{
    const TextCell* cell = CellAt(last);
    if (!cell || last < from)
        return 0;
    return TxtClampLong(static_cast<long long>(advanceSum(from, last, TextJustify{}, set)) +
                        cell->width);
}

LONG CTextPara::MaxFontSize(LONG from, LONG to) const
{
    TextAttrSet set{};
    (void)ResolveLayoutAttrs(set);
    LONG largest = 0;
    for (LONG i = std::max(from, LONG{0}); i < to && i < length(); ++i)
        largest = std::max(largest, cellSize(*CellAt(i), set));
    return largest == 0 ? set.size : largest;
}

BOOL CTextPara::LineMetrics(LONG from, LONG to, LONG& ascent, LONG& descent)
{
    BOOL measured = TRUE;
    if (!(m_paraFlags & kParaMeasured))
        measured = Measure(0, length() - 1);
    RangeCharExtent(from, to, ascent, descent);
    return measured;
}

void CTextPara::RangeCharExtent(LONG from, LONG to, LONG& top, LONG& bottom) const
{
    top = bottom = INT_MIN;
    for (LONG i = std::max(from, LONG{0}); i <= to && i < length(); ++i) {
        const CharAttrRecord& r = recordOf(*CellAt(i));
        top = std::max(top, r.capTop);
        bottom = std::max(bottom, r.capBottom);
    }
    if (top == INT_MIN) {
        top = m_records.Record(0).capTop;
        bottom = m_records.Record(0).capBottom;
    }
}

BOOL CTextPara::FindCharMetrics(LONG font, DWORD styleWord, LONG size, LONG& top, LONG& bottom) const
{
    constexpr DWORD kLook = kTxtStyleFace | kTxtStylePosition;
    TextAttrSet set{};
    (void)ResolveStyle(set);
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        if (!m_records.IsLive(i))
            continue;
        const CharAttrRecord& r = m_records.Record(i);
        const LONG f = (r.flags & kCharFont) ? r.font : set.font;
        const LONG s = (r.flags & kCharSize) ? r.size : set.size;
        const DWORD w = (r.flags & kCharStyleWord) ? r.styleWord : set.styleWord;
        if (f == font && s == size && (w & kLook) == (styleWord & kLook)) {
            top = r.capTop;
            bottom = r.capBottom;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTextPara::FontMetrics(LONG font, LONG size, DWORD styleWord, LONG& ascent, LONG& descent) const
{
    TextAttrSet set{};
    if (!ResolveStyle(set) || set.font != font || set.size != size || set.styleWord != styleWord)
        return FALSE;
    ascent = m_records.Record(0).capTop;
    descent = m_records.Record(0).capBottom;
    return TRUE;
}

BOOL CTextPara::GetPlacements(LONG first, LONG count, const TextAttrSet& set, TextPlacement* out) const
{
    if (!m_placements || !out)
        return FALSE;
    for (LONG i = 0; i < count; ++i) {
        const TextPlacement* entry = m_placements->At(first + i);
        const TextPlacement e = entry ? *entry : TextPlacement{};
        const double size = cellSize(first + i, set);
        out[i] = e;
        out[i].horzOffset = TxtClampLong(static_cast<long long>(std::floor(size * e.horzOffset * 0.01 + 0.5)));
        out[i].vertOffset = TxtClampLong(static_cast<long long>(std::floor(size * e.vertOffset * 0.01 + 0.5)));
    }
    return TRUE;
}

BOOL CTextPara::SetPlacements(LONG first, LONG count, const TextAttrSet& set, const TextPlacement* in)
{
    if (!m_placements || !in)
        return FALSE;
    for (LONG i = 0; i < count; ++i) {
        TextPlacement* entry = m_placements->At(first + i);
        if (!entry)
            continue;
        const double size = std::max(cellSize(first + i, set), 1.0);
        *entry = in[i];
        entry->horzOffset = TxtClampLong(static_cast<long long>(std::floor(in[i].horzOffset / size * 100 + 0.5)));
        entry->vertOffset = TxtClampLong(static_cast<long long>(std::floor(in[i].vertOffset / size * 100 + 0.5)));
    }
    return TRUE;
}

double CTextPara::cellSize(LONG offset, const TextAttrSet& set) const
{
    const TextCell* cell = CellAt(offset);
    if (!cell)
        return set.size;
    const CharAttrRecord& r = recordOf(*cell);
    return (r.flags & kCharSize) ? r.size : set.size;
}

POINT CTextPara::CharPosition(LONG a, LONG lineStart, LONG metricsEnd, LONG x0, LONG y0,
                              const TextJustify& justify, BOOL withOffsets, BOOL verticalCentre,
                              const TextAttrSet& set) const
{
    a = std::clamp(a, LONG{0}, length());
    POINT p{TxtClampLong(static_cast<long long>(x0) + advanceSum(lineStart, a, justify, set)), y0};
    const CTextEnv* e = env();
    if (verticalCentre && a < length() && e && (e->flags & kTxtEnvJapanese) && m_settings &&
        (m_settings->layout.blockFlags & kTxtLayoutVertical)) {
        long long lineAscent = INT_MIN;
        for (LONG i = std::max(lineStart, LONG{0}); i <= metricsEnd && i < length(); ++i)
            lineAscent = std::max<long long>(lineAscent, recordOf(*CellAt(i)).capTop);
        if (lineAscent == INT_MIN)
            lineAscent = m_records.Record(0).capTop;
        p.y = TxtClampLong(p.y + (lineAscent - recordOf(*CellAt(a)).capTop) / 2);
    }
    if (withOffsets && length() > 0) {
        const LONG at = std::min(a, length() - 1);
        const TextCell& cell = *CellAt(at);
        const CharAttrRecord& r = recordOf(cell);
        long long h = (r.flags & kCharHorzOffset) ? r.horzOffset : set.horzOffset;
        long long v = (r.flags & kCharVertOffset) ? r.vertOffset : set.vertOffset;
        if (const TextPlacement* entry = m_placements ? m_placements->At(at) : nullptr) {
            h += entry->horzOffset;
            v += entry->vertOffset;
        }
        const double size = cellSize(cell, set);
        p.x = TxtClampLong(p.x + static_cast<long long>(TxtRoundLong(h * 0.01 * size)));
        p.y = TxtClampLong(p.y + static_cast<long long>(TxtRoundLong(v * 0.01 * size)));
    }
    return p;
}

LONG CTextPara::RangeBox(LONG from, LONG to, const TextJustify& justify, LONG x0, LONG y0,
                         RECT& box, BOOL widen, const TextAttrSet& set) const
{
    box = RECT{x0, y0, x0, y0};
    bool any = false;
    long long x = x0;
    for (LONG i = std::max(from, LONG{0}); i <= to && i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        const CharAttrRecord& r = recordOf(cell);
        const double f = cellSize(cell, set);
        const DWORD style = (r.flags & kCharStyleWord) ? r.styleWord : set.styleWord;
        const DWORD position = (style & kTxtStylePosition) >> 27;
        double top = (style & kTxtStyleOverline) ? f * 1.1 : f;
        double bottom = -f * 3 / 10 * ((style & kTxtStyleUnderline) ? 1.1 : 1.0);
        if (position == 1)
            top += f * 5 / 10;
        else if (position == 2)
            bottom -= f * 2 / 10;
        long long h = (r.flags & kCharHorzOffset) ? r.horzOffset : set.horzOffset;
        long long v = (r.flags & kCharVertOffset) ? r.vertOffset : set.vertOffset;
        long long rotation = (r.flags & kCharRotation) ? r.rotation : set.rotation;
        if (const TextPlacement* entry = m_placements ? m_placements->At(i) : nullptr) {
            h += entry->horzOffset;
            v += entry->vertOffset;
            rotation += entry->rotation;
        }
        const LONG cx = TxtClampLong(x + TxtRoundLong(h * 0.01 * f));
        const LONG cy = TxtClampLong(static_cast<long long>(y0) + TxtRoundLong(v * 0.01 * f));
        long long left = cx;
        long long right = static_cast<long long>(cx) + cell.width;
        if (widen) {
            left -= cell.width / 2;
            right += cell.width / 2;
        }
        RECT cellBox{TxtClampLong(left), TxtClampLong(cy + static_cast<long long>(TxtRoundLong(top))),
                     TxtClampLong(right),
                     TxtClampLong(cy + static_cast<long long>(TxtRoundLong(bottom)))};
        if (rotation % 360000000 != 0)
            rotateBox(cellBox, static_cast<LONG>(rotation % 360000000), cx, cy);
        if (!any) {
            box = cellBox;
            any = true;
        } else {
            box.left = std::min(box.left, cellBox.left);
            box.right = std::max(box.right, cellBox.right);
            box.top = std::max(box.top, cellBox.top);
            box.bottom = std::min(box.bottom, cellBox.bottom);
        }
        x += Advance(i, justify, set);
    }
    return 1;
}
