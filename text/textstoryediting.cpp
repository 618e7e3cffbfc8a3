// The editing operations of a story being edited: typing, deleting, breaking paragraphs and
// inserting strings. Each records undo before it changes the text and marks the changed lines
// for breaking again; given a context it lays them out and repaints what changed.
#include "text/texteditops.h"

#include "foundation/res.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>

namespace {

constexpr WORD kCarriageReturn = 13;
constexpr WORD kLineFeed = 10;

BOOL StartsWithBullet(const CTextPara& para)
{
    const TextCell* first = para.CellAt(0);
    return first && TxtCellKind(*first) == kCellKindBullet;
}

// After the lines were marked: text along a path is fitted to it again; with a context the
// text is laid out and repainted from the line holding the edited position (one line before it
// too, which a word may have moved into); then whether the caret is still in view.
LONG ResultAfterChange(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset)
{
    (void)story->RefitOnEdit(context, offset);
    if (!context)
        return kTxtEditDone;
    const LONG relaid =
        story->RelayoutFrom(context, std::max<LONG>(story->LineHolding(paragraph, offset), 0), 1);
    if (relaid != kTxtEditDone)
        return relaid;
    return TxtIsCaretVisible(story, context) ? kTxtEditDone : kTxtEditCaretHidden;
}

// What TxtInsertString and TxtInsertStringA share: the edit begun for the call, updates
// suspended, and the typing loop over the characters.
class StringTyping {
public:
    explicit StringTyping(CTextStory* story) : m_story(story)
    {
        story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
        m_wasEnabled = TxtEnableUpdate(story, FALSE);
        if (TxtGetEditMode(story) == 0) {
            m_began = TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0);
            if (m_began)
                (void)TxtMoveCaret(story, nullptr, kTxtMoveStoryEnd);
        }
    }
    ~StringTyping()
    {
        if (m_began)
            (void)TxtEndEdit(m_story, nullptr, nullptr);
        (void)TxtEnableUpdate(m_story, m_wasEnabled);
    }
    StringTyping(const StringTyping&) = delete;
    StringTyping& operator=(const StringTyping&) = delete;

    // Types one character of the string: LF skipped; CR breaks the paragraph unless the story
    // is single-paragraph (a line break is typed there) or it follows a space or tab (dropped).
    LONG Type(WORD ch, WORD previous)
    {
        if (ch == kLineFeed)
            return kTxtEditDone;
        if (ch == kCarriageReturn && !TxtIsSingleParagraph(m_story)) {
            if (previous == ' ' || previous == '\t')
                return kTxtEditDone;
            return TxtBreakParagraph(m_story, nullptr);
        }
        return TxtInsertChar(m_story, ch, nullptr, nullptr);
    }

private:
    CTextStory* m_story;
    BOOL m_wasEnabled = TRUE;
    BOOL m_began = FALSE;
};

} // namespace

void CTextStory::MarkChangedFrom(LONG paragraph)
{
    const LONG line = FindLine(paragraph, -1);
    if (line < 0)
        InvalidateLayout();
    else
        MarkRelayout(line, kTxtRelayoutRest);
}

LONG CTextStory::LineHolding(LONG paragraph, LONG offset) const
{
    LONG line = -1;
    for (LONG i = 0; i < LineCount(); ++i) {
        const TextLine& record = m_lines[static_cast<size_t>(i)];
        if (record.paragraph == paragraph) {
            line = i;
            if (record.end >= offset)
                break;
        } else if (line >= 0) {
            break;
        }
    }
    return line;
}

void CTextStory::MarkEditedLine(LONG paragraph, LONG offset)
{
    // Edits that follow each other before layout find theirs past the last laid-out line.
    const LONG line = LineHolding(paragraph, offset);
    if (line < 0) {
        MarkChangedFrom(paragraph);
        return;
    }
    // A word may move back into the line above, so it is broken again too.
    MarkRelayout(line, kTxtRelayoutBreak);
    if (line > 0)
        MarkRelayout(line - 1, kTxtRelayoutBreak);
}

void CTextStory::ShiftParagraphLines(LONG paragraph, LONG from, LONG removed, LONG inserted)
{
    LONG start = 0;
    LONG previousParagraph = -1;
    for (size_t i = 0; i < m_lines.size();) {
        TextLine& line = m_lines[i];
        if (line.paragraph != previousParagraph)
            start = 0;
        previousParagraph = line.paragraph;
        const LONG end = line.end;
        const LONG nextStart = end + 1;
        if (line.paragraph == paragraph) {
            // A paragraph keeps its first line, emptied when everything went.
            if (removed > 0 && start >= from && end < from + removed && start > 0) {
                // Wholly removed: the line goes, and the last laid-out index with it.
                if (m_state->lastLine >= static_cast<LONG>(i))
                    --m_state->lastLine;
                m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
                start = nextStart;
                continue;
            }
            // Characters added at the paragraph's end belong to its last line.
            const bool appended = removed == 0 && end == from - 1 &&
                                  (i + 1 == m_lines.size() || m_lines[i + 1].paragraph != paragraph);
            if (end >= from + removed || appended)
                line.end = end + inserted - removed;
            else if (end >= from)
                line.end = from - 1;
        }
        start = nextStart;
        ++i;
    }
}

void CTextStory::SplitParagraphLines(LONG paragraph, LONG offset)
{
    LONG start = 0;
    LONG split = -1;
    LONG tail = -1; // the split line's rest in the new paragraph
    LONG last = -1; // the paragraph's last line
    for (size_t i = 0; i < m_lines.size(); ++i) {
        TextLine& line = m_lines[i];
        if (line.paragraph > paragraph) {
            ++line.paragraph;
            continue;
        }
        if (line.paragraph < paragraph)
            continue;
        last = static_cast<LONG>(i);
        const LONG lineStart = start;
        start = line.end + 1;
        if (line.end < offset)
            continue;
        if (split < 0)
            split = static_cast<LONG>(i);
        line.end -= offset;
        line.paragraph = paragraph + 1;
        if (static_cast<LONG>(i) == split && lineStart < offset) {
            // The split line's head stays, ending the paragraph before the offset.
            TextLine head = line;
            head.paragraph = paragraph;
            head.end = offset - 1;
            m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(i), head);
            if (m_state->lastLine >= static_cast<LONG>(i))
                ++m_state->lastLine;
            ++i;
            tail = static_cast<LONG>(i);
        }
    }
    if (split < 0 && last >= 0) {
        // Split at the end: the new paragraph is empty and gets its own line.
        TextLine empty = m_lines[static_cast<size_t>(last)];
        empty.paragraph = paragraph + 1;
        empty.end = -1;
        split = last + 1;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(split), empty);
        if (m_state->lastLine > last)
            ++m_state->lastLine;
    }
    if (split < 0)
        return;
    // The line before may change too: it ends its paragraph now, or a word moves back.
    for (LONG i : {tail, split, split - 1})
        if (i >= 0 && i < LineCount())
            MarkRelayout(i, kTxtRelayoutBreak);
}

void CTextStory::JoinParagraphLines(LONG first, LONG firstOffset, LONG last, LONG lastOffset, LONG skipped)
{
    const LONG removedParagraphs = last - first;
    LONG start = 0;
    LONG previousParagraph = -1;
    LONG kept = -1; // a line left to the joined paragraph
    LONG place = -1; // where the joined paragraph's lines end
    for (size_t i = 0; i < m_lines.size();) {
        TextLine& line = m_lines[i];
        const LONG paragraph = line.paragraph;
        if (paragraph != previousParagraph)
            start = 0;
        previousParagraph = paragraph;
        const LONG lineStart = start;
        start = line.end + 1;
        bool drop = false;
        if (line.paragraph == first) {
            // The head keeps its lines up to the cut.
            drop = lineStart >= firstOffset;
            if (!drop && line.end >= firstOffset)
                line.end = firstOffset - 1;
        } else if (line.paragraph > first && line.paragraph < last) {
            drop = true;
        } else if (line.paragraph == last) {
            // The rest comes over behind the head.
            drop = line.end < lastOffset + skipped;
            if (!drop) {
                line.paragraph = first;
                line.end += firstOffset - lastOffset - skipped;
            }
        } else if (line.paragraph > last) {
            line.paragraph -= removedParagraphs;
        }
        if (drop) {
            if (m_state->lastLine >= static_cast<LONG>(i))
                --m_state->lastLine;
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            if (place < 0 && paragraph >= first)
                place = static_cast<LONG>(i);
            continue;
        }
        if (line.paragraph == first) {
            kept = static_cast<LONG>(i);
            place = static_cast<LONG>(i) + 1;
        }
        ++i;
    }
    if (kept < 0 && place >= 0) {
        // Everything went: the empty paragraph gets a line of its own.
        TextLine empty = m_lines.empty() ? TextLine{}
                                         : m_lines[static_cast<size_t>(std::clamp<LONG>(place - 1, 0, LineCount() - 1))];
        empty.paragraph = first;
        empty.end = -1;
        empty.lineFlags = 0;
        TxtSetLineKind(empty, kTxtRelayoutBreak);
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(place), empty);
        if (m_state->lastLine >= place)
            ++m_state->lastLine;
    }
}

LONG CTextStory::RemoveSelection()
{
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(this, &sp, &so, &ep, &eo);
    if (sp == ep)
        (void)RecordUndo(kTxtUndoDelete, kTxtUndoInPlace, sp, ep);
    else
        (void)RecordUndo(kTxtUndoDeleteParagraphs, kTxtUndoRemoved, sp, ep);
    m_state->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    TextRange& selection = m_state->selection;

    CTextPara& start = *Paragraph(sp);
    if (sp != ep) {
        const CTextPara& end = *Paragraph(ep);
        const long long joined = static_cast<long long>(so) + end.length() - eo;
        if (joined > CTextPara::kMaxLength) {
            (void)MessageBox(nullptr, ResLoadString(kTxtIdsJoinTooLong),
                             ResLoadString(kTxtIdsJoinCaption), MB_ICONWARNING | MB_TASKMODAL);
            selection.Collapse(FALSE);
            return -2;
        }
    }
    const LONG line = FindLine(sp, so);
    BOOL followed = FALSE;
    if (sp == ep) {
        const LONG length = start.length();
        const BOOL follow = LinesFollowEdits(sp);
        start.DeleteRange(so, eo);
        followed = follow && start.length() == length - (eo - so);
        if (followed)
            ShiftParagraphLines(sp, so, eo - so, 0);
    } else {
        CTextPara& end = *Paragraph(ep);
        const BOOL follow = LinesFollowEdits(ep);
        start.DeleteRange(so, start.length());
        end.DeleteRange(0, eo);
        // The join reports measuring failures too; what matters is whether every character
        // came over. One that could not copy them all is taken back, keeping both halves.
        const LONG before = start.length();
        const LONG skipped = StartsWithBullet(end) ? 1 : 0;
        const LONG expected = before + end.length() - skipped;
        (void)start.Join(end);
        if (start.length() == expected) {
            followed = follow && before == so;
            if (followed)
                JoinParagraphLines(sp, so, ep, eo, skipped);
            for (LONG p = ep; p > sp; --p)
                (void)RemoveParagraph(p, followed);
        } else {
            start.DeleteRange(before, start.length());
        }
    }
    selection = TextRange{sp, so, sp, so};
    if (followed)
        MarkEditedLine(sp, so);
    else
        MarkChangedFrom(sp);
    return line;
}

LONG TxtInsertChar(CTextStory* story, WORD ch, ScaledDC* context, const TextAttrSet* attrs)
{
    story->ShowCaretOrSelection(context, FALSE);
    TextStoryState& state = *story->state();
    if (TxtHasSelection(story)) {
        state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
        if (story->RemoveSelection() == -2) {
            story->ShowCaretOrSelection(context, TRUE);
            return kTxtEditUnchanged;
        }
    }
    (void)story->RecordUndo(kTxtUndoTyping, kTxtUndoInPlace, -1, -1);
    const LONG paragraph = state.selection.caretPara;
    const LONG offset = state.selection.caretOffset;
    CTextPara& para = *story->Paragraph(paragraph);
    if (para.length() >= CTextPara::kMaxLength ||
        ((ch == kCarriageReturn || ch == kLineFeed) && offset == 0)) {
        story->ShowCaretOrSelection(context, TRUE);
        return kTxtEditUnchanged;
    }
    state.stateFlags |= kTxtStateChanged;
    const TextAttrSet* use = attrs;
    if (!use && (state.stateFlags & kTxtStatePendingTyping))
        use = &state.typingAttrs;
    const LONG length = para.length();
    const BOOL follow = story->LinesFollowEdits(paragraph);
    LONG after = para.InsertChar(offset, ch, kCellKindChar, use, TRUE);
    if (use) {
        story->ClearTypingAttributes();
        state.stateFlags |= kTxtStateSelectionChanged;
    }
    if (after < 0)
        return kTxtEditFailed;
    // The corrections of the word the character ends (a replacement moves the caret).
    after = para.AutoCorrect(after - 1, FALSE) + 1;
    state.selection = TextRange{paragraph, after, paragraph, after};
    if (follow && para.length() == length + 1) {
        story->ShiftParagraphLines(paragraph, after - 1, 0, 1);
        story->MarkEditedLine(paragraph, after - 1);
    } else {
        story->MarkChangedFrom(paragraph);
    }
    return ResultAfterChange(story, context, paragraph, after - 1);
}

LONG TxtDeleteChars(CTextStory* story, ScaledDC* context, LONG kind)
{
    story->ShowCaretOrSelection(context, FALSE);
    TextStoryState& state = *story->state();
    if (!TxtHasSelection(story)) {
        if (kind < kTxtDeleteNext || kind > kTxtDeleteSelection)
            return kTxtEditFailed;
        if (kind == kTxtDeleteSelection) {
            story->ShowCaretOrSelection(context, TRUE);
            return kTxtEditFailed;
        }
        TextRange& selection = state.selection;
        const CTextPara& para = *story->Paragraph(selection.caretPara);
        // Delete before a leading bullet takes the first character after it; Backspace right
        // after it joins the paragraph with the one before instead of deleting the bullet.
        if (StartsWithBullet(para)) {
            if (kind == kTxtDeleteNext && selection.caretOffset == 0)
                selection = TextRange{selection.caretPara, 1, selection.caretPara, 1};
            else if (kind == kTxtDeletePrevious && selection.caretOffset == 1)
                selection = TextRange{selection.caretPara, 0, selection.caretPara, 0};
        }
        TxtSuspendUndo(story);
        const LONG extended = TxtExtendSelection(story, nullptr, kind);
        (void)TxtResumeUndo(story);
        if (extended != kTxtEditDone || !TxtHasSelection(story)) {
            story->ShowCaretOrSelection(context, TRUE);
            return kTxtEditFailed;
        }
    }
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    if (story->RemoveSelection() == -2) {
        story->ShowCaretOrSelection(context, TRUE);
        return kTxtEditUnchanged;
    }
    return ResultAfterChange(story, context, state.selection.caretPara, state.selection.caretOffset);
}

LONG TxtBreakParagraph(CTextStory* story, ScaledDC* context)
{
    story->ShowCaretOrSelection(context, FALSE);
    TextStoryState& state = *story->state();
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    // The selection goes first, as its own undo step, so that undoing the break finds the
    // paragraphs as they were right before it.
    if (TxtHasSelection(story) && story->RemoveSelection() == -2) {
        story->ShowCaretOrSelection(context, TRUE);
        return kTxtEditUnchanged;
    }
    // A full story takes no paragraph: refused before anything is split or recorded.
    if (story->ParagraphCount() >= CTextStory::kMaxParagraphs) {
        story->ShowCaretOrSelection(context, TRUE);
        return kTxtEditFailed;
    }
    const BOOL recorded = story->RecordUndo(kTxtUndoBreak, kTxtUndoInserted, -1, -1);
    const LONG paragraph = state.selection.caretPara;
    // The word before the break is finished: its corrections run first.
    const LONG at = story->Paragraph(paragraph)->AutoCorrectLastWord(state.selection.caretOffset);
    const LONG length = story->Paragraph(paragraph)->length();
    const BOOL follow = story->LinesFollowEdits(paragraph);
    std::unique_ptr<CTextPara> tail = story->Paragraph(paragraph)->Split(at);
    if (!tail || !story->InsertParagraph(paragraph + 1, std::move(tail), follow)) {
        // Undoing a break that did not happen would remove the paragraph after this one.
        if (recorded && state.undo && !state.undo->undo.empty())
            state.undo->undo.pop_back();
        return kTxtEditFailed;
    }
    LONG offset = StartsWithBullet(*story->Paragraph(paragraph + 1)) ? 1 : 0;
    state.selection = TextRange{paragraph + 1, offset, paragraph + 1, offset};
    // The halves hold the characters before and from the split (a split at the end makes an
    // empty paragraph); else the lines are broken afresh from the paragraph on.
    const LONG split = std::clamp<LONG>(at, 0, length);
    if (follow && story->Paragraph(paragraph)->length() == split &&
        story->Paragraph(paragraph + 1)->length() == length - split)
        story->SplitParagraphLines(paragraph, split);
    else
        story->MarkChangedFrom(paragraph);
    return ResultAfterChange(story, context, paragraph, split);
}

LONG TxtMoveParagraph(CTextStory* story, ScaledDC* context, BOOL down)
{
    if (TxtGetEditMode(story) == 0 || TxtHasSelection(story))
        return kTxtEditUnchanged;
    TextStoryState& state = *story->state();
    const LONG paragraph = state.selection.caretPara;
    const LONG first = down ? paragraph : paragraph - 1;
    if (first < 0 || first + 1 >= story->ParagraphCount())
        return kTxtEditUnchanged;
    story->ShowCaretOrSelection(context, FALSE);
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    (void)story->RecordUndo(kTxtUndoReplace, kTxtUndoInPlace, first, first + 1);
    (void)story->SwapParagraphs(first);
    // The caret stays in the paragraph it was in.
    const LONG moved = down ? paragraph + 1 : paragraph - 1;
    state.selection.anchorPara = state.selection.caretPara = moved;
    return ResultAfterChange(story, context, first, 0);
}

LONG TxtInsertString(CTextStory* story, const WORD* text)
{
    if (!text)
        return 1;
    StringTyping typing(story);
    WORD previous = 0;
    for (const WORD* p = text; *p; previous = *p, ++p)
        if (typing.Type(*p, previous) == kTxtEditFailed)
            break;
    return 1;
}

LONG TxtInsertStringA(CTextStory* story, const char* text)
{
    if (!text)
        return 1;
    StringTyping typing(story);
    WORD previous = 0;
    bool skipping = false;
    for (const char* p = text; *p; ++p) {
        const WORD ch = static_cast<BYTE>(*p);
        // After a refused character the rest of its paragraph is dropped.
        if (skipping && ch != kCarriageReturn)
            continue;
        skipping = false;
        const LONG result = typing.Type(ch, previous);
        if (result == kTxtEditFailed)
            return 0;
        if (result == kTxtEditUnchanged)
            skipping = true;
        previous = ch;
    }
    return 1;
}

BOOL TxtEnableUpdate(CTextStory* story, BOOL enable)
{
    DWORD& flags = story->settings()->flags;
    const BOOL previous = (flags & kTxtStoryUpdatesSuspended) == 0;
    if (enable)
        flags &= ~kTxtStoryUpdatesSuspended;
    else
        flags |= kTxtStoryUpdatesSuspended;
    return previous;
}
