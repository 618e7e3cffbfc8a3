// The outline view's editing: write-back of paragraphs into the slides, the document operations
// of structural edits, the keyboard and the mouse.
#include "views/outlineview.h"

#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/transaction.h"
#include "objects/textattributes.h"
#include "platform/framework/app.h"
#include "platform/window/window.h"
#include "text/textsplit.h"
#include "views/outlinetext.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <algorithm>

namespace {

// The master whose placeholders new title and body frames copy when a slide has none.
constexpr LONG kDefaultMasterId = 9151;
// The question asked before deleting slides that hold more than text, and its caption.
constexpr UINT kStrConfirmSlideDeletion = 61320;
constexpr UINT kStrConfirmCaption = 528;
// A mouse move shorter than this in both directions does not start a drag.
constexpr int kDragThreshold = 5;

// The frames of a selection holding the one frame; the caller releases it.
CFrameSelection* selectionOf(CFrame* pFrame)
{
    auto* pSelection = new CFrameSelection;
    pSelection->Select(pFrame, 1, 0, 1);
    return pSelection;
}

BOOL keyDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Document operations

BOOL COutlineView::CommitTransactions(CTransactionList* pList, BOOL bPerform)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return FALSE;
    CTransactionList empty;
    CTransactionList* pMembers = pList ? pList : &empty;
    if (pDoc->GetSlideCount() == 0)
        CreateSlide(nullptr, pMembers);
    auto* pComposite = new CCompositeTransaction(pDoc, *pMembers);
    pDoc->AddTransaction(pComposite);
    if (bPerform)
        pComposite->Do(this);
    else
        pComposite->SetDone();
    return TRUE;
}

void COutlineView::DeleteFrame(CFrame* pFrame, CTransactionList* pList)
{
    if (!pFrame)
        return;
    CFrameSelection* pSelection = selectionOf(pFrame);
    auto* pTransaction = new CDeleteFrameSelectionTransaction(pSelection, GetDocument());
    pSelection->Release();
    if (pTransaction->Do(this))
        pList->Append(pTransaction);
    else
        delete pTransaction;
}

CPageFrame* COutlineView::CreateSlide(CPageFrame* pAfter, CTransactionList* pList)
{
    CShowDoc* pDoc = GetDocument();
    auto* pTransaction =
        new CCreateSlideTransaction(1, pDoc->GetSlideGroup(), pAfter, pDoc, TRUE);
    if (!pTransaction->Do(this)) {
        delete pTransaction;
        return nullptr;
    }
    pList->Append(pTransaction);
    CFrameSelection* pCreated = pTransaction->GetTarget();
    auto* pSlide = pCreated && pCreated->GetChildCount() > 0
                       ? dynamic_cast<CPageFrame*>(pCreated->GetChildAt(0))
                       : nullptr;
    if (pSlide)
        pSlide->UpdateFromOwner();
    return pSlide;
}

CDrawObjectFrame* COutlineView::CreatePlaceholderFrame(CPageFrame* pSlide, BOOL bTitle,
                                                       CTransactionList* pList)
{
    CShowDoc* pDoc = GetDocument();
    if (!pSlide || !pDoc)
        return nullptr;
    CMasterPageFrame* pMaster = pSlide->GetMaster();
    if (!pMaster)
        pMaster = pDoc->FindMaster(kDefaultMasterId);
    CDrawObjectFrame* pOwner =
        pMaster ? (bTitle ? pMaster->GetTitleFrame() : pMaster->GetBodyFrame()) : nullptr;
    // Without a master placeholder the frame takes the upper or lower part of the page.
    LONG nWidth = 0, nHeight = 0;
    pSlide->GetPageSize(&nWidth, &nHeight);
    WorldRect rect = bTitle ? WorldRect{-nWidth * 2 / 5, nHeight * 2 / 5, nWidth * 2 / 5, nHeight / 5}
                            : WorldRect{-nWidth * 2 / 5, nHeight / 8, nWidth * 2 / 5, -nHeight * 2 / 5};
    if (pOwner)
        pOwner->GetRectAtTime(&rect, nullptr);
    CDrawObject* pContent = bTitle ? static_cast<CDrawObject*>(new CTitleTextObject(rect))
                                   : static_cast<CDrawObject*>(new CBodyTextObject(rect));
    auto* pTransaction =
        new CCreateDrawFrameTransaction(pSlide, pSlide->GetLastChild(), pContent, &rect, pDoc);
    if (!pTransaction->Do(this)) {
        delete pTransaction;
        return nullptr;
    }
    pList->Append(pTransaction);
    CFrameSelection* pCreated = pTransaction->GetTarget();
    auto* pFrame = pCreated && pCreated->GetChildCount() > 0
                       ? dynamic_cast<CDrawObjectFrame*>(pCreated->GetChildAt(0))
                       : nullptr;
    if (!pFrame)
        return nullptr;
    if (bTitle && pSlide->GetTitleFrame() != pFrame)
        pSlide->SetTitleFrame(pFrame);
    if (!bTitle && pSlide->GetBodyFrame() != pFrame)
        pSlide->SetBodyFrame(pFrame);
    if (!pSlide->GetMaster() && pMaster)
        pSlide->SetMaster(pMaster);
    // The new text takes its owner's formats before any text is written into it, as the
    // slide's own placeholders do.
    if (pOwner) {
        pFrame->SetOwner(pOwner);
        pFrame->UpdateFromOwner();
    }
    return pFrame;
}

// ---------------------------------------------------------------------------------------------
// Write-back

BOOL COutlineView::CopyParagraphsToFrame(CDrawObjectFrame* pFrame, LONG nFirst, LONG nLast)
{
    COutlineText* pStory = GetStory();
    CTextObject* pText = COutlineText::TextOf(pFrame);
    if (!pStory || !pText || nFirst > nLast || nFirst < 0 || nLast >= pStory->ParagraphCount())
        return FALSE;
    // The slide's text becomes those paragraphs of the outline with every attribute they carry.
    // A text that already holds them is left alone, so an undo step holds only real changes.
    if (pStory->HoldsParagraphs(pFrame, nFirst, nLast))
        return TRUE;
    OutlineStoryPtr scratch = COutlineText::CreateScratchStory();
    if (!scratch || !TxtCopyParagraphsTo(pStory->GetTextStory(), scratch.get(), nFirst, nLast) ||
        !pText->SetStory(*scratch))
        return FALSE;
    if (pFrame->GetOptionFlag() == 0)
        pFrame->SetOptionFlag(1);
    return TRUE;
}

void COutlineView::WriteEntry(int nEntry, CTransactionList* pList)
{
    COutlineEntry* pEntry = GetEntry(nEntry);
    COutlineText* pStory = GetStory();
    if (!pEntry || !pStory || !pEntry->m_pSlide)
        return;
    const LONG nTitle = FirstParagraphOfEntry(nEntry);
    if (!pEntry->m_pTitle && pStory->Length(nTitle) > 0)
        pEntry->m_pTitle = CreatePlaceholderFrame(pEntry->m_pSlide, TRUE, pList);
    if (pEntry->m_pTitle)
        CopyParagraphsToFrame(pEntry->m_pTitle, nTitle, nTitle);
    if (pEntry->m_nBodyCount > 0) {
        if (!pEntry->m_pBody)
            pEntry->m_pBody = CreatePlaceholderFrame(pEntry->m_pSlide, FALSE, pList);
        if (pEntry->m_pBody)
            CopyParagraphsToFrame(pEntry->m_pBody, nTitle + 1, nTitle + pEntry->m_nBodyCount);
    } else if (CTextObject* pBody = COutlineText::TextOf(pEntry->m_pBody)) {
        // A body without paragraphs shows its placeholder prompt again.
        if (!pBody->GetText().IsEmpty())
            pBody->SetStory(CString());
    }
}

void COutlineView::CommitCurrentEntry(CTransactionList* pList, BOOL bRecord, UINT nUndoName)
{
    CShowDoc* pDoc = GetDocument();
    COutlineEntry* pEntry = GetEntry(m_nCurrentEntry);
    if (!pDoc || !pEntry) {
        m_bTypingPending = FALSE;
        // Text typed into the outline of a presentation without slides makes its first slide.
        COutlineText* pStory = GetStory();
        if (pDoc && m_nEntryCount == 0 && pStory && pStory->Length(0) > 0)
            SyncSlides(nUndoName);
        return;
    }
    if (bRecord && !pList)
        BeginEditStep(nUndoName);
    const BOOL bOldOwnEdit = m_bOwnEdit;
    m_bOwnEdit = TRUE;
    CTransactionList local;
    CTransactionList* pMembers = pList ? pList : &local;
    const LONG nTitle = FirstParagraphOfEntry(m_nCurrentEntry);
    if (m_bCaretInBody && pEntry->m_nBodyCount > 0) {
        if (!pEntry->m_pBody)
            pEntry->m_pBody = CreatePlaceholderFrame(pEntry->m_pSlide, FALSE, pMembers);
        CopyParagraphsToFrame(pEntry->m_pBody, nTitle + 1, nTitle + pEntry->m_nBodyCount);
    } else {
        if (!pEntry->m_pTitle)
            pEntry->m_pTitle = CreatePlaceholderFrame(pEntry->m_pSlide, TRUE, pMembers);
        CopyParagraphsToFrame(pEntry->m_pTitle, nTitle, nTitle);
    }
    if (bRecord)
        CommitTransactions(pMembers, FALSE);
    m_bOwnEdit = bOldOwnEdit;
    m_bTypingPending = FALSE;
}

void COutlineView::CommitSelectedEntries(UINT nUndoName)
{
    CShowDoc* pDoc = GetDocument();
    COutlineText* pStory = GetStory();
    if (!pDoc || !pStory)
        return;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    BeginEditStep(nUndoName);
    const BOOL bOldOwnEdit = m_bOwnEdit;
    m_bOwnEdit = TRUE;
    CTransactionList list;
    for (int i = EntryOfParagraph(start.para); i <= EntryOfParagraph(end.para); ++i)
        WriteEntry(i, &list);
    CommitTransactions(&list, FALSE);
    m_bOwnEdit = bOldOwnEdit;
    m_bTypingPending = FALSE;
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::BeginEditStep(UINT nUndoName)
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && !m_bStepOpen)
        pDoc->BeginUndoStep(nUndoName ? nUndoName : kUndoTyping);
}

void COutlineView::CommitPendingTyping()
{
    if (m_bTypingPending)
        CommitCurrentEntry(nullptr, TRUE, 0);
}

// ---------------------------------------------------------------------------------------------
// Structural edits

BOOL COutlineView::HoldsNonTextObjects(const CPageFrame* pSlide)
{
    if (!pSlide)
        return FALSE;
    for (int i = 0; i < pSlide->GetChildCount(); ++i) {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pSlide->GetChildAt(i));
        CDrawObject* pContent = pFrame ? pFrame->GetContent() : nullptr;
        if (!pContent || !pContent->IsKind(KindTextObject))
            return TRUE;
    }
    return FALSE;
}

BOOL COutlineView::ConfirmSlideDeletion(const std::vector<CPageFrame*>& slides)
{
    if (std::none_of(slides.begin(), slides.end(), HoldsNonTextObjects))
        return TRUE;
    return ::MessageBox(GetSafeHwnd(), LoadText(kStrConfirmSlideDeletion),
                        LoadText(kStrConfirmCaption), MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
}

std::vector<CPageFrame*> COutlineView::SlidesLeavingStory() const
{
    std::vector<CPageFrame*> leaving;
    COutlineText* pStory = GetStory();
    for (int i = 0; i < m_nEntryCount; ++i) {
        CPageFrame* pSlide = m_entries[static_cast<size_t>(i)]->m_pSlide;
        BOOL bFound = FALSE;
        for (LONG p = 0; p < pStory->ParagraphCount() && !bFound; ++p)
            bFound = pStory->Data(p) == pSlide;
        if (!bFound)
            leaving.push_back(pSlide);
    }
    return leaving;
}

BOOL COutlineView::SyncSlides(UINT nUndoName)
{
    CShowDoc* pDoc = GetDocument();
    COutlineText* pStory = GetStory();
    if (!pDoc || !pStory)
        return FALSE;
    // The first paragraph always stands for a slide.
    if (pStory->Level(0) != kOutlineTitleLevel)
        pStory->SetLevel(0, kOutlineTitleLevel);
    const std::vector<CPageFrame*> leaving = SlidesLeavingStory();
    if (!ConfirmSlideDeletion(leaving)) {
        m_bPositionsDirty = TRUE;
        RebuildOutline();
        Repaint();
        return FALSE;
    }
    const BOOL bOldOwnEdit = m_bOwnEdit;
    m_bOwnEdit = TRUE;
    BeginEditStep(nUndoName);
    CTransactionList list;
    for (CPageFrame* pSlide : leaving)
        DeleteFrame(pSlide, &list);

    // One entry per title paragraph, in the story's order.
    for (COutlineEntry* pEntry : m_entries)
        delete pEntry;
    m_entries.clear();
    CGroupPageFrame* pGroup = pDoc->GetSlideGroup();
    CPageFrame* pPrevious = nullptr;
    for (LONG p = 0; p < pStory->ParagraphCount(); ++p) {
        if (pStory->Level(p) != kOutlineTitleLevel) {
            if (!m_entries.empty())
                ++m_entries.back()->m_nBodyCount;
            continue;
        }
        auto* pSlide = static_cast<CPageFrame*>(pStory->Data(p));
        if (!pSlide || !pGroup->HasChild(pSlide)) {
            pSlide = CreateSlide(pPrevious, &list);
            pStory->SetData(p, pSlide);
        } else {
            // A slide out of the story's order moves behind the previous title's slide.
            const int nWanted = pPrevious ? pGroup->IndexOfChild(pPrevious) + 1 : 0;
            if (pGroup->IndexOfChild(pSlide) != nWanted) {
                CFrameSelection* pSelection = selectionOf(pSlide);
                auto* pRemove = new CRemoveFromParentTransaction(pSelection, pDoc, 1);
                if (pRemove->Do(this)) {
                    list.Append(pRemove);
                    CFrame* pBefore = pGroup->GetChildAt(nWanted);
                    auto* pInsert =
                        new CInsertTransaction(pSelection, pGroup, pBefore, 0, pDoc, 1, 1);
                    if (pInsert->Do(this))
                        list.Append(pInsert);
                    else
                        delete pInsert;
                } else {
                    delete pRemove;
                }
                pSelection->Release();
            }
        }
        auto* pEntry = new COutlineEntry;
        pEntry->m_pSlide = pSlide;
        pEntry->m_pTitle = pSlide ? pSlide->GetTitleFrame() : nullptr;
        pEntry->m_pBody = pSlide ? pSlide->GetBodyFrame() : nullptr;
        m_entries.push_back(pEntry);
        if (pSlide)
            pPrevious = pSlide;
    }
    m_nEntryCount = static_cast<int>(m_entries.size());
    for (int i = 0; i < m_nEntryCount; ++i)
        WriteEntry(i, &list);
    CommitTransactions(&list, FALSE);
    m_bOwnEdit = bOldOwnEdit;
    m_bTypingPending = FALSE;
    m_bPositionsDirty = TRUE;
    UpdateCurrentEntry(TRUE);
    Repaint();
    return TRUE;
}

BOOL COutlineView::DeleteSelectionFromDocument(UINT nUndoName)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pStory->HasSelection())
        return FALSE;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    // Slides marked as whole slides go with their paragraph ends: the selection is widened
    // back to the end of the paragraph before it, or at the outline's start forward to the
    // start of the paragraph after it.
    if (m_nSelFirst >= 0 && start.offset == 0 && end.offset == pStory->Length(end.para)) {
        if (start.para > 0)
            start = OutlinePos{start.para - 1, pStory->Length(start.para - 1)};
        else if (end.para + 1 < pStory->ParagraphCount())
            end = OutlinePos{end.para + 1, 0};
        pStory->SetSelection(start, end);
    }
    pStory->DeleteChars(DeleteSelected);
    SelectEntries(-1, -1);
    if (start.para == end.para) {
        UpdateCurrentEntry(FALSE);
        CommitCurrentEntry(nullptr, TRUE, nUndoName);
        return TRUE;
    }
    return SyncSlides(nUndoName);
}

// ---------------------------------------------------------------------------------------------
// Caret and selection

void COutlineView::UpdateCurrentEntry(BOOL /*bReadAttributes*/)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    m_caret = pStory->Caret();
    const int nEntry = EntryOfParagraph(m_caret.para);
    CShowDoc* pDoc = GetDocument();
    const bool bMoved = nEntry != m_nCurrentEntry;
    if (bMoved && pDoc && nEntry < pDoc->GetSlideCount()) {
        const BOOL bOldOwnEdit = m_bOwnEdit;
        m_bOwnEdit = TRUE;
        pDoc->SelectSlide(nEntry);
        m_bOwnEdit = bOldOwnEdit;
    }
    m_nCurrentEntry = nEntry;
    // The status bar names the slide that holds the caret, wherever the caret went.
    if (bMoved)
        ReportStatus();
    m_bCaretInBody = IsBodyParagraph(m_caret.para);
    // A format waits only where it was set.
    if (m_pWaitingFormat && !IsFormatWaiting())
        m_pWaitingFormat.reset();
}

void COutlineView::CollapseSelection()
{
    if (COutlineText* pStory = GetStory())
        pStory->CollapseSelection();
    SelectEntries(-1, -1);
    m_bSelectionHidden = FALSE;
    Repaint();
}

void COutlineView::MoveCaret(int nMotion)
{
    CommitPendingTyping();
    if (m_nSelFirst >= 0)
        SelectEntries(-1, -1);
    if (COutlineText* pStory = GetStory())
        pStory->MoveCaret(nMotion, FALSE);
    Repaint();
}

void COutlineView::PlaceCaretAtPoint(POINT world)
{
    CommitPendingTyping();
    if (m_nSelFirst >= 0)
        SelectEntries(-1, -1);
    if (COutlineText* pStory = GetStory()) {
        const OutlinePos pos = pStory->PosAtPoint(world);
        pStory->SetCaret(pos.para, pos.offset);
    }
    Repaint();
}

void COutlineView::SelectEntryParagraphs(int nFirst, int nLast)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !GetEntry(nFirst) || !GetEntry(nLast))
        return;
    auto lastParagraph = [&](int nEntry) {
        return FirstParagraphOfEntry(nEntry) + GetEntry(nEntry)->m_nBodyCount;
    };
    if (nLast < nFirst) {
        const LONG nEnd = lastParagraph(nFirst);
        pStory->SetSelection(OutlinePos{nEnd, pStory->Length(nEnd)},
                             OutlinePos{FirstParagraphOfEntry(nLast), 0});
    } else {
        const LONG nEnd = lastParagraph(nLast);
        pStory->SetSelection(OutlinePos{FirstParagraphOfEntry(nFirst), 0},
                             OutlinePos{nEnd, pStory->Length(nEnd)});
    }
    SelectEntries(nFirst, nLast);
    Repaint();
}

void COutlineView::ExtendSelectionByMotion(int nMotion)
{
    CommitPendingTyping();
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    pStory->MoveCaret(nMotion, TRUE);
    // Slides whose titles the selection covers are marked as whole slides.
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    if (start.para != end.para || (start.offset == 0 && end.offset == pStory->Length(end.para) &&
                                   pStory->HasSelection()))
        MarkSlidesOfSelection();
    else
        SelectEntries(-1, -1);
    Repaint();
}

void COutlineView::MarkSlidesOfSelection()
{
    COutlineText* pStory = GetStory();
    int nFirst = -1, nLast = -1;
    if (pStory && pStory->HasSelection()) {
        OutlinePos start, end;
        pStory->GetSelection(&start, &end);
        for (int i = 0; i < m_nEntryCount; ++i) {
            const LONG nTitle = FirstParagraphOfEntry(i);
            if (nTitle >= start.para && nTitle <= end.para &&
                !(nTitle == start.para && start.offset > 0)) {
                if (nFirst < 0)
                    nFirst = i;
                nLast = i;
            }
        }
    }
    SelectEntries(nFirst, nLast);
}

// ---------------------------------------------------------------------------------------------
// Keyboard editing

void COutlineView::TypeChar(char ch)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    if (pStory->HasSelection()) {
        OutlinePos start, end;
        pStory->GetSelection(&start, &end);
        pStory->InsertChar(ch);
        if (start.para != end.para) {
            SyncSlides(kUndoTyping);
        } else {
            UpdateCurrentEntry(FALSE);
            CommitCurrentEntry(nullptr, TRUE, 0);
        }
        SelectEntries(-1, -1);
    } else {
        std::unique_ptr<CTextAttributes> pWaiting;
        if (IsFormatWaiting())
            pWaiting = std::move(m_pWaitingFormat);
        pStory->InsertChar(ch);
        UpdateCurrentEntry(FALSE);
        if (pWaiting) {
            FormatTypedChar(*pWaiting);
        } else if (ch == ' ') {
            CommitCurrentEntry(nullptr, TRUE, 0);
        } else {
            m_bTypingPending = TRUE;
            if (CShowDoc* pDoc = GetDocument())
                pDoc->SetModifiedFlag();
        }
    }
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::OnReturnKey()
{
    if (keyDown(VK_CONTROL) && keyDown(VK_SHIFT))
        return;
    if (keyDown(VK_CONTROL)) {
        OnCtrlReturn();
        return;
    }
    if (keyDown(VK_SHIFT)) {
        OnShiftReturn();
        return;
    }
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    // Enter makes a paragraph of the same kind: in a body one more body paragraph, in a title
    // a new slide (before the slide when the caret stands at the start of a non-empty title).
    pStory->BreakParagraph();
    SyncSlides(kUndoTyping);
}

void COutlineView::OnCtrlReturn()
{
    COutlineText* pStory = GetStory();
    COutlineEntry* pEntry = GetEntry(m_nCurrentEntry);
    if (!pStory || !pEntry)
        return;
    if (m_bCaretInBody) {
        // A new slide with an empty title after the current slide's body.
        const LONG nLast = LastBodyParagraph(m_nCurrentEntry);
        pStory->SetCaret(nLast, pStory->Length(nLast));
        pStory->BreakParagraph();
        pStory->SetLevel(pStory->Caret().para, kOutlineTitleLevel);
        SyncSlides(kUndoTyping);
        return;
    }
    if (pEntry->m_nBodyCount > 0) {
        // The caret goes to the start of the body.
        pStory->SetCaret(FirstBodyParagraph(m_nCurrentEntry), 0);
        UpdateCurrentEntry(TRUE);
        Repaint();
        return;
    }
    // A body of one empty level-0 paragraph.
    const LONG nTitle = FirstParagraphOfEntry(m_nCurrentEntry);
    pStory->SetCaret(nTitle, pStory->Length(nTitle));
    pStory->BreakParagraph();
    pStory->SetLevel(pStory->Caret().para, 0);
    SyncSlides(kUndoTyping);
}

void COutlineView::OnShiftReturn()
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    if (m_bCaretInBody) {
        pStory->BreakParagraph();
        SyncSlides(kUndoTyping);
        return;
    }
    // A line break inside the title.
    pStory->InsertChar('\r');
    CommitCurrentEntry(nullptr, TRUE, 0);
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::OnTabKey()
{
    if (!keyDown(VK_CONTROL)) {
        PromoteDemote(keyDown(VK_SHIFT));
        return;
    }
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    if (pStory->HasSelection()) {
        if (!DeleteSelectionFromDocument(kUndoTyping))
            return;
    }
    pStory->InsertChar('\t');
    UpdateCurrentEntry(FALSE);
    CommitCurrentEntry(nullptr, TRUE, 0);
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::OnDeleteKey(UINT nKey)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    if (pStory->HasSelection()) {
        DeleteSelectionFromDocument(kUndoDelete);
        Repaint();
        return;
    }
    const LONG nBefore = pStory->ParagraphCount();
    if (!pStory->DeleteChars(nKey == VK_DELETE ? DeleteNext : DeletePrevious))
        return;
    if (pStory->ParagraphCount() == nBefore) {
        UpdateCurrentEntry(FALSE);
        CommitCurrentEntry(nullptr, TRUE, kUndoDelete);
    } else {
        // Two paragraphs were joined: a title joined away takes its slide with it.
        SyncSlides(kUndoDelete);
    }
    m_bPositionsDirty = TRUE;
    Repaint();
}

void COutlineView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    if (!m_bTypingPending)
        UpdateCurrentEntry(FALSE);
    const BOOL bCtrl = keyDown(VK_CONTROL);
    const BOOL bShift = keyDown(VK_SHIFT);
    struct Motion {
        UINT vk;
        int plain, ctrl;
    };
    static const Motion motions[] = {
        {VK_END, MotionLineEnd, MotionStoryEnd},   {VK_HOME, MotionLineStart, MotionStoryStart},
        {VK_LEFT, MotionLeft, MotionWordLeft},     {VK_UP, MotionUp, MotionParagraphUp},
        {VK_RIGHT, MotionRight, MotionWordRight},  {VK_DOWN, MotionDown, MotionParagraphDown},
    };
    switch (nChar) {
    case VK_BACK:
    case VK_DELETE:
        CommitPendingTyping();
        OnDeleteKey(nChar);
        m_bPositionsDirty = TRUE;
        break;
    case VK_PRIOR:
        PageUp(bShift);
        break;
    case VK_NEXT:
        PageDown(bShift);
        break;
    default: {
        const Motion* pMotion = nullptr;
        for (const Motion& motion : motions)
            if (motion.vk == nChar)
                pMotion = &motion;
        if (!pMotion)
            return;
        const int nMotion = bCtrl ? pMotion->ctrl : pMotion->plain;
        if (bShift)
            ExtendSelectionByMotion(nMotion);
        else
            MoveCaret(nMotion);
        break;
    }
    }
    UpdateCurrentEntry(TRUE);
    ScrollCaretIntoView();
}

void COutlineView::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    // Pending typing belongs to the current entry; otherwise the entry follows the caret.
    if (!m_bTypingPending)
        UpdateCurrentEntry(FALSE);
    if (nChar == 13 || nChar == 10) {
        CommitPendingTyping();
        OnReturnKey();
    } else if (nChar == 9) {
        CommitPendingTyping();
        OnTabKey();
    } else if (nChar >= 32 && nChar < 256) {
        TypeChar(static_cast<char>(nChar));
    } else {
        return;
    }
    UpdateCurrentEntry(TRUE);
    ScrollCaretIntoView();
}

void COutlineView::PageDown(BOOL bShift)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    RECT client;
    GetClientRect(&client);
    POINT top{0, 0};
    POINT bottom{0, client.bottom};
    DPtoLP(&top);
    DPtoLP(&bottom);
    const CPoint pos = GetScrollPosition();
    ScrollToPosition(CPoint(pos.x, pos.y + client.bottom));
    POINT world = pStory->CaretPoint();
    world.y -= top.y - bottom.y;
    if (bShift) {
        const OutlinePos to = pStory->PosAtPoint(world);
        pStory->ExtendTo(to.para, to.offset);
        Repaint();
    } else {
        CollapseSelection();
        PlaceCaretAtPoint(world);
    }
}

void COutlineView::PageUp(BOOL bShift)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    RECT client;
    GetClientRect(&client);
    POINT top{0, 0};
    POINT bottom{0, client.bottom};
    DPtoLP(&top);
    DPtoLP(&bottom);
    const CPoint pos = GetScrollPosition();
    POINT world{pStory->CaretPoint().x, 0};
    if (pos.y > 0) {
        ScrollToPosition(CPoint(pos.x, std::max<LONG>(0, pos.y - client.bottom)));
        world.y = std::min<LONG>(pStory->CaretPoint().y + (top.y - bottom.y), 0);
    }
    if (bShift) {
        const OutlinePos to = pStory->PosAtPoint(world);
        pStory->ExtendTo(to.para, to.offset);
        Repaint();
    } else {
        PlaceCaretAtPoint(world);
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void COutlineView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CommitPendingTyping();
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    SetFocus();
    const POINT world = DeviceToWorld(point);
    const int nEntry = EntryAtPoint(world);
    m_mouseDown = point;
    if (!(nFlags & MK_SHIFT) && PressStartsDrag(point)) {
        // The selection stays: the press may begin a drag of it, which the drag source starts
        // at the first move far enough away. A release before puts the caret at the press.
        if (CShowTool* pSource = CreateTool(this, ToolOutlineDragSource, 0)) {
            POINT device = point;
            pSource->OnLButtonDown(this, nFlags, &device);
            return;
        }
    }
    if (InMargin(point)) {
        if (nFlags & MK_SHIFT) {
            SelectEntryParagraphs(EntryOfParagraph(pStory->Anchor().para), nEntry);
        } else {
            SelectEntryParagraphs(nEntry, nEntry);
        }
        m_bMarginDrag = TRUE;
    } else {
        m_bMarginDrag = FALSE;
        m_bWholeParagraphs = FALSE;
        const OutlinePos pos = pStory->PosAtPoint(world);
        if (nFlags & MK_SHIFT) {
            pStory->ExtendTo(pos.para, pos.offset);
        } else {
            if (m_nSelFirst >= 0)
                SelectEntries(-1, -1);
            pStory->SetCaret(pos.para, pos.offset);
            m_anchor = pStory->Caret();
        }
        Repaint();
    }
    SetCapture();
    SetTimer(kTimerAutoScroll, kAutoScrollPeriod, nullptr);
    UpdateCurrentEntry(TRUE);
}

void COutlineView::OnMouseMove(UINT nFlags, CPoint point)
{
    COutlineText* pStory = GetStory();
    if (!pStory || ::GetCapture() != GetSafeHwnd())
        return;
    if (std::abs(point.x - m_mouseDown.x) < kDragThreshold &&
        std::abs(point.y - m_mouseDown.y) < kDragThreshold)
        return;
    CShowTool* pTool = GetCurrentTool();
    if (pTool && pTool->GetToolType() == ToolOutlineDragSource) {
        // The drag runs to its end inside the source's move; the source pops itself then.
        const HWND hWnd = GetSafeHwnd();
        POINT device = point;
        const int bDragged = pTool->OnMouseMove(this, nFlags, &device);
        if (!::IsWindow(hWnd))
            return;
        if (!bDragged)
            ::PopTool(this);
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        UpdateCurrentEntry(TRUE);
        Repaint();
        return;
    }
    const POINT world = DeviceToWorld(point);
    if (m_bMarginDrag) {
        const int nEntry = EntryAtPoint(world);
        if (nEntry != m_nSelLast)
            SelectEntryParagraphs(m_nSelFirst, nEntry);
        return;
    }
    const OutlinePos pos = pStory->PosAtPoint(world);
    const LONG nLength = pStory->Length(pos.para);
    if (pos.para == m_anchor.para && nLength > 0 && std::min(pos.offset, m_anchor.offset) == 0 &&
        std::max(pos.offset, m_anchor.offset) == nLength) {
        // A drag over the whole of its paragraph selects the paragraph whole, in the drag's
        // direction, and a title's slide with it.
        m_bWholeParagraphs = TRUE;
        if (pos.offset >= m_anchor.offset)
            pStory->SetSelection(OutlinePos{pos.para, 0}, OutlinePos{pos.para, nLength});
        else
            pStory->SetSelection(OutlinePos{pos.para, nLength}, OutlinePos{pos.para, 0});
        SelectSlideOfWholeParagraph(pos.para);
    } else if (pos.para == m_anchor.para) {
        pStory->SetSelection(m_anchor, pos);
        m_bWholeParagraphs = FALSE;
        if (m_nSelFirst >= 0)
            SelectEntries(-1, -1);
    } else {
        // A drag that leaves its paragraph selects whole paragraphs, and whole slides where
        // it covers titles.
        m_bWholeParagraphs = TRUE;
        if (pos.para > m_anchor.para)
            pStory->SetSelection(OutlinePos{m_anchor.para, 0},
                                 OutlinePos{pos.para, pStory->Length(pos.para)});
        else
            pStory->SetSelection(OutlinePos{m_anchor.para, pStory->Length(m_anchor.para)},
                                 OutlinePos{pos.para, 0});
        const LONG nLow = std::min(pos.para, m_anchor.para);
        const LONG nHigh = std::max(pos.para, m_anchor.para);
        int nFirst = EntryOfParagraph(nLow);
        if (FirstParagraphOfEntry(nFirst) != nLow)
            ++nFirst;
        const int nLast = EntryOfParagraph(nHigh);
        if (nFirst <= nLast)
            SelectEntries(nFirst, nLast);
        else
            SelectEntries(-1, -1);
    }
    Repaint();
}

void COutlineView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    if (::GetCapture() != GetSafeHwnd())
        return;
    ::ReleaseCapture();
    CShowTool* pTool = GetCurrentTool();
    if (pTool && pTool->GetToolType() == ToolOutlineDragSource) {
        // A press on the selection that began no drag: a click there.
        ::PopTool(this);
        const POINT world = DeviceToWorld(m_mouseDown);
        if (InMargin(m_mouseDown))
            SelectEntryParagraphs(EntryAtPoint(world), EntryAtPoint(world));
        else
            PlaceCaretAtPoint(world);
        UpdateCurrentEntry(TRUE);
        return;
    }
    KillTimer(kTimerAutoScroll);
    if (!m_bMarginDrag && !m_bWholeParagraphs)
        m_nSelFirst = m_nSelLast = -1;
    m_bMarginDrag = FALSE;
    m_bWholeParagraphs = FALSE;
    UpdateCurrentEntry(TRUE);
}

void COutlineView::OnLButtonDblClk(UINT /*nFlags*/, CPoint point)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    const POINT world = DeviceToWorld(point);
    if (InMargin(point)) {
        // The slide beside the title opens in the slide view.
        CShowDoc* pDoc = GetDocument();
        const int nEntry = EntryAtPoint(world);
        if (pDoc && nEntry < pDoc->GetSlideCount())
            pDoc->SelectSlide(nEntry);
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, ID_VIEW_SLIDE, 0);
        return;
    }
    const OutlinePos pos = pStory->PosAtPoint(world);
    LONG nStart = 0, nEnd = 0;
    pStory->WordBounds(pos.para, pos.offset, &nStart, &nEnd);
    pStory->SetSelection(OutlinePos{pos.para, nStart}, OutlinePos{pos.para, nEnd});
    // A word that is a whole title selects its slide as well, as a drag over the title does.
    if (nStart == 0 && nEnd > 0 && nEnd == pStory->Length(pos.para))
        SelectSlideOfWholeParagraph(pos.para);
    UpdateCurrentEntry(TRUE);
    Repaint();
}

void COutlineView::SelectSlideOfWholeParagraph(LONG nPara)
{
    if (!IsBodyParagraph(nPara)) {
        const int nEntry = EntryOfParagraph(nPara);
        SelectEntries(nEntry, nEntry);
    } else if (m_nSelFirst >= 0) {
        SelectEntries(-1, -1);
    }
}

void COutlineView::OnTimer(UINT_PTR nIdEvent)
{
    if (nIdEvent != kTimerAutoScroll) {
        CShowView::OnTimer(nIdEvent);
        return;
    }
    POINT cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    RECT client;
    GetClientRect(&client);
    const CPoint pos = GetScrollPosition();
    if (cursor.y < client.top && pos.y > 0) {
        ScrollToPosition(CPoint(pos.x, std::max<LONG>(0, pos.y - 100)));
        OnMouseMove(0, CPoint(cursor));
    } else if (cursor.y >= client.bottom) {
        ScrollToPosition(CPoint(pos.x, pos.y + 100));
        OnMouseMove(0, CPoint(cursor));
    }
}

void COutlineView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // The menu acts on what lies under the pointer: an unmarked slide in the margin is chosen
    // alone, a point of the text outside the selection takes the caret.
    COutlineText* pStory = GetStory();
    POINT client = point;
    ScreenToClient(&client);
    if (pStory) {
        const POINT world = DeviceToWorld(client);
        if (InMargin(client)) {
            const int nEntry = EntryAtPoint(world);
            const COutlineEntry* pEntry = GetEntry(nEntry);
            if (pEntry && !(pEntry->m_dwFlags & COutlineEntry::FlagSelected))
                SelectEntryParagraphs(nEntry, nEntry);
        } else {
            const OutlinePos pos = pStory->PosAtPoint(world);
            OutlinePos start, end;
            pStory->GetSelection(&start, &end);
            if (!pStory->HasSelection() || pos < start || end < pos)
                PlaceCaretAtPoint(world);
        }
        UpdateCurrentEntry(TRUE);
    }
    CShowView::OnContextMenu(pWnd, point);
}

BOOL COutlineView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CShowView::OnSetCursor(pWnd, nHitTest, message);
    POINT cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    ::SetCursor(::LoadCursor(nullptr, InMargin(cursor) ? IDC_ARROW : IDC_IBEAM));
    return TRUE;
}
