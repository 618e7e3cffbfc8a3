#include "views/outlinenotesview.h"

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "objects/textobject.h"
#include "platform/framework/msgmap.h"
#include "text/textsplit.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CSpeakerNotesOutlineView, COutlineView)

// clang-format off
BEGIN_MESSAGE_MAP(CSpeakerNotesOutlineView, COutlineView)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnNotesIdleUpdate)
    ON_WM_DESTROY()
    ON_COMMAND(ID_OUTLINE_PROMOTE, OnNoCommand)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_PROMOTE, OnUpdateDisabled)
    ON_COMMAND(ID_OUTLINE_DEMOTE, OnNoCommand)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_DEMOTE, OnUpdateDisabled)
    ON_COMMAND(ID_OUTLINE_MOVE_DOWN, OnNoCommand)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_MOVE_DOWN, OnUpdateDisabled)
    ON_COMMAND(ID_OUTLINE_MOVE_UP, OnNoCommand)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_MOVE_UP, OnUpdateDisabled)
END_MESSAGE_MAP()
// clang-format on

CTextObject* CSpeakerNotesOutlineText::NotesTextOf(CShowDoc* pDocument, int nSlide)
{
    auto* pSlide = pDocument ? dynamic_cast<CSlideFrame*>(pDocument->GetSlide(nSlide)) : nullptr;
    return pSlide ? pSlide->GetSpeakerNotesText() : nullptr;
}

void CSpeakerNotesOutlineText::Rebuild()
{
    const int nSlide = m_pDocument ? m_pDocument->GetCurrentSlideIndex() : -1;
    if (CPageFrame* pSlide = m_pDocument ? m_pDocument->GetSlide(nSlide) : nullptr)
        pSlide->UpdateFromOwner();
    OutlinePos caret;
    if (!beginRebuild(&caret))
        return;
    (void)appendText(NotesTextOf(m_pDocument, nSlide));
    endRebuild(caret);
}

CTextObject* CSpeakerNotesOutlineView::GetNotesText()
{
    return CSpeakerNotesOutlineText::NotesTextOf(GetDocument(), m_nCurrentEntry);
}

void CSpeakerNotesOutlineView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && pDoc->m_nOutlineScale > 1)
        m_nViewScale = pDoc->m_nOutlineScale / 2;
    CShowView::OnInitialUpdate();
    CreateTool(this, ToolPlain, 1);
    HDC hScreen = ::GetDC(GetSafeHwnd());
    m_nMarginWidth = ::GetDeviceCaps(hScreen, LOGPIXELSX) / 2;
    ::ReleaseDC(GetSafeHwnd(), hScreen);
    RebuildOutline();
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    ScrollCaretIntoView();
}

void CSpeakerNotesOutlineView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* /*pHint*/)
{
}

void CSpeakerNotesOutlineView::RebuildOutline()
{
    if (!m_pNotesText) {
        m_pNotesText = std::make_unique<CSpeakerNotesOutlineText>(GetDocument());
        m_pOutlineText = m_pNotesText.get();
    }
    m_pOutlineText->Rebuild();
    CShowDoc* pDoc = GetDocument();
    m_nCurrentEntry = pDoc ? pDoc->GetCurrentSlideIndex() : 0;
    UpdateTextWidth();
}

void CSpeakerNotesOutlineView::TypeChar(char ch)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    pStory->InsertChar(ch);
    if (ch == ' ') {
        CommitCurrentEntry(nullptr, TRUE, 0);
    } else {
        m_bTypingPending = TRUE;
        if (CShowDoc* pDoc = GetDocument())
            pDoc->SetModifiedFlag();
    }
    Repaint();
}

void CSpeakerNotesOutlineView::OnReturnKey()
{
    if (COutlineText* pStory = GetStory()) {
        pStory->BreakParagraph();
        CommitCurrentEntry(nullptr, TRUE, 0);
        Repaint();
    }
}

void CSpeakerNotesOutlineView::OnTabKey()
{
    TypeChar('\t');
}

void CSpeakerNotesOutlineView::OnDeleteKey(UINT nKey)
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    // A deletion waits with the typing to be written back, so that it is not lost.
    if (pStory->DeleteChars(nKey == VK_DELETE ? DeleteNext : DeletePrevious)) {
        m_bTypingPending = TRUE;
        if (CShowDoc* pDoc = GetDocument())
            pDoc->SetModifiedFlag();
    }
    Repaint();
}

BOOL CSpeakerNotesOutlineView::RecalcEntryPositions(BOOL /*bInterruptible*/)
{
    return TRUE;
}

void CSpeakerNotesOutlineView::DrawSlideNumbers(CRenderContext* /*pContext*/) {}

void CSpeakerNotesOutlineView::CommitSelectedEntries(UINT nUndoName)
{
    CommitCurrentEntry(nullptr, TRUE, nUndoName);
    Repaint();
}

void CSpeakerNotesOutlineView::CommitCurrentEntry(CTransactionList* pList, BOOL bRecord,
                                                  UINT nUndoName)
{
    m_bTypingPending = FALSE;
    CTextObject* pText = GetNotesText();
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    if (!pText || !pStory || !pDoc)
        return;
    if (bRecord && !pList)
        pDoc->BeginUndoStep(nUndoName ? nUndoName : kUndoTyping);
    // The notes text becomes the story's paragraphs with every attribute they carry.
    OutlineStoryPtr scratch = COutlineText::CreateScratchStory();
    if (scratch && TxtCopyParagraphsTo(pStory->GetTextStory(), scratch.get(), 0, pStory->ParagraphCount() - 1))
        (void)pText->SetStory(*scratch);
}

void CSpeakerNotesOutlineView::UpdateCurrentEntry(BOOL /*bReadAttributes*/)
{
    if (COutlineText* pStory = GetStory())
        m_caret = pStory->Caret();
}

BOOL CSpeakerNotesOutlineView::DeleteSelectionFromDocument(UINT nUndoName)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pStory->DeleteChars(DeleteSelected))
        return FALSE;
    CommitCurrentEntry(nullptr, TRUE, nUndoName);
    return FALSE;
}

void CSpeakerNotesOutlineView::InsertPlainText(const BYTE* pBytes, size_t nBytes,
                                               UINT nUndoName)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pBytes)
        return;
    // At most 8191 bytes of one text, up to its first 0.
    CString strText;
    for (size_t i = 0; i < nBytes && i < 8191 && pBytes[i] != 0; ++i)
        if (pBytes[i] != 10)
            strText += CString(static_cast<char>(pBytes[i]), 1);
    // Paragraph ends in the text break paragraphs of the story.
    int nStart = 0;
    for (int i = 0; i <= strText.GetLength(); ++i) {
        if (i == strText.GetLength() || strText[i] == '\r') {
            if (nStart > 0)
                pStory->BreakParagraph();
            pStory->InsertString(static_cast<LPCSTR>(strText) + nStart, i - nStart);
            nStart = i + 1;
        }
    }
    CommitCurrentEntry(nullptr, TRUE, nUndoName);
    Repaint();
}

LRESULT CSpeakerNotesOutlineView::OnNotesIdleUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && pDoc->GetCurrentSlideIndex() != m_nCurrentEntry) {
        if (m_bTypingPending)
            CommitCurrentEntry(nullptr, TRUE, 0);
        RebuildOutline();
        if (COutlineText* pStory = GetStory())
            pStory->SetCaret(0, 0);
        Repaint();
    }
    return 0;
}

void CSpeakerNotesOutlineView::OnDestroy()
{
    CommitPendingTyping();
    KillTimer(kTimerAutoScroll);
    CShowView::OnDestroy();
}
