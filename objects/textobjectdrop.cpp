// Dragging selected text with the mouse: the drop caret of the text under the pointer, and the
// move or copy of the selection to where it was dropped, in the same text or another.
#include "objects/textobject.h"

#include "objects/texteditcontext.h"
#include "platform/system/globalmem.h"
#include "text/texteditops.h"

namespace {

// A position of a story, ordered as the text runs.
bool positionBefore(LONG p1, LONG o1, LONG p2, LONG o2)
{
    return p1 < p2 || (p1 == p2 && o1 < o2);
}

} // namespace

BOOL CTextObject::IsPointInSelection(const POINT& world)
{
    return IsEditing() && !m_bDropEdit && TxtIsPointInSelection(m_pStory.get(), 0, world.x, world.y);
}

void CTextObject::TrackTextDrop(CShowView* pView, const POINT& world)
{
    if (!m_pStory || !MayChangeText())
        return;
    CTextStory* story = m_pStory.get();
    if (!IsEditing()) {
        // The drop caret lives in an edit of the story; its own caret stays hidden meanwhile.
        if (!TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0))
            return;
        (void)TxtHideSelection(story, TRUE, nullptr);
        m_bDropEdit = 1;
        m_pEditView = pView;
    }
    EditContext context(pView);
    TxtShowDropCaret(story, context.sdc());
    (void)TxtSetCaretAtPoint(story, context.sdc(), 0, &world);
}

BOOL CTextObject::EndTextDrop(CShowView* pView, LONG* pPara, LONG* pOffset)
{
    if (!m_pStory)
        return FALSE;
    CTextStory* story = m_pStory.get();
    LONG nPara = 0, nOffset = 0;
    const BOOL shown = TxtGetDropCaret(story, &nPara, &nOffset);
    if (pPara)
        *pPara = nPara;
    if (pOffset)
        *pOffset = nOffset;
    {
        EditContext context(pView);
        TxtHideDropCaret(story, context.sdc());
    }
    if (m_bDropEdit) {
        (void)TxtHideSelection(story, FALSE, nullptr);
        (void)TxtEndEdit(story, nullptr, nullptr);
        m_bDropEdit = 0;
        m_pEditView = nullptr;
        // The frame marks of the edit go with a repaint.
        InvalidateText(pView);
    }
    return shown;
}

HGLOBAL CTextObject::TakeSelection()
{
    if (!IsEditing() || !TxtHasSelection(m_pStory.get()))
        return nullptr;
    return TxtMakeRichClipData(m_pStory.get());
}

BOOL CTextObject::MoveSelectionTo(CShowView* pView, LONG nPara, LONG nOffset, BOOL bCopy)
{
    if (!IsEditing() || !MayChangeText())
        return FALSE;
    CTextStory* story = m_pStory.get();
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    // A drop on the dragged text itself changes nothing; at either of its ends it is put back
    // where it was, which a copy does not.
    const bool before = !positionBefore(sp, so, nPara, nOffset);
    const bool after = !positionBefore(nPara, nOffset, ep, eo);
    if (!(before || after) || (!bCopy && (before ? nPara == sp && nOffset == so
                                                 : nPara == ep && nOffset == eo)))
        return FALSE;
    HGLOBAL hRich = TakeSelection();
    if (!hRich)
        return FALSE;
    {
        EditContext context(pView);
        story->ShowCaretOrSelection(context.sdc(), FALSE);
    }
    // Removing the text first keeps a position before it valid; text put in after it leaves
    // the selection valid until it is removed.
    if (!bCopy && before)
        (void)TxtDeleteChars(story, nullptr, kTxtDeleteSelection);
    (void)TxtSetCaret(story, nullptr, nPara, nOffset);
    BOOL bDone = TxtPasteRichData(story, hRich, FALSE);
    ::GlobalFree(hRich);
    LONG cp = 0, co = 0;
    TxtGetCaret(story, &cp, &co);
    LONG ap = nPara, ao = nOffset;
    if (!bCopy && after) {
        (void)TxtSetCaret(story, nullptr, sp, so);
        (void)TxtSetSelectionEnd(story, nullptr, ep, eo);
        (void)TxtDeleteChars(story, nullptr, kTxtDeleteSelection);
        // The text put in moves up by what was removed before it.
        const auto follow = [&](LONG& p, LONG& o) {
            if (p == ep)
                o = so + (o - eo);
            p = p > ep ? p - (ep - sp) : sp;
        };
        follow(ap, ao);
        follow(cp, co);
    }
    SelectDroppedText(pView, ap, ao, cp, co);
    return bDone;
}

BOOL CTextObject::InsertTextAt(CShowView* pView, HGLOBAL hRich, LONG nPara, LONG nOffset)
{
    if (!IsEditing() || !MayChangeText() || !hRich)
        return FALSE;
    CTextStory* story = m_pStory.get();
    {
        EditContext context(pView);
        story->ShowCaretOrSelection(context.sdc(), FALSE);
    }
    (void)TxtSetCaret(story, nullptr, nPara, nOffset);
    TxtGetCaret(story, &nPara, &nOffset);
    const BOOL bDone = TxtPasteRichData(story, hRich, FALSE);
    LONG cp = 0, co = 0;
    TxtGetCaret(story, &cp, &co);
    SelectDroppedText(pView, nPara, nOffset, cp, co);
    return bDone;
}

void CTextObject::SelectDroppedText(CShowView* pView, LONG nStartPara, LONG nStartOffset, LONG nEndPara,
                                    LONG nEndOffset)
{
    (void)TxtSetCaret(m_pStory.get(), nullptr, nStartPara, nStartOffset);
    (void)TxtSetSelectionEnd(m_pStory.get(), nullptr, nEndPara, nEndOffset);
    RefreshEmpty();
    SetModified(1);
    (void)GrowToText();
    InvalidateText(pView);
    UpdateAttributesFromText();
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
}
