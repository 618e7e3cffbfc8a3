#include "document/frameclipboard.h"

#include "document/clipformats.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "document/transaction.h"

namespace {

// The frames of the drag in progress, shared by every document of the process.
struct GlobalFrames {
    CFrameSelection selection;
    BOOL bValid = FALSE;
};

GlobalFrames& globalFrames()
{
    static GlobalFrames s_frames;
    return s_frames;
}

} // namespace

void FrameClipboardForget(const CShowDoc* pDocument)
{
    GlobalFrames& frames = globalFrames();
    // A frame cut from the document belongs to no page of it any more, but it still records
    // its changes in the document's undo history, which goes with the document.
    WTransactionList* pHistory = pDocument ? pDocument->GetTransactionList() : nullptr;
    for (int i = 0; i < frames.selection.GetChildCount(); ++i) {
        CFrame* pMember = frames.selection.GetChildAt(i);
        if (pMember && (pMember->GetDocument() == pDocument || (pHistory && pMember->GetTransactionList() == pHistory))) {
            frames.selection.DeselectAll(0);
            frames.bValid = FALSE;
            return;
        }
    }
}

CFrameClipboard::CFrameClipboard(CShowDoc* pDocument) : m_pDocument(pDocument)
{
    RegisterFrameClipboardFormats();
    Reset(0);
}

CFrameClipboard::~CFrameClipboard()
{
    delete m_pPendingDelete;
    delete m_pPendingInsert;
}

BOOL CFrameClipboard::AreGlobalFramesValid()
{
    return globalFrames().bValid;
}

int CFrameClipboard::Reset(LONG nMode)
{
    m_nMode = nMode;
    m_bDragging = 0;
    GlobalFrames& frames = globalFrames();
    frames.bValid = FALSE;
    frames.selection.DeselectAll(1);
    m_bPendingDelete = 0;
    m_bPendingInsert = 0;
    // Commit hands committed transactions to the undo step; what is still held here was never
    // committed, and nothing else owns it.
    delete m_pPendingDelete;
    m_pPendingDelete = nullptr;
    delete m_pPendingInsert;
    m_pPendingInsert = nullptr;
    return 1;
}

int CFrameClipboard::SetFrames(const CFrameSelection* pSelection)
{
    GlobalFrames& frames = globalFrames();
    frames.bValid = TRUE;
    if (pSelection)
        frames.selection.CopyFrom(*pSelection);
    else
        frames.selection.DeselectAll(0);
    return 1;
}

CFrameSelection* CFrameClipboard::GetFrames() const
{
    GlobalFrames& frames = globalFrames();
    auto* pResult = new CFrameSelection;
    if (frames.bValid)
        pResult->CopyFrom(frames.selection);
    return pResult;
}

int CFrameClipboard::SetPendingDelete(CTransaction* pTransaction)
{
    delete m_pPendingDelete;
    m_pPendingDelete = pTransaction;
    m_bPendingDelete = 1;
    return Commit(m_nMode == 0);
}

int CFrameClipboard::SetPendingInsert(CTransaction* pTransaction)
{
    delete m_pPendingInsert;
    m_pPendingInsert = pTransaction;
    m_bPendingInsert = 1;
    return Commit(m_nMode == 1);
}

int CFrameClipboard::Commit(int bForce)
{
    if (!(m_bPendingDelete && m_bPendingInsert) && !bForce)
        return 1;
    int nResult = 1;
    CTransactionList list;
    CTransaction* pLast = nullptr;
    for (CTransaction* pPending : {m_pPendingDelete, m_pPendingInsert}) {
        if (pPending) {
            list.Append(pPending);
            pLast = pPending;
        }
    }
    if (pLast) {
        if (m_pDocument) {
            // The composite takes over the pending transactions.
            const CString strName = pLast->GetName();
            auto* pComposite = new CCompositeTransaction(m_pDocument, list);
            m_pPendingDelete = nullptr;
            m_pPendingInsert = nullptr;
            pComposite->SetDone();
            pComposite->SetName(strName);
            m_pDocument->AddTransaction(pComposite);
        } else {
            nResult = 0;
        }
    }
    Reset(0);
    return nResult;
}
