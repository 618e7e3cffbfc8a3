#include "document/transaction.h"

#include "document/document_internal.h"
#include "document/frameselection.h"
#include "document/transactions_internal.h"
#include "foundation/res.h"
#include "graphics/transactionlist.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CTransaction, CObject, 1)
IMPLEMENT_SERIAL(CTransactionList, CCollection, 1)
IMPLEMENT_SERIAL(CCompositeTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CGOLTransaction, CTransaction, 1)

namespace {

enum : UINT {
    kStrUndoPrefix = 240,
    kStrRedoPrefix = 241,
    kStrCompositeName = 208,
};

} // namespace

// ---------------------------------------------------------------------------------------------
// CTransaction

CTransaction::CTransaction(const CFrameSelection* pSelection, CShowDoc* pDocument)
    : m_pTarget(pSelection ? pSelection->CloneSelection() : nullptr), m_pDocument(pDocument)
{
}

CTransaction::~CTransaction()
{
    if (m_pTarget)
        m_pTarget->Release();
}

int CTransaction::Do(CObject* /*pContext*/)
{
    SetDone();
    return 1;
}

int CTransaction::Undo(CObject* /*pContext*/)
{
    SetUndone();
    return 1;
}

CString CTransaction::GetUndoText() const
{
    return CString(ResLoadString(kStrUndoPrefix)) + m_strName;
}

CString CTransaction::GetRedoText() const
{
    return CString(ResLoadString(kStrRedoPrefix)) + m_strName;
}

CTransaction* CTransaction::CreateRepeat(const CFrameSelection* /*pSelection*/)
{
    return nullptr;
}

void CTransaction::SetDone()
{
    m_nState = StateDone;
    m_bDoneOnce = 1;
}

void CTransaction::SetNameId(UINT nNameId)
{
    m_strName = ResLoadString(nNameId);
}

CFrameSelection* CTransaction::EnsureTarget()
{
    if (!m_pTarget)
        m_pTarget = new CFrameSelection;
    return m_pTarget;
}

void CTransaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pTarget);
        ar << m_strName << m_bRepeatable << m_bDoneOnce << m_nState;
        return;
    }
    CFrameSelection* pTarget =
        static_cast<CFrameSelection*>(ar.ReadHeldObject(RUNTIME_CLASS(CFrameSelection)));
    // The selection is counted: a back-reference shares it, and each holder adds its own.
    AddReference(pTarget);
    if (m_pTarget)
        m_pTarget->Release();
    m_pTarget = pTarget;
    ar >> m_strName >> m_bRepeatable >> m_bDoneOnce >> m_nState;
    m_bRepeatable = m_bRepeatable != 0;
    m_bDoneOnce = m_bDoneOnce != 0;
}

// ---------------------------------------------------------------------------------------------
// CTransactionList

CObject* CTransactionList::ReadElement(CArchive& ar)
{
    return ar.ReadNewObject(RUNTIME_CLASS(CTransaction));
}

// ---------------------------------------------------------------------------------------------
// CCompositeTransaction

CCompositeTransaction::CCompositeTransaction()
{
    SetNameId(kStrCompositeName);
}

CCompositeTransaction::CCompositeTransaction(const CFrameSelection* pSelection,
                                             CShowDoc* pDocument, const CTransactionList& list)
    : CTransaction(pSelection, pDocument)
{
    SetNameId(kStrCompositeName);
    m_transactions.Assign(list);
}

CCompositeTransaction::CCompositeTransaction(CShowDoc* pDocument, const CTransactionList& list)
    : CTransaction(pDocument)
{
    SetNameId(kStrCompositeName);
    m_transactions.Assign(list);
}

CCompositeTransaction::~CCompositeTransaction()
{
    DeleteMembers();
}

void CCompositeTransaction::DeleteMembers()
{
    m_transactions.DeleteAll();
}

void CCompositeTransaction::DoMembers(CObject* pContext)
{
    for (int i = 0; i < m_transactions.GetCount(); ++i) {
        if (CTransaction* pMember = m_transactions.GetTransactionAt(i))
            pMember->Do(pContext);
    }
}

void CCompositeTransaction::UndoMembers(CObject* pContext)
{
    for (int i = m_transactions.GetCount() - 1; i >= 0; --i) {
        if (CTransaction* pMember = m_transactions.GetTransactionAt(i))
            pMember->Undo(pContext);
    }
}

int CCompositeTransaction::Do(CObject* pContext)
{
    DoMembers(pContext);
    return CTransaction::Do(pContext);
}

int CCompositeTransaction::Undo(CObject* pContext)
{
    UndoMembers(pContext);
    return CTransaction::Undo(pContext);
}

CTransaction* CCompositeTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    CTransactionList repeats;
    for (int i = 0; i < m_transactions.GetCount(); ++i) {
        CTransaction* pMember = m_transactions.GetTransactionAt(i);
        repeats.Append(pMember ? pMember->CreateRepeat(pSelection) : nullptr);
    }
    CCompositeTransaction* pRepeat = new CCompositeTransaction(pSelection, GetDocument(), repeats);
    pRepeat->SetName(GetName());
    return pRepeat;
}

int CCompositeTransaction::IsRepeatable() const
{
    for (int i = 0; i < m_transactions.GetCount(); ++i) {
        CTransaction* pMember = m_transactions.GetTransactionAt(i);
        if (pMember && !pMember->IsRepeatable())
            return 0;
    }
    return 1;
}

int CCompositeTransaction::Add(CTransaction* pTransaction, int bAtEnd)
{
    if (pTransaction)
        m_transactions.InsertAt(bAtEnd ? m_transactions.GetCount() : 0, pTransaction);
    return 1;
}

void CCompositeTransaction::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteMembers();
    m_transactions.Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// COpenCompositeTransaction

int COpenCompositeTransaction::Toggle(CObject* pContext)
{
    if (GetState() == StateDone) {
        UndoMembers(pContext);
        SetUndone();
    } else {
        DoMembers(pContext);
        SetDone();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CGOLTransaction

CGOLTransaction::CGOLTransaction(WTransactionList* pGraphicsList, LONG nNameId)
    : m_pGraphicsList(pGraphicsList)
{
    if (m_pGraphicsList)
        m_pGraphicsList->Begin(new WTransaction(nNameId, 0));
}

int CGOLTransaction::Do(CObject* pContext)
{
    CTransaction::Do(pContext);
    if (!m_pGraphicsList)
        return 0;
    m_pGraphicsList->Redo();
    return 1;
}

int CGOLTransaction::Undo(CObject* pContext)
{
    CTransaction::Undo(pContext);
    if (!m_pGraphicsList)
        return 0;
    m_pGraphicsList->Undo();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

namespace transactions_internal {

void SendNotice(WObject* pSender, int nPhase, int nChange)
{
    if (pSender && pSender->m_nNotify)
        pSender->NotifyObservers(nPhase, nChange, pSender);
}

CFrameSelection* SingleSelection(CFrame* pFrame)
{
    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(pFrame, 1, 0, 1);
    return pSelection;
}

} // namespace transactions_internal
