// The outline view's drag and drop: what a drag of the selection carries, the feedback of a drag
// over the outline (a line after the paragraph that dragged slides would follow, or a caret
// where dragged text would go) and the drops themselves.
//
// A drag carries its paragraphs whole as slides. Within the outline a move takes the paragraphs
// to their new place in the story, titles keeping their slides, and brings the slides in line
// in one step; a copy, and slides dropped from elsewhere, are pasted into the slide group and
// their paragraphs put after the target paragraph, in one step as well.
#include "views/outlineview.h"

#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/slideframe.h"
#include "document/transaction.h"
#include "document/transactionmanager.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/oledragdrop.h"
#include "platform/framework/sharedfile.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/globalmem.h"
#include "platform/window/dropfiles.h"
#include "views/outlinetext.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The marker line: from this world x in the margin to the client's right edge, three pixels
// wide in mid grey, drawn exclusive-or over the outline.
constexpr LONG kMarkerLeft = -1270000;
constexpr int kMarkerWidth = 3;
constexpr COLORREF kMarkerColour = RGB(127, 127, 127);
// The drop caret of a text drag is two pixels wide, inverted.
constexpr int kDropCaretWidth = 2;
// A dropped text file is read in pieces of this size.
constexpr UINT kFileChunk = 8192;

UINT slideFormat()
{
    RegisterFrameClipboardFormats();
    return FrameClipboardFormats().nSlide;
}

// The bytes of a global block (the caller keeps the block).
std::vector<BYTE> bytesOf(HGLOBAL hData)
{
    std::vector<BYTE> bytes;
    if (const auto* pBytes = hData ? static_cast<const BYTE*>(::GlobalLock(hData)) : nullptr) {
        bytes.assign(pBytes, pBytes + ::GlobalSize(hData));
        ::GlobalUnlock(hData);
    }
    return bytes;
}

// The bytes of the text file the data's first dropped file names; empty when it cannot be read.
std::vector<BYTE> droppedFileBytes(COleDataObject* pData)
{
    std::vector<BYTE> bytes;
    HGLOBAL hDrop = pData->GetGlobalData(CF_HDROP);
    if (!hDrop)
        return bytes;
    const std::vector<std::string> names = platform::DropFilesNames(static_cast<HDROP>(hDrop));
    ::GlobalFree(hDrop);
    if (names.empty() || names.front().size() >= MAX_PATH)
        return bytes;
    CFile file;
    if (!file.Open(names.front().c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return bytes;
    try {
        BYTE chunk[kFileChunk];
        while (const UINT nRead = file.Read(chunk, sizeof(chunk)))
            bytes.insert(bytes.end(), chunk, chunk + nRead);
    } catch (CException&) {
        bytes.clear();
    }
    file.Abort();
    return bytes;
}

// A paragraph of a pasted slide, its slide the datum of a title.
struct PastedParagraph {
    CString text;
    LONG level;
    void* pSlide;
};

// The slide's paragraphs as the outline shows them; bBodyOnly leaves out the title.
void appendParagraphsOf(CPageFrame* pSlide, bool bBodyOnly, std::vector<PastedParagraph>* pOut)
{
    const std::vector<OutlineParagraph> paragraphs = COutlineText::SlideParagraphs(pSlide);
    for (size_t k = bBodyOnly ? 1 : 0; k < paragraphs.size(); ++k)
        pOut->push_back(PastedParagraph{paragraphs[k].text, paragraphs[k].level, k == 0 ? pSlide : nullptr});
}

// A slide made only of a body frame: the paragraphs of a first slide's body that a drag took
// without their title.
bool isBodyOnly(const CPageFrame* pSlide)
{
    return pSlide && !pSlide->GetTitleFrame() && pSlide->GetBodyFrame() &&
           pSlide->GetChildCount() == 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The drag's data

void COutlineView::CopyTextToDataSource(COleDataSource* pSource)
{
    if (m_pOutlineText)
        m_pOutlineText->CopyTextToDataSource(pSource);
}

void COutlineView::CopySlidesToDataSource(COleDataSource* pSource)
{
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    if (!pSource || !pStory || !pDoc || !pStory->HasSelection() || m_nEntryCount == 0 || !TakesSlides())
        return;
    CommitPendingTyping();
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const LONG a = start.para;
    const LONG b = end.para;
    const int nFirstEntry = EntryOfParagraph(a);
    const int nLastEntry = EntryOfParagraph(b);
    CFrameSelection own;
    std::vector<CPageFrame*> made; // the temporary slide and the clone, deleted afterwards
    int nEntry = nFirstEntry;
    if (IsBodyParagraph(a)) {
        // Body paragraphs without their title travel on a slide of their own with only a body.
        COutlineEntry* pEntry = GetEntry(nFirstEntry);
        auto* pSlide = new CSlideFrame;
        pSlide->SetPageFormat(pDoc->GetSlideFormat());
        CMasterPageFrame* pMaster = pEntry->m_pSlide ? pEntry->m_pSlide->GetMaster() : nullptr;
        CDrawObjectFrame* pOwner = pMaster ? pMaster->GetBodyFrame() : nullptr;
        WorldRect rect{-1000000, 500000, 1000000, -1000000};
        if (pOwner)
            pOwner->GetRectAtTime(&rect, nullptr);
        auto* pBody = new CDrawObjectFrame(new CBodyTextObject(rect));
        pBody->SetRectAtTime(&rect, nullptr);
        pSlide->InsertChild(pBody, nullptr, 1);
        pSlide->SetBodyFrame(pBody);
        pBody->Release();
        m_pOutlineText->WriteParagraphs(pBody, a, std::min(b, LastBodyParagraph(nFirstEntry)), TRUE);
        own.Select(pSlide, 1, 0, 1);
        made.push_back(pSlide);
        ++nEntry;
    }
    for (; nEntry < nLastEntry; ++nEntry)
        own.Select(GetEntry(nEntry)->m_pSlide, 1, 0, 1);
    if (nEntry == nLastEntry && GetEntry(nLastEntry)->m_pSlide) {
        // The last slide goes without the paragraphs after the selection.
        auto* pClone = static_cast<CPageFrame*>(GetEntry(nLastEntry)->m_pSlide->Clone());
        if (CDrawObjectFrame* pBody = pClone ? pClone->GetBodyFrame() : nullptr) {
            if (!IsBodyParagraph(b)) {
                pClone->SetBodyFrame(nullptr);
                pClone->RemoveChild(pBody);
            } else if (b < LastBodyParagraph(nLastEntry)) {
                m_pOutlineText->WriteParagraphs(pBody, FirstBodyParagraph(nLastEntry), b, TRUE);
            }
        }
        if (pClone) {
            own.Select(pClone, 1, 0, 1);
            made.push_back(pClone);
        }
    }
    if (own.GetChildCount() > 0) {
        try {
            CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 512);
            pDoc->SerializeFrames(ar, &own);
            ar.Close();
            if (HGLOBAL hData = file.Detach())
                pSource->CacheGlobalData(static_cast<CLIPFORMAT>(slideFormat()), hData);
        } catch (CException&) {
            // Without the slides the drag still carries the text.
        }
    }
    own.DeselectAll(0);
    for (CPageFrame* pSlide : made)
        pSlide->Release();
}

BOOL COutlineView::PressStartsDrag(POINT device) const
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pStory->HasSelection())
        return FALSE;
    POINT world = device;
    const_cast<COutlineView*>(this)->DPtoLP(&world);
    if (InMargin(device)) {
        const COutlineEntry* pEntry = GetEntry(EntryAtPoint(world));
        return pEntry && (pEntry->m_dwFlags & COutlineEntry::FlagSelected);
    }
    const OutlinePos pos = pStory->PosAtPoint(world);
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    return !(pos < start) && !(end < pos);
}

// ---------------------------------------------------------------------------------------------
// Feedback

LONG COutlineView::DropTargetParagraph(POINT world) const
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return -1;
    const LONG p = pStory->PosAtPoint(world).para;
    const LONG yOwn = pStory->PointOf(OutlinePos{p, pStory->Length(p)}).y;
    // Before the first paragraph the story's top stands for the end of the one before.
    const LONG yBefore = p > 0 ? pStory->PointOf(OutlinePos{p - 1, pStory->Length(p - 1)}).y : 0;
    return std::abs(world.y - yBefore) < std::abs(world.y - yOwn) ? p - 1 : p;
}

RECT COutlineView::MarkerRect(LONG y)
{
    POINT at{0, y};
    LPtoDP(&at);
    RECT client;
    GetClientRect(&client);
    return RECT{client.left, at.y - kMarkerWidth, client.right, at.y + kMarkerWidth};
}

RECT COutlineView::DropCaretRect(OutlinePos pos)
{
    RECT rect{0, 0, 0, 0};
    COutlineText* pStory = GetStory();
    if (!pStory)
        return rect;
    LONG top = 0, bottom = 0;
    pStory->LineExtent(pos, &top, &bottom);
    POINT upper{pStory->PointOf(pos).x, top};
    POINT lower{upper.x, bottom};
    LPtoDP(&upper);
    LPtoDP(&lower);
    rect = RECT{upper.x - kDropCaretWidth, std::min(upper.y, lower.y) - 1,
                upper.x + kDropCaretWidth, std::max(upper.y, lower.y) + 1};
    return rect;
}

void COutlineView::DrawDropMarker(const POINT* pWorld)
{
    COutlineText* pStory = GetStory();
    LONG y = kOutlineNoCaret;
    if (pWorld && pStory) {
        m_nDragTarget = DropTargetParagraph(*pWorld);
        if (m_nDragTarget >= 0) {
            y = pStory->PointOf(OutlinePos{m_nDragTarget, pStory->Length(m_nDragTarget)}).y;
        } else {
            // Before the first paragraph the line runs a pixel below the story's top, so that
            // all of it shows.
            POINT top{0, 0};
            LPtoDP(&top);
            top.y += kMarkerWidth / 2;
            DPtoLP(&top);
            y = top.y;
        }
    }
    if (y == m_nMarkerY || !GetSafeHwnd())
        return;
    // The old line goes and the new one comes in the same repaint.
    if (m_nMarkerY != kOutlineNoCaret) {
        const RECT old = MarkerRect(m_nMarkerY);
        InvalidateRect(&old, FALSE);
    }
    m_nMarkerY = y;
    if (y != kOutlineNoCaret) {
        const RECT now = MarkerRect(y);
        InvalidateRect(&now, FALSE);
    }
    UpdateWindow();
}

void COutlineView::ShowDropCaret(OutlinePos pos, BOOL bShow)
{
    if (bShow == m_bDropCaretShown && (!bShow || pos == m_dropCaret))
        return;
    if (!GetSafeHwnd())
        return;
    if (m_bDropCaretShown) {
        const RECT old = DropCaretRect(m_dropCaret);
        InvalidateRect(&old, FALSE);
    }
    m_dropCaret = pos;
    m_bDropCaretShown = bShow;
    if (bShow) {
        const RECT now = DropCaretRect(pos);
        InvalidateRect(&now, FALSE);
    }
    UpdateWindow();
}

void COutlineView::PaintDropFeedback(CRenderContext* pContext)
{
    COutlineText* pStory = GetStory();
    HDC hdc = pContext->GetDC();
    if (!pStory || !hdc || (m_nMarkerY == kOutlineNoCaret && !m_bDropCaretShown))
        return;
    // The ends in the context's own pixels, drawn with the mapping set aside.
    POINT left{kMarkerLeft, m_nMarkerY};
    RECT client;
    GetClientRect(&client);
    POINT right{client.right, 0};
    DPtoLP(&right);
    right.y = m_nMarkerY;
    LONG top = 0, bottom = 0;
    pStory->LineExtent(m_dropCaret, &top, &bottom);
    POINT caretTop{pStory->PointOf(m_dropCaret).x, top};
    POINT caretBottom{caretTop.x, bottom};
    for (POINT* pPoint : {&left, &right, &caretTop, &caretBottom})
        pContext->LPtoDP(pPoint);
    DcSave saved(hdc);
    ::SetMapMode(hdc, MM_TEXT);
    ::SetWindowOrgEx(hdc, 0, 0, nullptr);
    ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    if (m_nMarkerY != kOutlineNoCaret) {
        HPEN hPen = ::CreatePen(PS_SOLID, kMarkerWidth, kMarkerColour);
        {
            DcSelect pen(hdc, hPen);
            DcRop2 rop(hdc, R2_XORPEN);
            ::MoveToEx(hdc, left.x, left.y, nullptr);
            ::LineTo(hdc, right.x, right.y);
        }
        ::DeleteObject(hPen);
    }
    if (m_bDropCaretShown) {
        const int y = std::min(caretTop.y, caretBottom.y);
        ::PatBlt(hdc, caretTop.x - kDropCaretWidth / 2, y, kDropCaretWidth,
                 std::abs(caretBottom.y - caretTop.y), DSTINVERT);
    }
}

// ---------------------------------------------------------------------------------------------
// The drag over the view

BOOL COutlineView::OnOutlineDragEnter(COleDataObject* pData)
{
    m_nDragFormat = 0;
    m_nDragTarget = -1;
    DrawDropMarker(nullptr);
    ShowDropCaret(OutlinePos{}, FALSE);
    CShowDoc* pDoc = GetDocument();
    if (!pData || !pDoc || !GetStory())
        return FALSE;
    if (TakesSlides() && pData->IsDataAvailable(static_cast<CLIPFORMAT>(slideFormat())))
        m_nDragFormat = slideFormat();
    else if (pData->IsDataAvailable(CF_TEXT))
        m_nDragFormat = CF_TEXT;
    else if (TakesSlides() && pDoc->HasDroppedFileExtension(pData, "TXT"))
        m_nDragFormat = CF_HDROP;
    return m_nDragFormat != 0;
}

BOOL COutlineView::OnOutlineDragOver(COleDataObject* /*pData*/, POINT world)
{
    COutlineText* pStory = GetStory();
    if (!pStory || m_nDragFormat == 0)
        return FALSE;
    if (m_nDragFormat == slideFormat()) {
        DrawDropMarker(&world);
        return TRUE;
    }
    // Text goes where the caret would go, unless onto the selection.
    const OutlinePos pos = pStory->PosAtPoint(world);
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    const BOOL bOnSelection = pStory->HasSelection() && !(pos < start) && !(end < pos);
    ShowDropCaret(pos, !bOnSelection);
    return TRUE;
}

BOOL COutlineView::OnOutlineDragLeave()
{
    DrawDropMarker(nullptr);
    ShowDropCaret(OutlinePos{}, FALSE);
    m_nDragFormat = 0;
    return TRUE;
}

BOOL COutlineView::OnOutlineDrop(COleDataObject* pData, POINT world, DWORD dwEffect,
                                 BOOL bOwnDrag)
{
    const UINT nFormat = m_nDragFormat;
    const LONG nTarget = DropTargetParagraph(world);
    OnOutlineDragLeave();
    if (!pData || nFormat == 0 || !GetStory())
        return FALSE;
    CommitPendingTyping();
    if (nFormat == slideFormat())
        return DropSlides(pData, nTarget, dwEffect, bOwnDrag);
    return DropText(pData, world, nFormat);
}

// ---------------------------------------------------------------------------------------------
// Drops

void COutlineView::MoveParagraphBlock(LONG nFirst, LONG nLast, LONG nTarget)
{
    COutlineText* pStory = GetStory();
    const LONG nCount = nLast - nFirst + 1;
    if (nTarget > nLast) {
        // Each time the block's first paragraph goes to the end of what it passes.
        for (LONG k = 0; k < nCount; ++k)
            pStory->MoveParagraph(nFirst, nTarget);
    } else {
        for (LONG k = 0; k < nCount; ++k)
            pStory->MoveParagraph(nFirst + k, nTarget + 1 + k);
    }
}

BOOL COutlineView::DropSlides(COleDataObject* pData, LONG nTarget, DWORD dwEffect,
                              BOOL bOwnDrag)
{
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return FALSE;
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    // Onto the selected paragraphs themselves (the dragged ones, in a drag from here): nothing
    // goes in.
    if (pStory->HasSelection() && nTarget >= start.para - 1 && nTarget <= end.para) {
        CollapseSelection();
        return FALSE;
    }
    if (bOwnDrag && dwEffect == DROPEFFECT_MOVE) {
        if (!pStory->HasSelection())
            return FALSE;
        MoveParagraphBlock(start.para, end.para, nTarget);
        SyncSlides(kUndoDragMove);
        MarkSlidesOfSelection();
        UpdateCurrentEntry(TRUE);
        m_bPositionsDirty = TRUE;
        Repaint();
        return TRUE;
    }

    // A copy, or slides from elsewhere.
    CFrameSelection* pFrames =
        pDoc->ReadFramesToPlace(pData, pDoc->GetSlideGroup(), slideFormat());
    if (!pFrames)
        return FALSE;
    pDoc->BeginUndoStep(bOwnDrag ? kUndoDragMove : kUndoDrop);
    if (!bOwnDrag)
        CollapseSelection();
    const BOOL bPlaced = PlaceSlidesAfter(pFrames, nTarget);
    if (bOwnDrag)
        MarkSlidesOfSelection();
    return bPlaced;
}

BOOL COutlineView::PlaceSlidesAfter(CFrameSelection* pFrames, LONG nTarget)
{
    // The slides are pasted into the slide group first, their paragraphs then put after the
    // target, where the slides are brought in line with them.
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    CGroupPageFrame* pGroup = pDoc->GetSlideGroup();
    std::vector<CFrame*> before;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        before.push_back(pGroup->GetChildAt(i));
    const BOOL bOldOwnEdit = m_bOwnEdit;
    const BOOL bOldStepOpen = m_bStepOpen;
    m_bOwnEdit = TRUE;
    m_bStepOpen = TRUE;
    pDoc->PlaceFrames(pFrames, pGroup, nullptr);
    pFrames->DeselectAll(0);
    pFrames->Release();
    std::vector<CPageFrame*> arrived;
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        auto* pSlide = dynamic_cast<CPageFrame*>(pGroup->GetChildAt(i));
        if (pSlide && std::find(before.begin(), before.end(), pSlide) == before.end())
            arrived.push_back(pSlide);
    }
    std::vector<PastedParagraph> pasted;
    // Where each slide's title and body paragraphs go among them.
    struct Span {
        CDrawObjectFrame* pFrame;
        LONG nFirst;
        LONG nLast;
    };
    std::vector<Span> spans;
    CTransactionList list;
    for (CPageFrame* pSlide : arrived) {
        // Body paragraphs taken without their title join the body at the target; their slide
        // was only their carrier.
        const bool bCarrier = pasted.empty() && isBodyOnly(pSlide);
        const LONG nStart = static_cast<LONG>(pasted.size());
        appendParagraphsOf(pSlide, bCarrier, &pasted);
        const LONG nBody = bCarrier ? nStart : nStart + 1;
        if (!bCarrier)
            spans.push_back(Span{pSlide->GetTitleFrame(), nStart, nStart});
        if (static_cast<LONG>(pasted.size()) > nBody)
            spans.push_back(Span{pSlide->GetBodyFrame(), nBody, static_cast<LONG>(pasted.size()) - 1});
        if (bCarrier)
            DeleteFrame(pSlide, &list);
    }
    const LONG nInserted = static_cast<LONG>(pasted.size());
    for (LONG k = 0; k < nInserted; ++k) {
        const PastedParagraph& para = pasted[static_cast<size_t>(k)];
        pStory->InsertParagraph(nTarget + 1 + k, para.text, para.level, para.pSlide);
    }
    // The paragraphs show the formats their slides' texts give them, which go back with them.
    for (const Span& span : spans)
        pStory->TakeLooks(span.pFrame, nTarget + 1 + span.nFirst, nTarget + 1 + span.nLast);
    if (list.GetCount() > 0)
        CommitTransactions(&list, FALSE);
    if (nInserted > 0 && !pStory->HasSelection()) {
        const LONG nLast = nTarget + nInserted;
        pStory->SetCaret(nLast, pStory->Length(nLast));
    }
    SyncSlides(kUndoDrop);
    m_bStepOpen = bOldStepOpen;
    m_bOwnEdit = bOldOwnEdit;
    UpdateCurrentEntry(TRUE);
    m_bPositionsDirty = TRUE;
    Repaint();
    return nInserted > 0;
}

BOOL COutlineView::PasteSlides(COleDataObject* pData)
{
    COutlineText* pStory = GetStory();
    CShowDoc* pDoc = GetDocument();
    if (!pStory || !pDoc)
        return FALSE;
    CommitPendingTyping();
    CFrameSelection* pFrames =
        pDoc->ReadFramesToPlace(pData, pDoc->GetSlideGroup(), slideFormat());
    if (!pFrames)
        return FALSE;
    // The selection goes first, opening the paste's step itself: when the user keeps the
    // slides it would take, nothing changes and no step is left behind.
    CTransactionManager* pHistory = pDoc->GetTransactionManager();
    const CTransaction* pNewestBefore = pHistory ? pHistory->GetUndoStack().Top() : nullptr;
    if (pStory->HasSelection() && !DeleteSelectionFromDocument(kUndoPaste)) {
        pFrames->DeselectAll(0);
        pFrames->Release();
        return FALSE;
    }
    if (!pHistory || pHistory->GetUndoStack().Top() == pNewestBefore)
        BeginEditStep(kUndoPaste);
    const BOOL bOldStepOpen = m_bStepOpen;
    m_bStepOpen = TRUE;
    // The slides go between the parts of the paragraph at the caret: before a paragraph
    // whose start it stands at, else after the paragraph or its first part.
    const OutlinePos caret = pStory->Caret();
    LONG nTarget = caret.para;
    if (caret.offset == 0 && pStory->Length(caret.para) > 0)
        nTarget = caret.para - 1;
    else if (caret.offset < pStory->Length(caret.para))
        pStory->BreakParagraph();
    const BOOL bPlaced = PlaceSlidesAfter(pFrames, nTarget);
    m_bStepOpen = bOldStepOpen;
    return bPlaced;
}

BOOL COutlineView::DropText(COleDataObject* pData, POINT world, UINT nFormat)
{
    COutlineText* pStory = GetStory();
    const OutlinePos pos = pStory->PosAtPoint(world);
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    if (pStory->HasSelection() && !(pos < start) && !(end < pos)) {
        CollapseSelection();
        return FALSE;
    }
    std::vector<BYTE> bytes;
    if (nFormat == CF_TEXT) {
        HGLOBAL hText = pData->GetGlobalData(CF_TEXT);
        bytes = bytesOf(hText);
        if (hText)
            ::GlobalFree(hText);
    } else {
        bytes = droppedFileBytes(pData);
    }
    if (bytes.empty())
        return FALSE;
    // Text from elsewhere goes in beside the selection, which only collapses.
    PlaceCaretAtPoint(world);
    UpdateCurrentEntry(TRUE);
    InsertPlainText(bytes.data(), bytes.size(), kUndoDrop);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The end of a drag that began here

void COutlineView::OfferDragData(COleDataSource* pSource)
{
    COutlineText* pStory = GetStory();
    if (!pStory || !pStory->HasSelection())
        return;
    CopyTextToDataSource(pSource);
    CopySlidesToDataSource(pSource);
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    auto endOf = [this](OutlinePos pos) {
        const int nEntry = EntryOfParagraph(pos.para);
        const COutlineEntry* pEntry = GetEntry(nEntry);
        return DragEnd{pEntry ? pEntry->m_pSlide : nullptr, pos.para - FirstParagraphOfEntry(nEntry),
                       pos.offset};
    };
    m_dragStart = endOf(start);
    m_dragEnd = endOf(end);
}

void COutlineView::DragMovedOut()
{
    COutlineText* pStory = GetStory();
    if (!pStory)
        return;
    // The drop may have changed the presentation and the outline been built again: the ends
    // are found by their slides. Dragged text whose slide went is not deleted a second time.
    auto find = [this, pStory](const DragEnd& at, OutlinePos* pPos) {
        for (int i = 0; at.pSlide && i < m_nEntryCount; ++i) {
            const COutlineEntry* pEntry = m_entries[static_cast<size_t>(i)];
            if (pEntry->m_pSlide != at.pSlide || at.nPara > pEntry->m_nBodyCount)
                continue;
            const LONG nPara = FirstParagraphOfEntry(i) + at.nPara;
            *pPos = OutlinePos{nPara, std::min(at.nOffset, pStory->Length(nPara))};
            return true;
        }
        return false;
    };
    OutlinePos start, end;
    if (!find(m_dragStart, &start) || !find(m_dragEnd, &end) || !(start < end))
        return;
    pStory->SetSelection(start, end);
    MarkSlidesOfSelection();
    OnOutlineClear();
}
