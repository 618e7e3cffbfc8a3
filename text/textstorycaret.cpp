// The caret and the selection of a story being edited: positions in laid-out lines, the caret
// motions, hit testing, and setting the caret and the selection by position or by point.
#include "text/texteditops.h"

#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "text/text_internal.h"
#include "text/textenvironment.h"
#include "text/textpathfit.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace {

BOOL InEditMode12(const CTextStory* story)
{
    const LONG mode = TxtGetEditMode(story);
    return mode == 1 || mode == 2;
}

BOOL LayOutAll(CTextStory* story)
{
    return story->LayoutThroughFrame(story->FrameCount() - 1);
}

BOOL IsLastLineOfParagraph(const CTextStory* story, const TextLine& line)
{
    const CTextPara* para = story->Paragraph(line.paragraph);
    return !para || line.end >= para->length() - 1;
}

// The offset in the laid-out line at x: before the character whose left half holds x, or
// with nearestGap in the nearer gap. The end of a line that is not its paragraph's last is
// its last character, so that the caret stays on the line.
LONG OffsetAtX(const CTextStory* story, LONG lineIndex, LONG x, BOOL nearestGap)
{
    const TextLine& line = *story->Line(lineIndex);
    const CTextPara& para = *story->Paragraph(line.paragraph);
    LONG start = 0, end = 0;
    (void)story->GetLineRange(lineIndex, &start, &end);
    const LONG limit = IsLastLineOfParagraph(story, line) ? para.length() : std::max(start, end);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    LONG left = para.CharPosition(start, start, end, line.x, line.y, line.justify, FALSE, FALSE,
                                  set).x;
    for (LONG i = start; i < limit; ++i) {
        const LONG right = para.CharPosition(i + 1, start, end, line.x, line.y, line.justify,
                                             FALSE, FALSE, set).x;
        const long long middle = (static_cast<long long>(left) + right) / 2;
        if (nearestGap ? x < middle : x < right)
            return i;
        left = right;
    }
    return limit;
}

double SquaredDistance(POINT a, POINT b)
{
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The offset in the laid-out line nearest the point in both directions, for characters moved
// off the line: each character is found at its start with its shifts (and, with nearestGap,
// also at its end, which gives the following offset). The squared distance goes to *pDistance;
// an empty line answers its start and the distance to the line's origin.
LONG OffsetAtPoint(const CTextStory* story, LONG lineIndex, POINT point, BOOL nearestGap, double* pDistance)
{
    const TextLine& line = *story->Line(lineIndex);
    const CTextPara& para = *story->Paragraph(line.paragraph);
    LONG start = 0, end = 0;
    (void)story->GetLineRange(lineIndex, &start, &end);
    const LONG limit = IsLastLineOfParagraph(story, line) ? para.length() : std::max(start, end);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    LONG best = start;
    *pDistance = SquaredDistance(point, POINT{line.x, line.y});
    bool any = false;
    for (LONG i = start; i < limit; ++i) {
        const TextCell& cell = *para.CellAt(i);
        if (cell.width == 0)
            continue;
        POINT at = para.CharPosition(i, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
        const POINT after{TxtClampLong(static_cast<long long>(at.x) + cell.width), at.y};
        if (!nearestGap)
            at = after;
        const double d = SquaredDistance(point, at);
        if (!any || d < *pDistance) {
            *pDistance = d;
            best = i;
        }
        any = true;
        if (nearestGap || i + 1 == limit) {
            const double dAfter = SquaredDistance(point, after);
            if (dAfter < *pDistance) {
                *pDistance = dAfter;
                best = i + 1;
            }
        }
    }
    if (!InEditMode12(story))
        best = std::min(best, std::max<LONG>(para.length() - 1, 0));
    return best;
}

// Where the caret stands among characters moved off their line: after the character before
// it, with that character's shifts (at the first character, before it).
POINT MovedCaretPoint(const CTextStory* story, LONG lineIndex, LONG offset)
{
    const TextLine& line = *story->Line(lineIndex);
    const CTextPara& para = *story->Paragraph(line.paragraph);
    LONG start = 0, end = 0;
    (void)story->GetLineRange(lineIndex, &start, &end);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    if (offset > start && offset <= para.length()) {
        POINT p = para.CharPosition(offset - 1, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
        p.x = TxtClampLong(static_cast<long long>(p.x) + para.CellAt(offset - 1)->width);
        return p;
    }
    return para.CharPosition(offset, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
}

// The position of the frame's first laid-out line's start; FALSE when the frame has none.
BOOL FrameStart(const CTextStory* story, LONG frameIndex, LONG& paragraph, LONG& offset)
{
    LONG first = 0, last = 0;
    if (!story->GetFrameLines(frameIndex, FALSE, &first, &last))
        return FALSE;
    LONG end = 0;
    paragraph = story->Line(first)->paragraph;
    return story->GetLineRange(first, &offset, &end);
}

BOOL IsCarriageReturn(const CTextPara& para, LONG offset)
{
    const TextCell* cell = para.CellAt(offset);
    return cell && cell->code == 13;
}

BOOL IsBackwardMotion(LONG kind)
{
    switch (kind) {
    case kTxtMoveLeft:
    case kTxtMovePreviousWord:
    case kTxtMoveUp:
    case kTxtMoveParagraphStart:
    case kTxtMoveLineStart:
    case kTxtMoveSentenceStart:
    case kTxtMoveFrameStart:
    case kTxtMoveStoryStart:
        return TRUE;
    default:
        return FALSE;
    }
}

// The position clamped into the text.
void ClampPosition(const CTextStory* story, LONG& paragraph, LONG& offset)
{
    paragraph = std::clamp<LONG>(paragraph, 0, story->ParagraphCount() - 1);
    offset = std::clamp<LONG>(offset, 0, story->Paragraph(paragraph)->length());
}

// Replaces the selection, taking the feedback off the context first and drawing it anew.
void ReplaceSelection(CTextStory* story, ScaledDC* context, const TextRange& range)
{
    story->ShowCaretOrSelection(context, FALSE);
    story->state()->selection = range;
    story->ShowCaretOrSelection(context, TRUE);
}

LONG VisibleResult(CTextStory* story, ScaledDC* context)
{
    return context && !TxtIsCaretVisible(story, context) ? kTxtEditCaretHidden : kTxtEditDone;
}

} // namespace

bool TxtHasMovedCharacters(const CTextPara& para)
{
    if (para.placements())
        return true;
    const CharRecordTable& records = para.records();
    for (LONG i = 0; i < records.attrRecordCount(); ++i)
        if (records.Record(i).flags & (kCharHorzOffset | kCharVertOffset))
            return true;
    return false;
}

LONG CTextStory::LineCaretX(LONG lineIndex, LONG offset) const
{
    const TextLine& line = *Line(lineIndex);
    const CTextPara& para = *Paragraph(line.paragraph);
    LONG start = 0, end = 0;
    (void)GetLineRange(lineIndex, &start, &end);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    return para.CharPosition(offset, start, end, line.x, line.y, line.justify, FALSE, FALSE, set).x;
}

void CTextStory::ClearTypingAttributes()
{
    m_state->stateFlags &= ~kTxtStatePendingTyping;
    TxtFreeFill(m_state->typingFill);
    TxtFreeOutline(m_state->typingOutline);
    m_state->typingAttrs.fill = nullptr;
    m_state->typingAttrs.outline = nullptr;
}

LONG CTextStory::MoveCaretPosition(LONG kind, LONG& paragraph, LONG& offset)
{
    ClearTypingAttributes();
    ClampPosition(this, paragraph, offset);
    const CTextPara* para = Paragraph(paragraph);
    const LONG length = para->length();
    const LONG lastPara = ParagraphCount() - 1;
    switch (kind) {
    case kTxtMoveRight:
    case kTxtMoveNextWord:
        if (para->StepCaret(offset, kind == kTxtMoveRight ? kTxtStepRight : kTxtStepNextWord))
            return 0;
        if (paragraph < lastPara) {
            ++paragraph;
            offset = 0;
            return 0;
        }
        // The last word of the story ends at the story's end.
        if (offset < length) {
            offset = length;
            return 0;
        }
        return 4;
    case kTxtMoveLeft:
    case kTxtMovePreviousWord:
        if (para->StepCaret(offset, kind == kTxtMoveLeft ? kTxtStepLeft : kTxtStepPreviousWord))
            return 0;
        if (paragraph == 0)
            return 4;
        --paragraph;
        offset = Paragraph(paragraph)->length();
        return 0;
    case kTxtMoveParagraphStart:
        if (offset > 0) {
            offset = 0;
            return 0;
        }
        if (paragraph == 0)
            return 4;
        --paragraph;
        return 0;
    case kTxtMoveNextParagraph:
        if (paragraph >= lastPara)
            return 4;
        ++paragraph;
        offset = 0;
        return 0;
    case kTxtMoveSentenceStart:
    case kTxtMoveSentenceEnd:
        (void)para->StepCaret(offset, kind == kTxtMoveSentenceStart ? kTxtStepSentenceStart
                                                                      : kTxtStepSentenceEnd);
        return 4;
    case kTxtMoveStoryStart:
        paragraph = 0;
        offset = 0;
        return 0;
    case kTxtMoveStoryEnd:
        paragraph = lastPara;
        offset = Paragraph(lastPara)->length();
        return 0;
    default:
        break;
    }
    if (kind < kTxtMoveUp || kind > kTxtMoveFrameEnd)
        return 1;

    // The line-based motions.
    if (!LayOutAll(this))
        return 1;
    const LONG lineIndex = FindLine(paragraph, offset);
    if (lineIndex < 0)
        return 1;
    const TextLine& line = *Line(lineIndex);
    LONG start = 0, end = 0;
    (void)GetLineRange(lineIndex, &start, &end);
    switch (kind) {
    case kTxtMoveUp:
    case kTxtMoveDown: {
        const LONG target = kind == kTxtMoveUp ? lineIndex - 1 : lineIndex + 1;
        if (target < 0 || target > m_state->lastLine)
            return 4;
        const LONG x = LineCaretX(lineIndex, offset);
        paragraph = Line(target)->paragraph;
        offset = Paragraph(paragraph)->length() == 0 ? 0 : OffsetAtX(this, target, x, TRUE);
        return 0;
    }
    case kTxtMoveLineStart:
        offset = start;
        if (IsCarriageReturn(*para, offset) && offset < end)
            ++offset;
        return 0;
    case kTxtMoveLineEnd:
        if (IsCarriageReturn(*para, offset) && offset == start)
            return 0;
        if (IsLastLineOfParagraph(this, line))
            offset = length;
        else if (IsCarriageReturn(*para, end + 1) && end > start)
            offset = end + 1;
        else
            offset = std::clamp<LONG>(end, 0, length);
        return 0;
    case kTxtMovePreviousFrame:
    case kTxtMoveFrameStart: {
        LONG p = paragraph, o = offset;
        if (!FrameStart(this, line.frame, p, o))
            return 1;
        if (kind == kTxtMovePreviousFrame && p == paragraph && o == offset) {
            if (MoveCaretPosition(kTxtMoveLeft, p, o) != 0)
                return 4;
            const LONG before = FindLine(p, o);
            if (before < 0 || !FrameStart(this, Line(before)->frame, p, o))
                return 1;
        }
        paragraph = p;
        offset = o;
        return 0;
    }
    case kTxtMoveNextFrame:
    case kTxtMoveFrameEnd: {
        LONG first = 0, last = 0;
        if (!GetFrameLines(line.frame, FALSE, &first, &last))
            return 1;
        paragraph = Line(last)->paragraph;
        LONG lastStart = 0, lastEnd = 0;
        (void)GetLineRange(last, &lastStart, &lastEnd);
        offset = IsLastLineOfParagraph(this, *Line(last)) ? Paragraph(paragraph)->length()
                                                          : std::max<LONG>(lastEnd, 0);
        if (kind == kTxtMoveNextFrame && line.frame + 1 < FrameCount())
            (void)MoveCaretPosition(kTxtMoveRight, paragraph, offset);
        return 0;
    }
    default:
        return 1;
    }
}

BOOL CTextStory::HitTest(LONG frameIndex, LONG x, LONG y, LONG* paragraph, LONG* offset,
                         BOOL nearestGap)
{
    const TextStoryFrame* frame = Frame(frameIndex);
    if (!frame || !LayoutThroughFrame(frameIndex))
        return FALSE;
    LONG first = 0, last = 0;
    if (!GetFrameLines(frameIndex, FALSE, &first, &last))
        return FALSE;
    POINT p{x, y};
    MatInverseTransformPoints(&p, &frame->shape.transform, 1);

    // The column under x.
    const TextFrameShape& shape = frame->shape;
    LONG column = 0;
    long long right = 0;
    for (LONG c = 0; c < shape.columnCount; ++c) {
        const LONG(&cw)[2] = shape.equalColumns ? shape.columns[0] : shape.columns[c];
        right += cw[0];
        column = c;
        if (right > p.x)
            break;
        right += cw[1];
    }
    // Characters moved off their lines (on a path, or shifted) are found where they stand.
    bool moved = false;
    for (LONG i = first; i <= last && !moved && TxtGetEditMode(this) != 2; ++i)
        moved = TxtHasMovedCharacters(*Paragraph(Line(i)->paragraph));
    if (moved) {
        double bestDistance = 0;
        LONG best = -1;
        for (LONG i = first; i <= last; ++i) {
            if (shape.columnCount > 1 && Line(i)->column != column)
                continue;
            double distance = 0;
            const LONG at = OffsetAtPoint(this, i, p, nearestGap, &distance);
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
                *offset = at;
            }
        }
        if (best >= 0) {
            *paragraph = Line(best)->paragraph;
            return TRUE;
        }
    }
    LONG hit = -1;
    LONG lastInColumn = -1;
    for (LONG i = first; i <= last; ++i) {
        const TextLine& line = *Line(i);
        if (shape.columnCount > 1 && line.column != column)
            continue;
        lastInColumn = i;
        if (static_cast<long long>(p.y) <= static_cast<long long>(line.y) - line.descent)
            continue;
        hit = i;
        // In a shaped frame the band's segments stand side by side: the last one that starts
        // at or left of the point.
        while (hit < last && (Line(hit + 1)->lineFlags & kTxtLineBandSegment) &&
               static_cast<long long>(Line(hit + 1)->x) - Line(hit + 1)->indent <= p.x)
            ++hit;
        break;
    }
    if (hit < 0) {
        // Below every line: after the last character of the last line.
        if (lastInColumn < 0)
            return FALSE;
        const TextLine& line = *Line(lastInColumn);
        *paragraph = line.paragraph;
        *offset = line.end + 1;
        if (InEditMode12(this))
            *offset = std::min(*offset, Paragraph(line.paragraph)->length());
        else
            *offset = std::min(*offset, Paragraph(line.paragraph)->length() - 1);
        *offset = std::max<LONG>(*offset, 0);
        return TRUE;
    }
    *paragraph = Line(hit)->paragraph;
    *offset = OffsetAtX(this, hit, p.x, nearestGap);
    return TRUE;
}

void CTextStory::CaretPlace(LONG* frameIndex, LONG* lineOut, POINT* point, LONG* size)
{
    const TextRange& sel = m_state->selection;
    LONG paragraph = sel.caretPara, offset = sel.caretOffset;
    ClampPosition(this, paragraph, offset);
    const CTextPara& para = *Paragraph(paragraph);
    *size = para.MaxFontSize(std::max<LONG>(offset - 1, 0), std::max<LONG>(offset, 1));
    (void)LayOutAll(this);
    LONG lineIndex = FindLine(paragraph, offset);
    if (lineIndex < 0 || lineIndex > m_state->lastLine) {
        *frameIndex = 0;
        *lineOut = -1;
        RECT bounds{};
        (void)TxtGetFrameBounds(this, 0, &bounds);
        *point = POINT{0, bounds.bottom};
        return;
    }
    const TextLine& line = *Line(lineIndex);
    *frameIndex = line.frame;
    *lineOut = lineIndex;
    if (para.length() == 0) {
        // An empty paragraph's line stands where its alignment puts the text.
        TextAttrSet set{};
        (void)para.ResolveLayoutAttrs(set);
        LONG x = line.x;
        if (set.alignment == 3)
            x += line.width;
        else if (set.alignment == 2)
            x += line.width / 2;
        *point = POINT{x, line.y};
        return;
    }
    *point = TxtHasMovedCharacters(para) ? MovedCaretPoint(this, lineIndex, offset)
                                         : POINT{LineCaretX(lineIndex, offset), line.y};
}

// ---------------------------------------------------------------------------------------------
// Host functions

void TxtGetCaret(const CTextStory* story, LONG* paragraph, LONG* offset)
{
    const TextRange& sel = story->state()->selection;
    if (paragraph)
        *paragraph = sel.caretPara;
    if (offset)
        *offset = sel.caretOffset;
}

void TxtGetSelection(const CTextStory* story, LONG* startParagraph, LONG* startOffset,
                     LONG* endParagraph, LONG* endOffset)
{
    const TextRange& sel = story->state()->selection;
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    sel.GetStart(&sp, &so);
    sel.GetEnd(&ep, &eo);
    if (startParagraph)
        *startParagraph = sp;
    if (startOffset)
        *startOffset = so;
    if (endParagraph)
        *endParagraph = ep;
    if (endOffset)
        *endOffset = eo;
}

LONG TxtSetCaret(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset)
{
    ClampPosition(story, paragraph, offset);
    story->ClearTypingAttributes();
    (void)story->RecordUndo(kTxtUndoCaret, kTxtUndoSelection, -1, -1);
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    ReplaceSelection(story, context, TextRange{paragraph, offset, paragraph, offset});
    return 1;
}

LONG TxtSetSelectionEnd(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset)
{
    ClampPosition(story, paragraph, offset);
    story->ClearTypingAttributes();
    (void)story->RecordUndo(kTxtUndoExtend, kTxtUndoSelection, -1, -1);
    TextRange range = story->state()->selection;
    range.caretPara = paragraph;
    range.caretOffset = offset;
    ReplaceSelection(story, context, range);
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    return 1;
}

void TxtGetCaretPos(CTextStory* story, LONG* frameId, LONG* column, POINT* point)
{
    LONG frameIndex = 0, line = -1, size = 0;
    POINT at{0, 0};
    story->CaretPlace(&frameIndex, &line, &at, &size);
    const TextStoryFrame* frame = story->Frame(std::min(frameIndex, story->FrameCount() - 1));
    if (frameId)
        *frameId = frame->shape.frameId;
    if (column)
        *column = line >= 0 ? story->Line(line)->column : 0;
    if (point)
        *point = at;
}

BOOL TxtHasSelection(const CTextStory* story)
{
    const LONG mode = TxtGetEditMode(story);
    if (mode == 0)
        return FALSE;
    if (mode == 3)
        return TRUE;
    const TextRange& sel = story->state()->selection;
    return sel.anchorPara != sel.caretPara || sel.anchorOffset != sel.caretOffset;
}

LONG TxtMoveCaret(CTextStory* story, ScaledDC* context, LONG kind)
{
    (void)story->RecordUndo(kTxtUndoCaret, kTxtUndoSelection, -1, -1);
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    TextRange range = story->state()->selection;
    if (TxtHasSelection(story)) {
        if (kind < kTxtMoveRight || kind > kTxtMoveStoryEnd || kind == kTxtMovePreviousFrame ||
            kind == kTxtMoveNextFrame)
            return kTxtEditFailed;
        range.Collapse(IsBackwardMotion(kind));
        ReplaceSelection(story, context, range);
        return kTxtEditDone;
    }
    if (kind < kTxtMoveRight || kind > kTxtMoveStoryEnd)
        return kTxtEditFailed;
    LONG paragraph = range.caretPara, offset = range.caretOffset;
    if (story->MoveCaretPosition(kind, paragraph, offset) != 0)
        return kTxtEditFailed;
    ReplaceSelection(story, context, TextRange{paragraph, offset, paragraph, offset});
    return VisibleResult(story, context);
}

LONG TxtExtendSelection(CTextStory* story, ScaledDC* context, LONG kind)
{
    (void)story->RecordUndo(kTxtUndoExtend, kTxtUndoSelection, -1, -1);
    story->ClearTypingAttributes();
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    TextRange range = story->state()->selection;
    if (kind >= kTxtMoveRight && kind <= kTxtMoveStoryEnd) {
        LONG paragraph = range.caretPara, offset = range.caretOffset;
        if (story->MoveCaretPosition(kind, paragraph, offset) != 0)
            return kTxtEditFailed;
        range.caretPara = paragraph;
        range.caretOffset = std::max<LONG>(offset, 0);
        ReplaceSelection(story, context, range);
        return VisibleResult(story, context);
    }
    if (kind < kTxtSelectWord || kind > kTxtSelectParagraph)
        return kTxtEditFailed;

    // A unit round the caret: the selection first collapses to its anchor.
    range.caretPara = range.anchorPara;
    range.caretOffset = range.anchorOffset;
    if (story->Paragraph(range.caretPara)->length() == 0) {
        ReplaceSelection(story, context, range);
        return kTxtEditDone;
    }
    struct UnitMotions {
        LONG firstEnd;
        LONG secondEnd;
    };
    static constexpr UnitMotions kUnits[] = {
        {kTxtMoveNextWord, kTxtMovePreviousWord},
        {kTxtMoveLineStart, kTxtMoveLineEnd},
        {kTxtMoveSentenceStart, kTxtMoveSentenceEnd},
        {kTxtMoveParagraphStart, kTxtMoveNextParagraph},
    };
    const UnitMotions& unit = kUnits[kind - kTxtSelectWord];
    LONG p1 = range.caretPara, o1 = range.caretOffset;
    if (kind == kTxtSelectWord) {
        // The word's end is one word step right, where the anchor goes; its start one word
        // step left from there.
        (void)story->MoveCaretPosition(unit.firstEnd, p1, o1);
        LONG p2 = p1, o2 = o1;
        (void)story->MoveCaretPosition(unit.secondEnd, p2, o2);
        ReplaceSelection(story, context, TextRange{p1, o1, p2, o2});
        return kTxtEditDone;
    }
    (void)story->MoveCaretPosition(unit.firstEnd, p1, o1);
    LONG p2 = range.caretPara, o2 = range.caretOffset;
    if (story->MoveCaretPosition(unit.secondEnd, p2, o2) != 0 && kind == kTxtSelectParagraph) {
        p2 = range.caretPara;
        o2 = story->Paragraph(p2)->length();
    }
    ReplaceSelection(story, context, TextRange{p1, o1, p2, o2});
    return kTxtEditDone;
}

LONG TxtCollapseSelection(CTextStory* story, ScaledDC* context, BOOL toEnd)
{
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    if (!TxtHasSelection(story))
        return 0;
    (void)story->RecordUndo(kTxtUndoExtend, kTxtUndoSelection, -1, -1);
    TextRange range = story->state()->selection;
    range.Collapse(!toEnd);
    ReplaceSelection(story, context, range);
    return 0;
}

LONG TxtHideSelection(CTextStory* story, BOOL hide, ScaledDC* context)
{
    if (!InEditMode12(story))
        return 0;
    DWORD& flags = story->state()->stateFlags;
    const BOOL hidden = (flags & kTxtStateSelectionHidden) != 0;
    if (!hide == !hidden)
        return 1;
    if (hide) {
        story->ShowCaretOrSelection(context, FALSE);
        flags |= kTxtStateSelectionHidden;
    } else {
        flags &= ~kTxtStateSelectionHidden;
        story->ShowCaretOrSelection(context, TRUE);
    }
    return 1;
}

LONG TxtSetCaretAtPoint(CTextStory* story, ScaledDC* context, LONG frameIndex,
                        const POINT* point)
{
    story->ClearTypingAttributes();
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    const BOOL dropping = (story->state()->stateFlags & kTxtStateDropCaret) != 0;
    if (!dropping)
        (void)story->RecordUndo(kTxtUndoCaret, kTxtUndoSelection, -1, -1);
    LONG paragraph = 0, offset = 0;
    if (!point) {
        (void)story->LayoutThroughFrame(frameIndex);
        if (!FrameStart(story, frameIndex, paragraph, offset))
            paragraph = offset = 0;
    } else if (!story->HitTest(frameIndex, point->x, point->y, &paragraph, &offset, TRUE)) {
        return 1;
    }
    offset = std::max<LONG>(offset, 0);
    // While text is dragged over the story only the drop caret follows the pointer.
    if (dropping)
        TxtMoveDropCaret(story, context, paragraph, offset);
    else
        ReplaceSelection(story, context, TextRange{paragraph, offset, paragraph, offset});
    return 1;
}

LONG TxtExtendSelectionToPoint(CTextStory* story, ScaledDC* context, LONG frameIndex, LONG x,
                               LONG y)
{
    story->ClearTypingAttributes();
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    (void)story->RecordUndo(kTxtUndoExtend, kTxtUndoSelection, -1, -1);
    LONG paragraph = 0, offset = 0;
    if (!story->HitTest(frameIndex, x, y, &paragraph, &offset, TRUE))
        return 1;
    TextRange range = story->state()->selection;
    if (range.caretPara == paragraph && range.caretOffset == offset)
        return 1;
    range.caretPara = paragraph;
    range.caretOffset = std::max<LONG>(offset, 0);
    ReplaceSelection(story, context, range);
    return 1;
}

BOOL TxtIsPointInSelection(CTextStory* story, LONG frameIndex, LONG x, LONG y)
{
    LONG paragraph = 0, offset = 0;
    if (!TxtHasSelection(story) ||
        !story->HitTest(frameIndex, x, y, &paragraph, &offset, FALSE))
        return FALSE;
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    const bool afterStart = paragraph > sp || (paragraph == sp && offset >= so);
    const bool beforeEnd = paragraph < ep || (paragraph == ep && offset < eo);
    return afterStart && beforeEnd;
}

BOOL TxtIsCaretVisible(CTextStory* story, ScaledDC* context)
{
    if (!context || TxtGetEditMode(story) == 2)
        return TRUE;
    LONG frameIndex = 0, line = -1, size = 0;
    POINT at{0, 0};
    story->CaretPlace(&frameIndex, &line, &at, &size);
    const TextStoryFrame* frame = story->Frame(std::min(frameIndex, story->FrameCount() - 1));
    if (!TxtHostMayDraw(story->environment(), frame->shape.frameId))
        return FALSE;
    MatTransformPoints(&at, &frame->shape.transform, 1);
    RECT clip{};
    (void)SdcGetClipBox(context, &clip);
    const WorldRect box{clip.left, clip.top, clip.right, clip.bottom};
    return WorldRectContainsPoint(&box, at.x, at.y);
}

// ---------------------------------------------------------------------------------------------
// Selection stack

// Made and destroyed here, where the drag record the state may own is complete.
TextStoryState::TextStoryState() = default;

TextStoryState::~TextStoryState()
{
    for (TextSavedSelection& entry : selectionStack) {
        TxtFreeFill(entry.typingFill);
        TxtFreeOutline(entry.typingOutline);
    }
}

LONG TxtPushSelection(CTextStory* story, BOOL push, ScaledDC* context)
{
    if (!InEditMode12(story))
        return 0;
    TextStoryState& state = *story->state();
    if (push) {
        if (state.selectionDepth >= kTxtSelectionStackSize)
            return 0;
        TextSavedSelection& entry = state.selectionStack[state.selectionDepth];
        entry.range = state.selection;
        entry.typingAttrs.reset();
        if (state.stateFlags & kTxtStatePendingTyping) {
            // The entry takes the pending attributes over with their handles; without memory
            // for the copy it records none.
            entry.typingAttrs.reset(new (std::nothrow) TextAttrSet(state.typingAttrs));
            if (entry.typingAttrs) {
                entry.typingFill = std::exchange(state.typingFill, nullptr);
                entry.typingOutline = std::exchange(state.typingOutline, nullptr);
            }
        }
        story->ClearTypingAttributes();
        ++state.selectionDepth;
        return 1;
    }
    if (state.selectionDepth <= 0) {
        state.selectionDepth = 0;
        return 0;
    }
    story->ShowCaretOrSelection(context, FALSE);
    TextSavedSelection& entry = state.selectionStack[--state.selectionDepth];
    state.selection = entry.range;
    story->ClearTypingAttributes();
    if (entry.typingAttrs) {
        state.typingAttrs = *entry.typingAttrs;
        state.typingFill = std::exchange(entry.typingFill, nullptr);
        state.typingOutline = std::exchange(entry.typingOutline, nullptr);
        state.typingAttrs.fill = state.typingFill;
        state.typingAttrs.outline = state.typingOutline;
        state.stateFlags |= kTxtStatePendingTyping;
        entry.typingAttrs.reset();
    }
    story->ShowCaretOrSelection(context, TRUE);
    state.stateFlags |= kTxtStateSelectionChanged;
    return 1;
}
