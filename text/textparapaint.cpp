// Paragraph painting: a laid-out line drawn straight on a screen context while its story is
// edited. Runs of cells sharing typeface, size, style, rotation and brush are found with the
// drawn and re-apply marks of the cells, their glyphs go out through the font manager, the marks
// of invisible characters show when the story asks for them and the decoration bars are drawn at
// once.
#include "text/textpara.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "text/text_internal.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Glyphs handed to the font manager in one call at most.
constexpr int kPaintBatch = 500;
constexpr WORD kLineEnd = 13;
// Light text is painted in the light grey stock brush's colour at least.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

// The drawn and re-apply marks a painted run leaves on its cells.
constexpr DWORD kDrawnMark = kCellWalkMark;
constexpr DWORD kRunMark = kCellReapplyMark;

// What the cells of one painted run share.
struct PaintKey {
    LONG font = 0;
    DWORD styleWord = 0;
    LONG size = 0;
    LONG rotation = 0;
    COLORREF colour = 0;

    bool operator==(const PaintKey& o) const
    {
        return font == o.font && styleWord == o.styleWord && size == o.size && rotation == o.rotation &&
               colour == o.colour;
    }
};

// The brush colour of a character's fill: a uniform fill's colour as the device shows it, light
// grey when it is lighter than that in every channel (so very light text stays visible), and
// light grey for any other fill.
COLORREF fillColour(HDC dc, const WFillHandle* fill)
{
    const FillRecord* record = fill ? fill->GetRecord() : nullptr;
    if (!record || record->type != FillTypeUniform)
        return kLightGrey;
    COLORREF colour = ClrToColorRefDefault(&reinterpret_cast<const FillUniform*>(record)->color, FALSE);
    colour = GetNearestColor(dc, colour) & 0x00FFFFFFu;
    if (GetRValue(colour) > GetRValue(kLightGrey) && GetGValue(colour) > GetGValue(kLightGrey) &&
        GetBValue(colour) > GetBValue(kLightGrey))
        return kLightGrey;
    return colour;
}

// A polygon of frame coordinates through the frame's transform (none: as it is).
void paintPolygon(ScaledDC* context, const AffineMatrix* transform, std::vector<POINT> points)
{
    if (points.size() < 3)
        return;
    if (transform)
        MatTransformPoints(points.data(), transform, static_cast<LONG>(points.size()));
    (void)SdcPolygon(context, points.data(), static_cast<int>(points.size()));
}

} // namespace

int CTextPara::invisibleMarks(LONG offset, LONG from, LONG to, LONG x, LONG y, const TextJustify& justify,
                              const TextAttrSet& set, BOOL printOutput, WORD codes[2], POINT at[2]) const
{
    // The marks shown for invisible characters.
    constexpr WORD kMarkSpace = 183;
    constexpr WORD kMarkTab = 155;
    constexpr WORD kMarkLineBreak = 171;
    constexpr WORD kMarkParagraphEnd = 182;
    const DWORD settings = m_settings ? m_settings->flags : 0;
    const bool single = (settings & kTxtStorySingleParagraph) != 0;
    const TextCell& cell = *CellAt(offset);
    const POINT place = CharPosition(offset, from, to, x, y, justify, TRUE, FALSE, set);
    // What follows the cell: the next cell's place on the cell's baseline.
    const auto after = [&] {
        POINT next = CharPosition(offset + 1, from, to, x, y, justify, FALSE, FALSE, set);
        next.y = place.y;
        return next;
    };
    int count = 0;
    if (cell.code == 9 && (settings & kTxtStoryShowTabs)) {
        const LONG start = CharPosition(offset, from, to, x, y, justify, FALSE, FALSE, set).x;
        codes[count] = kMarkTab;
        at[count++] = POINT{TxtClampLong((static_cast<long long>(start) + after().x) / 2), place.y};
    }
    // Print shows no mark of a space, of a line end or of the paragraph's end.
    if (printOutput)
        return count;
    if (cell.code == 32 && (settings & kTxtStoryShowSpaces)) {
        codes[count] = kMarkSpace;
        at[count++] = place;
    }
    if (cell.code == kLineEnd && ((!single && (settings & kTxtStoryShowLineBreaks)) ||
                            (single && (settings & kTxtStoryShowParaEnds)))) {
        codes[count] = single ? kMarkParagraphEnd : kMarkLineBreak;
        at[count++] = place;
    }
    if (offset == length() - 1 && (settings & kTxtStoryShowParaEnds)) {
        codes[count] = kMarkParagraphEnd;
        at[count++] = after();
    }
    return count;
}

BOOL CTextPara::NextDecorationRun(LONG start, LONG end, BOOL skipBlanks, LONG* runStart, LONG* runEnd) const
{
    *runStart = *runEnd = -1;
    end = std::min<LONG>(end, length() - 1);
    LONG i = std::max<LONG>(start, 0);
    if (skipBlanks)
        while (i <= end && CellAt(i)->code <= 32)
            ++i;
    while (i <= end && (!(CellAt(i)->cellFlags & kRunMark) || (skipBlanks && CellAt(i)->code <= 32)))
        ++i;
    if (i > end)
        return FALSE;
    const CharAttrRecord& first = recordOf(*CellAt(i));
    const auto sameOffsets = [&](const TextCell& cell) {
        const CharAttrRecord& r = recordOf(cell);
        return &r == &first || (r.horzOffset == first.horzOffset && r.vertOffset == first.vertOffset);
    };
    LONG last = i;
    while (last + 1 <= end) {
        const TextCell& next = *CellAt(last + 1);
        if (!(next.cellFlags & kRunMark) || (skipBlanks && next.code <= 32))
            break;
        if ((next.cellFlags & kDrawnMark) && !sameOffsets(next))
            break;
        ++last;
    }
    *runStart = i;
    *runEnd = last;
    return TRUE;
}

void CTextPara::ClearDrawnMarks()
{
    for (LONG i = 0; i < length(); ++i)
        CellAt(i)->cellFlags &= ~(kDrawnMark | kRunMark);
}

BOOL CTextPara::PaintLine(const TextPaintLine& paint, LONG from, LONG to, LONG x, LONG indent, LONG y,
                          const TextJustify& justify, BOOL hyphen)
{
    ScaledDC* context = paint.context;
    if (!context)
        return FALSE;
    TextAttrSet set{};
    if (!ResolveLayoutAttrs(set))
        return FALSE;
    from = std::max<LONG>(from, 0);
    to = std::min<LONG>(to, length() - 1);
    if (from > to)
        return TRUE;
    const DWORD settings = m_settings ? m_settings->flags : 0;

    const auto keyOf = [&](LONG offset) {
        const TextCell& cell = *CellAt(offset);
        const CharAttrRecord& r = recordOf(cell);
        PaintKey key;
        effectiveFont(cell, set, key.font, key.styleWord, key.size);
        key.rotation = (r.flags & kCharRotation) ? r.rotation : set.rotation;
        if (const TextPlacement* entry = m_placements ? m_placements->At(offset) : nullptr)
            key.rotation += entry->rotation;
        const TextAttrSet* edit = m_settings && (settings & kTxtStoryEditAttrsInForce) ? m_settings->editAttrs : nullptr;
        if (edit && (edit->marks & kTxtMarkRotation))
            key.rotation = edit->rotation;
        if (paint.textColour != CLR_INVALID)
            key.colour = paint.textColour;
        else
            key.colour = fillColour(context->hdc, (r.flags & kCharFill) ? r.fill : set.fill);
        return key;
    };
    // The stop a tab reaches, measured as layout measured it (see RenderLine).
    const bool tabsReachStops = set.alignment != 2 && set.alignment != 3;
    LONG tabIndent = indent;
    if (set.alignment == 1) {
        RECT box{};
        (void)RangeBox(from, to, justify, 0, 0, box, FALSE, set);
        tabIndent = TxtClampLong(static_cast<long long>(indent) + box.left);
    }
    const auto position = [&](LONG offset, BOOL withOffsets) {
        return CharPosition(offset, from, to, x, y, justify, withOffsets, FALSE, set);
    };
    LONG lastVisible = -1;
    for (LONG i = to; i >= from && lastVisible < 0; --i)
        if (CellAt(i)->code > 32)
            lastVisible = i;

    BOOL ok = TRUE;
    for (;;) {
        LONG start = from;
        while (start <= to && (CellAt(start)->cellFlags & kDrawnMark))
            ++start;
        if (start > to)
            break;
        const PaintKey key = keyOf(start);
        for (LONG i = from; i <= to; ++i)
            CellAt(i)->cellFlags &= ~kRunMark;
        for (LONG i = start; i <= to; ++i)
            if (!(CellAt(i)->cellFlags & kDrawnMark) && keyOf(i) == key)
                CellAt(i)->cellFlags |= kDrawnMark | kRunMark;

        const AffineMatrix* transform = paint.transform;
        FontHandle font = FMOpenFont(context, key.font, key.styleWord, key.size, transform, key.rotation, 0);
        HBRUSH brush = CreateSolidBrush(key.colour);
        if (!font || !brush) {
            ok = FALSE;
            if (font)
                (void)FMCloseFont(font);
            if (brush)
                DeleteObject(brush);
            continue;
        }
        {
            DcSelect brushScope(context->hdc, brush);
            const COLORREF oldText = SetTextColor(context->hdc, key.colour);
            WORD codes[kPaintBatch];
            POINT positions[kPaintBatch];
            int queued = 0;
            const auto flush = [&] {
                if (queued > 0 && !FMDrawChars(font, queued, codes, positions))
                    ok = FALSE;
                queued = 0;
            };
            const auto queue = [&](WORD code, POINT at) {
                if (queued == kPaintBatch)
                    flush();
                codes[queued] = code;
                positions[queued] = at;
                ++queued;
            };
            for (LONG c = start; c <= to; ++c) {
                const TextCell& cell = *CellAt(c);
                if (!(cell.cellFlags & kRunMark))
                    continue;
                const POINT at = position(c, TRUE);
                if (cell.code == 9) {
                    const LONG tabStart = position(c, FALSE).x;
                    const LONG tabEnd = position(c + 1, FALSE).x;
                    const long long step = static_cast<long long>(recordOf(cell).decimalWidth) * (set.tabOption + 1);
                    const LONG measured = CharPosition(c, from, c, tabIndent, 0, TextJustify{}, FALSE, FALSE, set).x;
                    if (tabsReachStops && step > 0 && FindTabStop(measured, set).leader != 0)
                        for (long long p = static_cast<long long>(tabEnd) - step; p > tabStart; p -= step)
                            queue(set.decimalTabChar, POINT{static_cast<LONG>(p), at.y});
                } else if (cell.code > 32 && cell.code != kLineEnd) {
                    queue(cell.code, at);
                    if (hyphen && c == lastVisible) {
                        POINT after = position(c + 1, FALSE);
                        after.y = at.y;
                        queue('-', after);
                    }
                }
                WORD marks[2];
                POINT places[2];
                const int markCount = invisibleMarks(c, from, to, x, y, justify, set, FALSE, marks, places);
                for (int m = 0; m < markCount; ++m)
                    queue(marks[m], places[m]);
            }
            flush();
            SetTextColor(context->hdc, oldText);
            if (key.styleWord & (kTxtStyleUnderline | kTxtStyleOverline | kTxtStyleStrike))
                paintBars(paint, font, key.styleWord, key.size, from, to, x, y, justify, hyphen, set);
        }
        (void)FMCloseFont(font);
        DeleteObject(brush);
    }
    // The marks are the painter's only: other walks over the cells use the same bits.
    for (LONG i = from; i <= to; ++i)
        CellAt(i)->cellFlags &= ~(kDrawnMark | kRunMark);
    return ok;
}

void CTextPara::paintBars(const TextPaintLine& paint, FontHandle font, DWORD styleWord, LONG size, LONG from,
                          LONG to, LONG x, LONG y, const TextJustify& justify, BOOL hyphen,
                          const TextAttrSet& set) const
{
    // The blanks that end the line carry no bar.
    const LONG lineEnd = to;
    while (to >= from && CellAt(to)->code <= 32)
        --to;
    // A superscript or subscript run takes the font's own reduced size and shift on the screen.
    LONG barSize = size;
    LONG barY = y;
    if (styleWord & kTxtStylePosition) {
        int32_t scaled = size;
        int32_t shiftX = 0, shiftY = 0;
        if (FMGetScaledSize(font, &scaled))
            barSize = scaled;
        if (FMGetBaselineOffset(font, &shiftX, &shiftY))
            barY = TxtClampLong(static_cast<long long>(y) + shiftY);
    }
    TextBar bars[kTxtMaxBars];
    const int count = TxtDecorationBars(styleWord & ~kTxtStylePosition, barSize, barY, set, bars);
    // A bar thinner than a device pixel is drawn one pixel thick.
    const LONG pixel = std::max(1, std::abs(SdcDeviceToWorldY(paint.context, 1)));
    const auto xOf = [&](LONG offset) { return CharPosition(offset, from, lineEnd, x, y, justify, TRUE, FALSE, set).x; };
    for (int b = 0; b < count; ++b) {
        const TextBar& bar = bars[b];
        const LONG bottom = bar.top - bar.bottom < pixel ? bar.top - pixel : bar.bottom;
        LONG segment = from;
        LONG first = 0, last = 0;
        while (segment <= to && NextDecorationRun(segment, to, bar.wordsOnly, &first, &last)) {
            const LONG x0 = xOf(first);
            long long x1 = static_cast<long long>(xOf(last)) + CellAt(last)->width;
            if (hyphen && last == to)
                x1 += recordOf(*CellAt(last)).hyphenWidth;
            const LONG right = TxtClampLong(x1);
            paintPolygon(paint.context, paint.transform, {{x0, bar.top}, {right, bar.top}, {right, bottom}, {x0, bottom}});
            segment = last + 1;
        }
    }
}
