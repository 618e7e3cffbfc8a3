// Find and replace in a story: searching from the end of the selection, with the question
// whether to go on from the start when the end is reached, and replacing the selection.
#include "text/texteditops.h"

#include "foundation/res.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>

namespace {

LONG StringLength(const WORD* text)
{
    LONG n = 0;
    while (text && text[n] && n < CTextPara::kMaxLength)
        ++n;
    return n;
}

int AskOrTell(HWND parent, UINT textId, UINT type)
{
    return MessageBox(parent, ResLoadString(textId), ResLoadString(kTxtIdsFindCaption), type);
}

} // namespace

LONG TxtFind(CTextStory* story, ScaledDC* context, const WORD* text, BOOL fromStart,
             LONG matchOption, HWND parent)
{
    const LONG length = StringLength(text);
    LONG startPara = 0, startOffset = 0;
    if (!fromStart)
        TxtGetSelection(story, nullptr, nullptr, &startPara, &startOffset);
    // After the wrap a match is taken only when it begins before this point.
    const LONG limitOffset = startOffset - 1;
    LONG paragraph = startPara;
    LONG offset = startOffset;
    bool wrapped = false;
    for (;;) {
        if (paragraph >= story->ParagraphCount()) {
            if (!parent || AskOrTell(parent, kTxtIdsFindWrap,
                                     MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
                return 0;
            wrapped = true;
            paragraph = 0;
            offset = 0;
            continue;
        }
        const CTextPara& para = *story->Paragraph(paragraph);
        LONG start = offset, end = para.length();
        const BOOL found = length > 0 && para.FindText(text, length, matchOption != 0, start, end);
        const bool past = wrapped && (paragraph > startPara ||
                                      (paragraph == startPara && (!found || start >= limitOffset)));
        if (past) {
            if (parent)
                (void)AskOrTell(parent, kTxtIdsFindDone, MB_OK | MB_ICONWARNING);
            return 0;
        }
        if (found) {
            story->ShowCaretOrSelection(context, FALSE);
            story->state()->selection =
                TextRange{paragraph, std::max<LONG>(start, 0), paragraph, std::max<LONG>(end, 0)};
            story->state()->stateFlags |= kTxtStateSelectionChanged;
            story->ShowCaretOrSelection(context, TRUE);
            return 1;
        }
        ++paragraph;
        offset = 0;
    }
}

LONG TxtReplaceSelection(CTextStory* story, ScaledDC* context, const WORD* text,
                         LONG replaceOption)
{
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    const LONG length = StringLength(text);
    if (TxtHasSelection(story) && sp == ep) {
        story->ShowCaretOrSelection(context, FALSE);
        // The replacement is a step of the story's history like any other change of its
        // text, so that undoing an earlier step cannot take it away unseen.
        (void)story->RecordUndo(kTxtUndoReplace, kTxtUndoInPlace, sp, sp);
        const BOOL ok = story->Paragraph(sp)->ReplaceText(so, eo, text, length, replaceOption);
        story->state()->selection = TextRange{sp, so, sp, so + length};
        story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
        story->MarkChangedFrom(sp);
        return ok ? 1 : 0;
    }
    for (LONG i = 0; i < length; ++i)
        if (TxtInsertChar(story, text[i], context, nullptr) == kTxtEditFailed)
            return 0;
    return 1;
}
