// Character-level edits of a range: changing the case of letters, and nudging the manual
// kerning between characters by one step.
#include "text/texteditops.h"

#include "text/text_internal.h"

#include <algorithm>

namespace {

BOOL IsBulletCell(const TextCell& cell)
{
    return TxtCellKind(cell) == kCellKindBullet;
}

// The case of the characters from .. to - 1 by the kind; a leading bullet cell and characters
// beyond the 8-bit range are left alone. The changed cells are measured again.
void ChangeCaseOf(CTextPara& para, LONG kind, LONG from, LONG to)
{
    from = std::max<LONG>(from, 0);
    to = std::min(to, para.length());
    for (LONG i = from; i < to; ++i) {
        TextCell& cell = *para.CellAt(i);
        if (IsBulletCell(cell) || cell.code > 0xFF)
            continue;
        const BYTE ch = static_cast<BYTE>(cell.code);
        BYTE changed = ch;
        switch (kind) {
        case kTxtCaseSentence:
        case kTxtCaseTitle: {
            LONG start = -1;
            if (kind == kTxtCaseSentence)
                para.SentenceBounds(i, &start, nullptr);
            else
                para.WordBounds(i, &start, nullptr);
            // A sentence or word may begin with a bullet or white space: its first letter is
            // the first character after them.
            while (start >= 0 && start < i &&
                   (para.CellAt(start)->code <= 32 || IsBulletCell(*para.CellAt(start))))
                ++start;
            changed = start == i ? TxtUpperOf(ch) : TxtLowerOf(ch);
            break;
        }
        case kTxtCaseLower:
            changed = TxtLowerOf(ch);
            break;
        case kTxtCaseUpper:
            changed = TxtUpperOf(ch);
            break;
        case kTxtCaseToggle:
            changed = TxtLowerOf(ch) != ch ? TxtLowerOf(ch) : TxtUpperOf(ch);
            break;
        default:
            break;
        }
        cell.code = changed;
    }
    if (from < to)
        (void)para.Measure(from, to - 1);
}

} // namespace

LONG TxtChangeCase(CTextStory* story, LONG kind, LONG byFrames, LONG firstFrame, LONG lastFrame)
{
    TextRange range;
    if (!story->ResolveRange(byFrames, firstFrame, lastFrame, range))
        return 0;
    const LONG sp = range.anchorPara, so = range.anchorOffset, ep = range.caretPara,
               eo = range.caretOffset;
    TextStoryState& state = *story->state();
    state.stateFlags = (state.stateFlags | kTxtStateSelectionChanged) & ~kTxtStateOutlineCurrent;
    (void)story->RecordUndo(kTxtUndoCase, kTxtUndoInPlace, sp, ep);
    if (sp == ep && so == eo) {
        // The caret alone changes the word round it; at a paragraph's end there is none.
        CTextPara& para = *story->Paragraph(sp);
        if (so >= para.length())
            return 1;
        LONG start = 0, end = 0;
        para.WordBounds(so, &start, &end);
        ChangeCaseOf(para, kind, start, end + 1);
    } else {
        for (LONG p = sp; p <= ep; ++p) {
            CTextPara& para = *story->Paragraph(p);
            ChangeCaseOf(para, kind, p == sp ? so : 0, p == ep ? eo : para.length());
        }
    }
    story->MarkChangedFrom(sp);
    return 1;
}

LONG TxtNudgeKerning(CTextStory* story, BOOL increase, ScaledDC* context)
{
    const LONG mode = TxtGetEditMode(story);
    if (mode != 1 && mode != 2)
        return 1;
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    story->ShowCaretOrSelection(context, FALSE);
    (void)story->RecordUndo(kTxtUndoKerning, kTxtUndoInPlace, sp, ep);
    if (!TxtHasSelection(story)) {
        // The kerning between the character before the caret and the one at it.
        if (so > 0) {
            TextCell& cell = *story->Paragraph(sp)->CellAt(so - 1);
            TxtSetCellKerning(cell, TxtChangedKerning(TxtCellKerning(cell), FALSE, increase, 0));
        }
    } else {
        // Every pair of selected neighbours inside a paragraph: each selected character but
        // the last of the range in its paragraph.
        for (LONG p = sp; p <= ep; ++p) {
            CTextPara& para = *story->Paragraph(p);
            const LONG to = p == ep ? eo : para.length();
            para.SetKerning(p == sp ? so : 0, to - 1, FALSE, increase, 0, FALSE);
        }
    }
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    story->MarkChangedFrom(sp);
    if (!context)
        return 1;
    // The caret or selection, hidden for the change, comes back once the lines are laid out
    // again: placing it first would lay out lines that then are not repainted.
    TextLayoutCursor cursor = story->NewLayoutCursor();
    const LONG result = story->RelayoutRest(context, cursor);
    story->ShowCaretOrSelection(context, TRUE);
    return result;
}
