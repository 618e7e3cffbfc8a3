// Line layout of a story into its frames: the line array, the layout run one line at a time,
// marking lines for relayout and the queries on laid-out lines.
#include "text/textstory.h"

#include "text/text_internal.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace {

// The width that stands for "no wrapping" in auto-size stories.
constexpr LONG kUnboundedWidth = 0x3FFFFFFF;

BOOL IsAutoSizeStory(const TextStorySettings& settings)
{
    if (!(settings.flags & kTxtStorySingleParagraph))
        return FALSE;
    if (settings.flags & kTxtStoryFixedSize)
        return FALSE;
    return (settings.editWord & kTxtStoryEditModeMask) != 2;
}

LONG RoundHalfAway(double value)
{
    const double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    return TxtClampLong(static_cast<long long>(std::clamp(r, -9.0e18, 9.0e18)));
}

// An advance by a spacing value in the unit: proportional (millionths of the line height
// given), absolute, or proportional to the font size.
LONG SpacingAdvance(LONG unit, LONG value, LONG lineHeight, LONG fontSize)
{
    switch (unit) {
    case 1:
        return value;
    case 2:
        return RoundHalfAway(value * 1e-6 * fontSize);
    default:
        return RoundHalfAway(value * 1e-6 * lineHeight);
    }
}

void MeasureIfNeeded(CTextPara& para)
{
    if (!(para.paraFlags() & kParaMeasured))
        (void)para.Measure(0, para.length() - 1);
}

} // namespace

const TextLine* CTextStory::Line(LONG index) const
{
    if (index < 0 || index >= LineCount())
        return nullptr;
    return &m_lines[static_cast<size_t>(index)];
}

LONG CTextStory::ColumnWidth(const TextFrameShape& shape, LONG column)
{
    const LONG c = std::clamp<LONG>(column, 0, kTxtMaxColumns - 1);
    return shape.equalColumns ? shape.columns[0][0] : shape.columns[c][0];
}

void CTextStory::InvalidateLayout()
{
    m_lines.clear();
    if (m_state)
        m_state->lastLine = -1;
}

void CTextStory::PositionCursorAfter(TextLayoutCursor& cursor, LONG index) const
{
    cursor = TextLayoutCursor{};
    if (index < 0 || index >= LineCount()) {
        cursor.previous = TextLine{};
        cursor.previous.frame = -1;
        cursor.line.frame = 0;
        cursor.line.column = 0;
        cursor.line.paragraph = 0;
        if (m_paragraphs.empty() || m_frames.empty())
            cursor.cursorFlags |= kTxtCursorDone;
        else
            MeasureIfNeeded(*m_paragraphs[0]);
        return;
    }
    const TextLine& last = m_lines[static_cast<size_t>(index)];
    cursor.previous = last;
    cursor.line = last;
    cursor.penY = last.y;
    if (last.frame >= FrameCount()) {
        cursor.cursorFlags |= kTxtCursorDone;
        return;
    }
    const CTextPara* para = Paragraph(last.paragraph);
    if (!para || last.end >= para->length() - 1) {
        cursor.line.paragraph = last.paragraph + 1;
        cursor.nextStart = 0;
        if (cursor.line.paragraph >= ParagraphCount())
            cursor.cursorFlags |= kTxtCursorDone;
        else
            MeasureIfNeeded(*m_paragraphs[static_cast<size_t>(cursor.line.paragraph)]);
    } else {
        cursor.nextStart = last.end + 1;
    }
    const TextFrameShape& shape = m_frames[static_cast<size_t>(last.frame)]->shape;
    for (LONG c = 0; c < last.column; ++c)
        cursor.columnX += ColumnWidth(shape, c) + (shape.equalColumns ? shape.columns[0][1]
                                                                      : shape.columns[c][1]);
}

TextLayoutCursor CTextStory::NewLayoutCursor() const
{
    TextLayoutCursor cursor;
    PositionCursorAfter(cursor, m_state ? m_state->lastLine : -1);
    return cursor;
}

LONG CTextStory::LineAdvance(const TextLayoutCursor& cursor, CTextPara& para, LONG lineStart,
                             const TextAttrSet& set) const
{
    const TextLine& prev = cursor.previous;
    const TextLine& line = cursor.line;
    const bool sameColumn = prev.frame == line.frame && prev.column == line.column;
    const LONG lineEnd = std::max(line.end, lineStart);
    if (!sameColumn) {
        if ((m_settings->flags & kTxtStorySingleParagraph) &&
            (m_state->stateFlags & kTxtStateBaselineOnTop) &&
            !(m_settings->flags & kTxtStoryFixedSize))
            return 0;
        if (set.spacingUnit == 1)
            return set.lineSpacing;
        if (set.spacingUnit == 2)
            return SpacingAdvance(2, set.lineSpacing, 0, para.MaxFontSize(lineStart, lineEnd + 1));
        return line.ascent;
    }
    const LONG height = TxtClampLong(static_cast<long long>(prev.descent) + line.ascent);
    if (prev.paragraph == line.paragraph)
        return SpacingAdvance(set.spacingUnit, set.lineSpacing, height,
                              para.MaxFontSize(lineStart, lineEnd + 1));
    // A new paragraph: the larger of the space after the one above and the space before this,
    // font-size units taken from this paragraph's start to the line end.
    const LONG fontSize = para.MaxFontSize(0, lineEnd + 1);
    LONG after = 0;
    if (const CTextPara* above = Paragraph(prev.paragraph)) {
        TextAttrSet aboveSet{};
        if (above->ResolveLayoutAttrs(aboveSet))
            after = SpacingAdvance(aboveSet.spacingUnit, aboveSet.spaceAfter, height, fontSize);
    }
    const LONG before = SpacingAdvance(set.spacingUnit, set.spaceBefore, height, fontSize);
    return std::max(after, before);
}

BOOL CTextStory::ColumnTop(TextStoryFrame& frame, LONG* penY) const
{
    *penY = 0;
    if (frame.shape.frameFlags & kTxtFramePlain)
        return TRUE;
    const TextFlatOutline* outline = TxtFlattenFrameOutline(frame);
    if (!outline)
        return FALSE;
    *penY = outline->top;
    return TRUE;
}

BOOL CTextStory::MoveOnAfterMisfit(TextLayoutCursor& cursor, LONG n, const TextLine* broken,
                                   LONG kind, BOOL stopAtFrameEnd, BOOL* failed)
{
    *failed = FALSE;
    TextStoryFrame& frame = *m_frames[static_cast<size_t>(cursor.line.frame)];
    const LONG column = cursor.line.column;
    if (column + 1 < frame.shape.columnCount) {
        const LONG gap = frame.shape.equalColumns ? frame.shape.columns[0][1]
                                                  : frame.shape.columns[column][1];
        cursor.columnX = TxtClampLong(static_cast<long long>(cursor.columnX) +
                                      ColumnWidth(frame.shape, column) + gap);
        if (!ColumnTop(frame, &cursor.penY)) {
            *failed = TRUE;
            return FALSE;
        }
        cursor.line.column += 1;
    } else {
        cursor.line.frame += 1;
        cursor.line.column = 0;
    }
    const bool noFrame = cursor.line.frame >= FrameCount();
    if (!stopAtFrameEnd && !noFrame)
        return FALSE;
    TextLine stored = broken ? *broken : cursor.line;
    stored.frame = cursor.line.frame;
    stored.column = cursor.line.column;
    stored.paragraph = cursor.line.paragraph;
    stored.lineFlags &= ~kTxtLineBandSegment;
    if (n >= LineCount()) {
        TxtSetLineKind(stored, broken ? kTxtRelayoutPlace : kTxtRelayoutBreak);
        m_lines.push_back(stored);
    } else {
        const LONG raised = std::max(TxtLineKind(m_lines[static_cast<size_t>(n)]),
                                     broken ? kind : kTxtRelayoutBreak);
        TxtSetLineKind(stored, raised);
        m_lines[static_cast<size_t>(n)] = stored;
    }
    if (noFrame)
        cursor.cursorFlags |= kTxtCursorDone;
    return TRUE;
}

void CTextStory::AdvancePastPlaced(TextLayoutCursor& cursor, LONG last)
{
    const TextLine& line = m_lines[static_cast<size_t>(last)];
    const CTextPara* para = Paragraph(line.paragraph);
    if (para && line.end < para->length() - 1) {
        cursor.nextStart = line.end + 1;
        return;
    }
    cursor.line.paragraph += 1;
    cursor.nextStart = 0;
    if (cursor.line.paragraph >= ParagraphCount()) {
        m_lines.resize(static_cast<size_t>(last + 1));
        cursor.cursorFlags |= kTxtCursorDone;
    } else {
        MeasureIfNeeded(*m_paragraphs[static_cast<size_t>(cursor.line.paragraph)]);
    }
}

BOOL CTextStory::LayoutStep(TextLayoutCursor& cursor, BOOL stopAtFrameEnd)
{
    if (cursor.cursorFlags & kTxtCursorDone)
        return 1;
    const LONG n = m_state->lastLine + 1;
    // Lines that followed edits in place are lined up with the paragraph laid out.
    if (PlainLayout())
        AlignLineRecord(n, cursor.line.paragraph);

    // 1. A valid line with the rest of its band is skipped.
    if (n < LineCount() && TxtLineKind(m_lines[static_cast<size_t>(n)]) == kTxtRelayoutNone) {
        LONG last = n;
        while (last + 1 < LineCount() &&
               (m_lines[static_cast<size_t>(last + 1)].lineFlags & kTxtLineBandSegment))
            ++last;
        m_state->lastLine = last;
        PositionCursorAfter(cursor, last);
        cursor.cursorFlags |= kTxtCursorStopped;
        return 1;
    }

    CTextPara* para = Paragraph(cursor.line.paragraph);
    if (!para) {
        cursor.cursorFlags |= kTxtCursorDone;
        return 1;
    }
    TextAttrSet set{};
    if (!para->ResolveLayoutAttrs(set))
        return 0;
    const BOOL autoSize = IsAutoSizeStory(*m_settings);
    // Edit mode 2 gives every frame one line on its bottom, and no indents.
    const bool oneLineFrames = (m_settings->editWord & kTxtStoryEditModeMask) == 2;

    for (;;) {
        TextStoryFrame& frame = *m_frames[static_cast<size_t>(cursor.line.frame)];
        // 2. A new frame starts at its top.
        if (cursor.line.frame != cursor.previous.frame && cursor.line.column == 0) {
            if (!ColumnTop(frame, &cursor.penY))
                return 0;
            cursor.columnX = 0;
        }
        if (n < LineCount() && TxtLineKind(m_lines[static_cast<size_t>(n)]) == kTxtRelayoutRest &&
            n + 1 < LineCount())
            TxtSetLineKind(m_lines[static_cast<size_t>(n + 1)], kTxtRelayoutRest);

        if (!(frame.shape.frameFlags & kTxtFramePlain)) {
            switch (PlaceBand(cursor, n, *para, set)) {
            case kBandPlaced:
                return 1;
            case kBandFailed:
                return 0;
            case kBandMisfit:
                break;
            }
            BOOL failed = FALSE;
            if (MoveOnAfterMisfit(cursor, n, nullptr, kTxtRelayoutBreak, stopAtFrameEnd, &failed))
                return 1;
            if (failed)
                return 0;
            continue;
        }

        // 3. The line's content.
        const LONG width = ColumnWidth(frame.shape, cursor.line.column);
        const TextLine* old = n < LineCount() ? &m_lines[static_cast<size_t>(n)] : nullptr;
        LONG kind = (old && old->width == width && TxtLineKind(*old) != kTxtRelayoutRest)
                        ? std::max<LONG>(TxtLineKind(*old), kTxtRelayoutPlace)
                        : kTxtRelayoutBreak;
        if (autoSize && old && TxtLineKind(*old) == kTxtRelayoutPlace)
            kind = kTxtRelayoutPlace;
        LONG kindBelow = kind;
        TextLine line = cursor.line;
        bool broken = true;
        const LONG lineStart = cursor.nextStart;
        if (kind == kTxtRelayoutPlace && old && old->paragraph == cursor.line.paragraph) {
            const LONG frameIndex = line.frame, column = line.column;
            line = *old;
            line.frame = frameIndex;
            line.column = column;
        } else {
            kind = kTxtRelayoutBreak;
            TextLineBreak br;
            const BOOL segmentEnds = oneLineFrames ? FALSE : TRUE;
            broken = para->BreakLine(lineStart, autoSize ? kUnboundedWidth : width, br,
                                     segmentEnds, segmentEnds, TxtLiesOnPath(this)) != FALSE;
            if (broken) {
                line.lineFlags = br.hyphen ? kTxtLineHyphen : 0;
                line.paragraph = cursor.line.paragraph;
                line.end = br.end;
                line.indent = br.indent;
                line.justify = br.justify;
                (void)para->LineMetrics(lineStart, std::max(br.end, lineStart), line.ascent,
                                        line.descent);
                line.width = width;
                if (autoSize) {
                    line.width = br.naturalWidth;
                    TextFrameShape& first = m_frames[0]->shape;
                    if (line.width > first.columns[0][0]) {
                        first.columns[0][0] = line.width;
                        TextAttrSet firstSet{};
                        if (m_paragraphs[0]->ResolveLayoutAttrs(firstSet) &&
                            (firstSet.alignment == 4 || firstSet.alignment == 5))
                            for (TextLine& l : m_lines)
                                TxtSetLineKind(l, std::max<LONG>(TxtLineKind(l), kTxtRelayoutPlace));
                    }
                }
                if (old && old->end == line.end)
                    kindBelow = kTxtRelayoutPlace;
            }
        }

        bool fits = false;
        bool onBottom = false;
        if (broken) {
            cursor.line = line;
            // 4. The advance from the line above, then 5. the fit.
            if (oneLineFrames && cursor.previous.frame != cursor.line.frame) {
                line.y = TxtClampLong(static_cast<long long>(frame.shape.extent1) + line.descent);
                onBottom = true;
            } else {
                const LONG advance = LineAdvance(cursor, *para, lineStart, set);
                line.y = TxtClampLong(static_cast<long long>(cursor.penY) - advance);
            }
            const long long bottom = static_cast<long long>(line.y) - line.descent;
            if (autoSize) {
                frame.shape.extent1 = TxtClampLong(bottom);
                fits = true;
            } else {
                fits = bottom >= frame.shape.extent1 && bottom <= 0;
            }
        }

        if (!fits) {
            // 6. The next column, else the next frame.
            BOOL failed = FALSE;
            if (MoveOnAfterMisfit(cursor, n, broken ? &line : nullptr, kind, stopAtFrameEnd,
                                  &failed))
                return 1;
            if (failed)
                return 0;
            continue;
        }

        // 7. Placement.
        const LONG bottom = frame.shape.extent1;
        const LONG slantShift =
            bottom != 0 ? RoundHalfAway(static_cast<double>(line.y) / bottom * frame.shape.slant) : 0;
        line.x = TxtClampLong(static_cast<long long>(cursor.columnX) + line.indent + slantShift);
        if (kind == kTxtRelayoutPlace && old && old->y == line.y && old->descent == line.descent &&
            old->x == line.x && old->frame == line.frame && old->column == line.column)
            kindBelow = kTxtRelayoutNone;
        line.frame = cursor.line.frame;
        line.column = cursor.line.column;
        line.lineFlags &= ~(kTxtLineKindMask | kTxtLineBandSegment);
        if (n < LineCount())
            m_lines[static_cast<size_t>(n)] = line;
        else
            m_lines.push_back(line);
        m_state->lastLine = n;

        // 8. Advance.
        cursor.previous = line;
        cursor.penY = onBottom ? bottom : line.y;
        if (n + 1 < LineCount()) {
            TextLine& below = m_lines[static_cast<size_t>(n + 1)];
            TxtSetLineKind(below, std::max(TxtLineKind(below), kindBelow));
            below.lineFlags &= ~kTxtLineBandSegment;
        }
        AdvancePastPlaced(cursor, n);
        return 1;
    }
}

BOOL CTextStory::PlainLayout() const
{
    if (IsAutoSizeStory(*m_settings) || m_state->path)
        return FALSE;
    for (const auto& frame : m_frames)
        if (!(frame->shape.frameFlags & kTxtFramePlain))
            return FALSE;
    return TRUE;
}

void CTextStory::AlignLineRecord(LONG n, LONG paragraph)
{
    // Lines left behind by a paragraph that now takes fewer lines go; the line after them
    // moved up, so it is placed again at least.
    bool dropped = false;
    while (n < LineCount() && m_lines[static_cast<size_t>(n)].paragraph < paragraph) {
        m_lines.erase(m_lines.begin() + n);
        dropped = true;
    }
    if (n >= LineCount())
        return;
    TextLine& next = m_lines[static_cast<size_t>(n)];
    if (next.paragraph > paragraph) {
        // A paragraph that now takes more lines gets a record to break for its new line; the
        // lines after it move down.
        TextLine fresh = next;
        fresh.paragraph = paragraph;
        fresh.end = -2;
        fresh.lineFlags = 0;
        TxtSetLineKind(fresh, kTxtRelayoutBreak);
        TxtSetLineKind(next, std::max<LONG>(TxtLineKind(next), kTxtRelayoutPlace));
        m_lines.insert(m_lines.begin() + n, fresh);
    } else if (dropped) {
        TxtSetLineKind(next, std::max<LONG>(TxtLineKind(next), kTxtRelayoutPlace));
    }
}

BOOL CTextStory::LinesFollowEdits(LONG paragraph) const
{
    // Lines past the last laid-out one count too: edits keep them in step with the text, and
    // those that may not fit it any more are marked for breaking again.
    // A string typed with updates suspended is broken afresh once instead: following each of
    // its characters would walk the lines once a character.
    const CTextPara* para = Paragraph(paragraph);
    if (!para || !PlainLayout() || (m_settings->flags & kTxtStoryUpdatesSuspended))
        return FALSE;
    for (const TextLine& line : m_lines)
        if (line.paragraph == paragraph && line.end >= para->length() - 1)
            return TRUE;
    return FALSE;
}

BOOL CTextStory::LayoutThroughFrame(LONG frameIndex)
{
    if (!m_valid)
        return 0;
    for (int pass = 0; pass < 2; ++pass) {
        TextLayoutCursor cursor = NewLayoutCursor();
        while (!(cursor.cursorFlags & kTxtCursorDone) && cursor.line.frame <= frameIndex) {
            if (!LayoutStep(cursor, TRUE))
                return 0;
            if (cursor.cursorFlags & kTxtCursorStopped)
                cursor.cursorFlags &= ~kTxtCursorStopped;
        }
        // In an auto-size story a later line may have widened the frame: the first line is
        // then marked and the run repeated once.
        if (!IsAutoSizeStory(*m_settings) || m_lines.empty() ||
            TxtLineKind(m_lines[0]) == kTxtRelayoutNone)
            break;
        MarkRelayout(0, TxtLineKind(m_lines[0]));
    }
    return 1;
}

void CTextStory::MarkRelayout(LONG index, LONG kind)
{
    if (!m_state || m_lines.empty())
        return;
    const LONG lastIndex = LineCount() - 1;
    if (index > lastIndex) {
        m_state->lastLine = std::min(m_state->lastLine, lastIndex);
        return;
    }
    LONG i = std::max<LONG>(index, 0);
    while (i > 0 && (m_lines[static_cast<size_t>(i)].lineFlags & kTxtLineBandSegment))
        --i;
    m_state->lastLine = std::max<LONG>(std::min(i - 1, m_state->lastLine), -1);
    if (kind >= kTxtRelayoutRest) {
        TxtSetLineKind(m_lines[static_cast<size_t>(i)], kTxtRelayoutRest);
        for (LONG j = i + 1; j <= lastIndex; ++j)
            TxtSetLineKind(m_lines[static_cast<size_t>(j)],
                           std::max(TxtLineKind(m_lines[static_cast<size_t>(j)]), kTxtRelayoutBreak));
        return;
    }
    TextLine& line = m_lines[static_cast<size_t>(i)];
    TxtSetLineKind(line, std::max(TxtLineKind(line), kind));
    for (LONG j = i + 1; j <= lastIndex &&
                         (m_lines[static_cast<size_t>(j)].lineFlags & kTxtLineBandSegment);
         ++j)
        TxtSetLineKind(m_lines[static_cast<size_t>(j)],
                       std::max(TxtLineKind(m_lines[static_cast<size_t>(j)]), kind));
}

// The first line of the paragraph whose end is at or after the offset; a 13 at the offset
// right after the line before belongs to that line; a negative offset gives the paragraph's
// first line.
LONG CTextStory::FindLine(LONG paragraph, LONG offset) const
{
    const LONG last = m_state ? std::min(m_state->lastLine, LineCount() - 1) : -1;
    LONG first = -1;
    for (LONG i = 0; i <= last; ++i) {
        const TextLine& line = m_lines[static_cast<size_t>(i)];
        if (line.paragraph != paragraph)
            continue;
        if (first < 0)
            first = i;
        if (offset < 0)
            return i;
        if (line.end >= offset) {
            const CTextPara* para = Paragraph(paragraph);
            const TextCell* cell = para ? para->CellAt(offset) : nullptr;
            if (i > first && cell && cell->code == 13 &&
                m_lines[static_cast<size_t>(i - 1)].end + 1 == offset)
                return i - 1;
            return i;
        }
    }
    if (first < 0)
        return -1;
    // Past the paragraph's last line: its last line.
    LONG i = first;
    while (i + 1 <= last && m_lines[static_cast<size_t>(i + 1)].paragraph == paragraph)
        ++i;
    return i;
}

BOOL CTextStory::GetLineRange(LONG index, LONG* start, LONG* end) const
{
    const TextLine* line = Line(index);
    if (!line)
        return FALSE;
    const TextLine* before = Line(index - 1);
    *start = before && before->paragraph == line->paragraph ? before->end + 1 : 0;
    *end = line->end;
    return TRUE;
}

BOOL CTextStory::GetFrameLines(LONG frameIndex, BOOL allLines, LONG* first, LONG* last) const
{
    const LONG limit = allLines ? LineCount() - 1
                                : std::min<LONG>(m_state ? m_state->lastLine : -1, LineCount() - 1);
    *first = *last = -1;
    for (LONG i = 0; i <= limit; ++i) {
        const TextLine& line = m_lines[static_cast<size_t>(i)];
        if (TxtLineKind(line) == kTxtRelayoutRest)
            break;
        if (line.frame == frameIndex) {
            if (*first < 0)
                *first = i;
            *last = i;
        } else if (*first >= 0) {
            break;
        }
    }
    return *first >= 0;
}
