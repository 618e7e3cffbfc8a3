// The outline view's own commands: zoom, promote and demote, moving paragraphs, the plain font,
// page up and down, select all, clear, undo and redo, deleting the current slide.
#include "views/outlineview.h"

#include "document/clipformats.h"
#include "platform/framework/oledata.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "views/outlinetext.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The paragraphs the selection covers, or the caret's paragraph.
void selectedParagraphs(const COutlineText* pStory, LONG* pFirst, LONG* pLast)
{
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    *pFirst = start.para;
    *pLast = end.para;
}

} // namespace

void COutlineView::OnZoomIn()
{
    ZoomIn();
}

void COutlineView::OnZoomOut()
{
    ZoomOut();
}

void COutlineView::OnZoomActual()
{
    ZoomActualSize();
}

void COutlineView::OnUpdateEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void COutlineView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void COutlineView::OnUpdateHasSelection(CCmdUI* pCmdUI)
{
    COutlineText* pStory = GetStory();
    pCmdUI->Enable(pStory && pStory->HasSelection());
}

void COutlineView::OnRepeat() {}

// ---------------------------------------------------------------------------------------------
// Promote and demote

void COutlineView::OnPromote()
{
    PromoteDemote(TRUE);
}

void COutlineView::OnDemote()
{
    PromoteDemote(FALSE);
}

void COutlineView::PromoteDemote(BOOL bPromote)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    LONG nFirst = 0, nLast = 0;
    selectedParagraphs(pStory, &nFirst, &nLast);
    OutlinePos anchor = pStory->Anchor();
    OutlinePos caret = pStory->Caret();
    BOOL bChanged = FALSE;
    for (LONG p = nFirst; p <= nLast; ++p) {
        const LONG nLevel = pStory->Level(p);
        if (bPromote) {
            // A level-0 paragraph becomes the title of a new slide that takes the paragraphs
            // after it; titles stay.
            if (nLevel != kOutlineTitleLevel) {
                pStory->SetLevel(p, nLevel - 1);
                bChanged = TRUE;
            }
        } else if (nLevel == kOutlineTitleLevel && p == 0) {
            // The first slide keeps an empty title; its old title opens its body.
            void* pSlide = pStory->Data(0);
            pStory->SetCaret(0, 0);
            pStory->BreakParagraph();
            pStory->SetData(0, pSlide);
            pStory->SetData(1, nullptr);
            pStory->SetLevel(1, 0);
            ++nFirst;
            ++nLast;
            ++p;
            ++anchor.para;
            ++caret.para;
            bChanged = TRUE;
        } else if (nLevel == kOutlineTitleLevel) {
            // The slide merges into the previous one.
            pStory->SetLevel(p, 0);
            bChanged = TRUE;
        } else if (nLevel < kOutlineMaxLevel) {
            pStory->SetLevel(p, nLevel + 1);
            bChanged = TRUE;
        }
    }
    pStory->SetSelection(anchor, caret);
    if (!bChanged)
        return;
    if (SyncSlides(bPromote ? kUndoPromote : kUndoDemote)) {
        pStory->SetSelection(anchor, caret);
        UpdateCurrentEntry(TRUE);
    }
    m_bPositionsDirty = TRUE;
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Moving paragraphs

void COutlineView::OnMoveDown()
{
    MoveParagraphs(TRUE);
}

void COutlineView::OnMoveUp()
{
    MoveParagraphs(FALSE);
}

void COutlineView::MoveParagraphs(BOOL bDown)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    LONG nFirst = 0, nLast = 0;
    selectedParagraphs(pStory, &nFirst, &nLast);
    // The neighbouring paragraph goes to the other side of the selection. The first paragraph
    // of the outline must stay a title.
    if (bDown) {
        if (nLast + 1 >= pStory->ParagraphCount())
            return;
        if (nFirst == 0 && pStory->Level(nLast + 1) != kOutlineTitleLevel)
            return;
        pStory->MoveParagraph(nLast + 1, nFirst);
    } else {
        if (nFirst == 0 || (nFirst == 1 && pStory->Level(1) != kOutlineTitleLevel))
            return;
        pStory->MoveParagraph(nFirst - 1, nLast);
    }
    SyncSlides(nFirst == nLast ? kUndoMoveOne : kUndoMoveSeveral);
    // The selection moved with its paragraphs; the slides whose titles it covers are marked.
    if (pStory->HasSelection())
        MarkSlidesOfSelection();
    UpdateCurrentEntry(TRUE);
    m_bPositionsDirty = TRUE;
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Display and selection commands

void COutlineView::OnPlainFont()
{
    m_bPlainFont = !m_bPlainFont;
    if (m_pOutlineText)
        m_pOutlineText->SetPlainFontMode(m_bPlainFont);
    UpdateTextWidth();
    m_bPositionsDirty = TRUE;
    ScrollCaretIntoView();
    Repaint();
}

void COutlineView::OnUpdatePlainFont(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bPlainFont);
}

void COutlineView::OnPageDown()
{
    PageDown(FALSE);
}

void COutlineView::OnPageUp()
{
    PageUp(FALSE);
}

void COutlineView::OnSelectAll()
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    pStory->SetCaret(0, 0);
    pStory->MoveCaret(MotionStoryEnd, TRUE);
    SelectEntries(0, m_nEntryCount - 1);
    Repaint();
}

void COutlineView::OnOutlineClear()
{
    CommitPendingTyping();
    DeleteSelectionFromDocument(kUndoDelete);
    m_bPositionsDirty = TRUE;
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Clipboard: the selected text as CF_TEXT, and text of the plain-text outline form pasted

void COutlineView::OnCopy()
{
    if (!m_pOutlineText || !GetStory()->HasSelection())
        return;
    CommitPendingTyping();
    COleDataSource source;
    CopyTextToDataSource(&source);
    CopySlidesToDataSource(&source);
    source.SetClipboard();
}

void COutlineView::OnCut()
{
    if (!GetStory() || !GetStory()->HasSelection())
        return;
    OnCopy();
    DeleteSelectionFromDocument(kUndoCut);
    m_bPositionsDirty = TRUE;
    Repaint();
}

BOOL COutlineView::CanPasteOutline() const
{
    RegisterFrameClipboardFormats();
    return ::IsClipboardFormatAvailable(CF_TEXT) ||
           (TakesSlides() && ::IsClipboardFormatAvailable(FrameClipboardFormats().nSlide));
}

void COutlineView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPasteOutline());
}

void COutlineView::OnPaste()
{
    RegisterFrameClipboardFormats();
    if (TakesSlides() && ::IsClipboardFormatAvailable(FrameClipboardFormats().nSlide)) {
        COleDataObject data;
        data.AttachClipboard();
        PasteSlides(&data);
        return;
    }
    if (!GetStory() || !::OpenClipboard(GetSafeHwnd()))
        return;
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    const auto* pBytes = hText ? static_cast<const BYTE*>(::GlobalLock(hText)) : nullptr;
    // A copy, so the clipboard is closed again before the document changes.
    std::vector<BYTE> bytes;
    if (pBytes) {
        bytes.assign(pBytes, pBytes + ::GlobalSize(hText));
        ::GlobalUnlock(hText);
    }
    ::CloseClipboard();
    if (!bytes.empty())
        InsertPlainText(bytes.data(), bytes.size(), kUndoPaste);
}

void COutlineView::InsertPlainText(const BYTE* pBytes, size_t nBytes, UINT nUndoName)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    CommitPendingTyping();
    const std::vector<OutlineParagraph> lines = COutlineText::ParsePlainText(pBytes, nBytes);
    if (pStory->HasSelection())
        pStory->DeleteChars(DeleteSelected);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            pStory->BreakParagraph();
            pStory->SetLevel(pStory->Caret().para, lines[i].level);
        }
        pStory->InsertString(static_cast<LPCSTR>(lines[i].text), lines[i].text.GetLength());
    }
    SelectEntries(-1, -1);
    SyncSlides(nUndoName);
    m_bPositionsDirty = TRUE;
    ScrollCaretIntoView();
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Commands of the base view run with the outline rebuilt afterwards

void COutlineView::OnOutlineUndo()
{
    CommitPendingTyping();
    m_bOwnEdit = TRUE;
    CShowView::OnEditUndo();
    m_bPositionsDirty = TRUE;
    RebuildOutline();
    Repaint();
    m_bOwnEdit = FALSE;
}

void COutlineView::OnOutlineRedo()
{
    CommitPendingTyping();
    m_bOwnEdit = TRUE;
    CShowView::OnEditRedo();
    m_bPositionsDirty = TRUE;
    RebuildOutline();
    Repaint();
    m_bOwnEdit = FALSE;
}

void COutlineView::OnOutlineDeleteSlide()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CommitPendingTyping();
    const int nBefore = pDoc->GetSlideCount();
    m_bOwnEdit = TRUE;
    CShowView::OnDeleteSlide();
    m_bOwnEdit = FALSE;
    if (pDoc->GetSlideCount() != nBefore) {
        RebuildOutline();
        if (COutlineText* pStory = GetStory())
            pStory->SetCaret(FirstParagraphOfEntry(m_nCurrentEntry), 0);
        UpdateCurrentEntry(TRUE);
        m_bPositionsDirty = TRUE;
        Repaint();
    }
}
