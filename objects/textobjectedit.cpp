// Editing a text object in place: the edit mode of its story, the key map, typing, the mouse,
// the clipboard and the story's own undo history while the text tool edits it.
#include "objects/textobject.h"

#include "objects/rendercontext.h"
#include "objects/texteditcontext.h"
#include "platform/framework/app.h"
#include "platform/window/commdlg.h"
#include "platform/window/winuser.h"
#include "text/texteditops.h"
#include "views/showview.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kUndoTextSize = 100;
// Device pixels added round the text when it is repainted, for the caret's width.
constexpr int kCaretMargin = 4;

bool keyDown(int nKey)
{
    return (::GetKeyState(nKey) & 0x8000) != 0;
}

// The motion of an arrow or Home/End key, without and with Ctrl.
struct KeyMotion {
    UINT nKey;
    LONG plain;
    LONG ctrl;
};
constexpr KeyMotion kKeyMotions[] = {
    {VK_RIGHT, kTxtMoveRight, kTxtMoveNextWord},
    {VK_LEFT, kTxtMoveLeft, kTxtMovePreviousWord},
    {VK_UP, kTxtMoveUp, kTxtMoveParagraphStart},
    {VK_DOWN, kTxtMoveDown, kTxtMoveNextParagraph},
    {VK_HOME, kTxtMoveLineStart, kTxtMoveFrameStart},
    {VK_END, kTxtMoveLineEnd, kTxtMoveFrameEnd},
};

} // namespace

int CTextObject::IsEditing() const
{
    return m_pStory && TxtGetEditMode(m_pStory.get()) != 0;
}

void CTextObject::InvalidateText(CShowView* pView)
{
    if (!pView || !pView->GetSafeHwnd())
        return;
    RECT box{std::min(m_rect.left, m_rect.right), std::max(m_rect.top, m_rect.bottom),
             std::max(m_rect.left, m_rect.right), std::min(m_rect.top, m_rect.bottom)};
    pView->LPtoDPRect(&box);
    ::InflateRect(&box, kCaretMargin, kCaretMargin);
    ::InvalidateRect(pView->GetSafeHwnd(), &box, FALSE);
}

void CTextObject::RepaintAfterEdit(CShowView* pView, LONG result)
{
    // The story repainted the lines it laid out again; when a waiting key stopped it before
    // the end, the rest is repainted whole (the next paint lays it out). Text typed past the
    // bottom of the frame makes the frame grow, and the grown frame is shown whole.
    if (result == kTxtEditKeyWaiting || GrowToText())
        InvalidateText(pView);
}

int CTextObject::BeginEdit(CShowView* pView, const POINT* pWorld)
{
    if (!m_pStory || (m_bLocked && !m_bOutlineMode) || IsEditing())
        return 0;
    CTextStory* story = m_pStory.get();
    RecordAttribute(AttrStory);
    const BOOL began = TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0);
    if (!began)
        return 0;
    if (pView && !m_bOutlineMode) {
        TxtSetUndoLimit(story, 100);
        (void)TxtEnableUndo(story, TRUE);
    }
    m_bEmpty = 0;
    m_pEditView = pView;
    EditContext context(pView);
    if (pWorld && pWorld->x == -1 && pWorld->y == -1)
        (void)TxtMoveCaret(story, context.sdc(), kTxtMoveStoryEnd);
    else if (pWorld)
        (void)TxtSetCaretAtPoint(story, context.sdc(), 0, pWorld);
    else
        (void)TxtMoveCaret(story, context.sdc(), kTxtMoveStoryStart);
    return began;
}

BOOL CTextObject::EndEdit()
{
    if (!IsEditing())
        return FALSE;
    // The caller repaints the text without its caret or selection.
    (void)TxtEndEdit(m_pStory.get(), nullptr, nullptr);
    m_pEditView = nullptr;
    RefreshEmpty();
    // The attributes of the whole text again, no longer those at the caret.
    UpdateAttributesFromText();
    SetModified(1);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    return TRUE;
}

void CTextObject::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (!IsEditing())
        return;
    CTextStory* story = m_pStory.get();
    const bool ctrl = keyDown(VK_CONTROL);
    const bool shift = keyDown(VK_SHIFT);
    EditContext context(pView);
    for (const KeyMotion& motion : kKeyMotions) {
        if (motion.nKey != nChar)
            continue;
        const LONG kind = ctrl ? motion.ctrl : motion.plain;
        if (shift)
            (void)TxtExtendSelection(story, context.sdc(), kind);
        else
            (void)TxtMoveCaret(story, context.sdc(), kind);
        return;
    }
    if (nChar != VK_DELETE && nChar != VK_BACK)
        return;
    // Shift+Delete and Shift+Backspace delete nothing.
    if (!MayChangeText() || (shift && !ctrl))
        return;
    LONG kind = nChar == VK_DELETE ? kTxtDeleteNext : kTxtDeletePrevious;
    if (ctrl)
        kind = nChar == VK_DELETE ? kTxtDeleteNextWord : kTxtDeletePreviousWord;
    RepaintAfterEdit(pView, TxtDeleteChars(story, context.sdc(), kind));
}

void CTextObject::OnChar(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (!IsEditing() || !MayChangeText())
        return;
    // Ctrl+Backspace arrives as the character 127 after its key: it is no text.
    constexpr UINT kDeleteChar = 127;
    if ((nChar < 32 && nChar != '\r' && nChar != '\t') || nChar == kDeleteChar || nChar > 0xFF)
        return;
    EditContext context(pView);
    CTextStory* story = m_pStory.get();
    const LONG result = nChar == '\r' && BreaksParagraphOnEnter()
                            ? TxtBreakParagraph(story, context.sdc())
                            : TxtInsertChar(story, static_cast<WORD>(nChar), context.sdc(), nullptr);
    RepaintAfterEdit(pView, result);
}

int CTextObject::OnLButtonDown(CShowView* pView, UINT nFlags, const POINT* pWorld)
{
    if (!IsEditing())
        return BeginEdit(pView, pWorld);
    if (!pWorld)
        return 0;
    EditContext context(pView);
    if (nFlags & MK_SHIFT)
        return TxtExtendSelectionToPoint(m_pStory.get(), context.sdc(), 0, pWorld->x, pWorld->y);
    return TxtSetCaretAtPoint(m_pStory.get(), context.sdc(), 0, pWorld);
}

void CTextObject::OnMouseMove(CShowView* pView, UINT /*nFlags*/, const POINT* pWorld)
{
    if (!IsEditing() || !pWorld)
        return;
    EditContext context(pView);
    (void)TxtExtendSelectionToPoint(m_pStory.get(), context.sdc(), 0, pWorld->x, pWorld->y);
}

void CTextObject::OnLButtonUp(CShowView* /*pView*/, UINT /*nFlags*/, const POINT* /*pWorld*/) {}

void CTextObject::OnLButtonDblClk(CShowView* pView, UINT /*nFlags*/, const POINT* pWorld)
{
    if (!IsEditing() || !pWorld)
        return;
    // From the start of the word to the start of the next: the space after it included. A click
    // on a word's first letter can put the caret at the word's start already, where a step to
    // the previous word would leave the word: the caret first steps on to the next word's start
    // and back from there to the start of the word the click landed on.
    EditContext context(pView);
    CTextStory* story = m_pStory.get();
    (void)TxtSetCaretAtPoint(story, context.sdc(), 0, pWorld);
    (void)TxtMoveCaret(story, context.sdc(), kTxtMoveNextWord);
    (void)TxtMoveCaret(story, context.sdc(), kTxtMovePreviousWord);
    (void)TxtExtendSelection(story, context.sdc(), kTxtMoveNextWord);
}

void CTextObject::SelectAll(CShowView* pView)
{
    if (!IsEditing())
        return;
    EditContext context(pView);
    CTextStory* story = m_pStory.get();
    (void)TxtMoveCaret(story, context.sdc(), kTxtMoveStoryStart);
    (void)TxtExtendSelection(story, context.sdc(), kTxtMoveStoryEnd);
}

BOOL CTextObject::Copy(CShowView* /*pView*/)
{
    return IsEditing() && TxtCopyToClipboard(m_pStory.get());
}

BOOL CTextObject::Cut(CShowView* pView)
{
    const BOOL copied = Copy(pView);
    if (copied)
        (void)Clear(pView);
    return copied;
}

BOOL CTextObject::Clear(CShowView* pView)
{
    if (!IsEditing() || !MayChangeText() || !TxtHasSelection(m_pStory.get()))
        return FALSE;
    EditContext context(pView);
    (void)TxtDeleteChars(m_pStory.get(), context.sdc(), kTxtDeleteSelection);
    RefreshEmpty();
    SetModified(1);
    InvalidateText(pView);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    return TRUE;
}

BOOL CTextObject::Paste(CShowView* pView)
{
    if (!m_pStory || !MayChangeText())
        return TRUE;
    if (!TxtCanPaste())
        return FALSE;
    CTextStory* story = m_pStory.get();
    const BOOL began = !IsEditing() && TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0);
    {
        EditContext context(pView);
        story->ShowCaretOrSelection(context.sdc(), FALSE);
    }
    PasteIntoStory(story);
    RefreshEmpty();
    if (began)
        (void)TxtEndEdit(story, nullptr, nullptr);
    SetModified(1);
    // Pasted lines past the bottom grow the box as typed ones do.
    (void)GrowToText();
    InvalidateText(pView);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    return TRUE;
}

void CTextObject::PasteIntoStory(CTextStory* story)
{
    (void)TxtPasteFromClipboard(story);
}

BOOL CTextObject::UndoText(CShowView* pView)
{
    if (!IsEditing())
        return FALSE;
    EditContext context(pView);
    m_pStory->ShowCaretOrSelection(context.sdc(), FALSE);
    const BOOL done = TxtUndo(m_pStory.get());
    InvalidateText(pView);
    return done;
}

BOOL CTextObject::RedoText(CShowView* pView)
{
    if (!IsEditing())
        return FALSE;
    EditContext context(pView);
    m_pStory->ShowCaretOrSelection(context.sdc(), FALSE);
    const BOOL done = TxtRedo(m_pStory.get());
    InvalidateText(pView);
    return done;
}

BOOL CTextObject::CanUndo() const
{
    char text[kUndoTextSize];
    return m_pStory && TxtGetUndoText(m_pStory.get(), text, kUndoTextSize) > 0;
}

void CTextObject::FindReplace(CShowView* pView, tagFINDREPLACE* pRecord)
{
    if (!IsEditing() || m_bOutlineMode || !pRecord || !pRecord->lpstrFindWhat)
        return;
    // The dialog's 8-bit texts as the story's 16-bit characters.
    const auto widen = [](LPCSTR text) {
        std::vector<WORD> wide;
        for (LPCSTR p = text; p && *p; ++p)
            wide.push_back(static_cast<BYTE>(*p));
        wide.push_back(0);
        return wide;
    };
    const std::vector<WORD> find = widen(pRecord->lpstrFindWhat);
    const std::vector<WORD> replace = widen(pRecord->lpstrReplaceWith);
    const LONG matchCase = (pRecord->Flags & FR_MATCHCASE) ? 1 : 0;
    CWnd* pMain = AfxGetMainWnd();
    HWND hParent = pMain ? pMain->GetSafeHwnd() : nullptr;
    CTextStory* story = m_pStory.get();
    EditContext context(pView);
    const auto findNext = [&] {
        return TxtFind(story, context.sdc(), find.data(), FALSE, matchCase, hParent) != 0;
    };
    const auto replaceSelection = [&] {
        SetModified(1);
        story->ShowCaretOrSelection(context.sdc(), FALSE);
        (void)TxtReplaceSelection(story, nullptr, replace.data(), !matchCase);
        InvalidateText(pView);
    };
    if (pRecord->Flags & FR_REPLACE) {
        if (!TxtHasSelection(story))
            (void)findNext();
        if (TxtHasSelection(story)) {
            replaceSelection();
            (void)findNext();
        }
    } else if (pRecord->Flags & FR_REPLACEALL) {
        do {
            if (TxtHasSelection(story))
                replaceSelection();
        } while (findNext());
    } else if (pRecord->Flags & FR_FINDNEXT) {
        (void)findNext();
    }
}

BOOL CTextObject::ReplaceAll(const WORD* pFind, const WORD* pReplace, LONG matchOption)
{
    if (m_bOutlineMode)
        return TRUE;
    if (!m_pStory || !pFind || !pReplace || IsEditing())
        return FALSE;
    CTextStory* story = m_pStory.get();
    if (!TxtBeginEdit(story, 1, -1, nullptr, FALSE, FALSE, 0))
        return FALSE;
    BOOL bReplaced = TRUE;
    bool bRecorded = false;
    // Each search goes on from the end of the replacement just selected, so a replacement that
    // holds the find text is not searched again.
    for (BOOL bFound = TxtFind(story, nullptr, pFind, TRUE, matchOption, nullptr); bFound;
         bFound = TxtFind(story, nullptr, pFind, FALSE, matchOption, nullptr)) {
        if (!bRecorded)
            RecordAttribute(AttrStory);
        bRecorded = true;
        SetModified(1);
        bReplaced = TxtReplaceSelection(story, nullptr, pReplace, matchOption ? 0 : 1) != 0;
    }
    (void)TxtEndEdit(story, nullptr, nullptr);
    RefreshEmpty();
    return bReplaced;
}

void CTextObject::ChangeCase(LONG nKind)
{
    if (m_bOutlineMode || !m_pStory)
        return;
    RecordAttribute(AttrStory);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    // At rest the range is the story from its first frame to its last.
    (void)TxtChangeCase(m_pStory.get(), nKind, 0, -1, -1);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    SetModified(1);
}
