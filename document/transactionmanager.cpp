#include "document/transactionmanager.h"

#include "document/transaction.h"
#include "foundation/res.h"
#include "graphics/transactionlist.h"
#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTransactionStack, CStack, 1)
IMPLEMENT_SERIAL(CTransactionManager, CObject, 1)

// ---------------------------------------------------------------------------------------------
// CTransactionStack

CTransaction* CTransactionStack::Top() const
{
    return static_cast<CTransaction*>(CStack::Top());
}

CTransaction* CTransactionStack::PopTop()
{
    return static_cast<CTransaction*>(CStack::PopTop());
}

CTransaction* CTransactionStack::PopBottom()
{
    return static_cast<CTransaction*>(CStack::PopBottom());
}

// ---------------------------------------------------------------------------------------------
// CTransactionManager

CTransactionManager::CTransactionManager() : m_pGraphicsList(new WTransactionList)
{
    OpenComposite();
}

CTransactionManager::CTransactionManager(int nLimit)
    : m_nUndoLimit(nLimit), m_pGraphicsList(new WTransactionList)
{
    m_pGraphicsList->SetLimit(static_cast<UINT>(nLimit));
    OpenComposite();
}

CTransactionManager::~CTransactionManager()
{
    ClearAll();
    delete m_pGraphicsList;
}

int CTransactionManager::OpenComposite()
{
    if (!m_pOpenComposite)
        m_pOpenComposite = new COpenCompositeTransaction;
    return m_pOpenComposite != nullptr;
}

void CTransactionManager::DiscardOpenComposite()
{
    if (!m_pOpenComposite)
        return;
    m_pOpenComposite->Undo(nullptr);
    delete m_pOpenComposite;
    m_pOpenComposite = nullptr;
}

int CTransactionManager::BeginStep(LONG nNameId)
{
    // Beginning the graphics step drops the graphics history's undone steps; the manager's
    // redo steps go with them, so both histories stay step for step.
    CGOLTransaction* pBridge = new CGOLTransaction(m_pGraphicsList, nNameId);
    m_redoStack.DeleteAll();
    CCompositeTransaction* pStep = new CCompositeTransaction;
    if (m_pOpenComposite) {
        pStep->Add(m_pOpenComposite, 1);
        m_pOpenComposite = nullptr;
    }
    PushLimited(m_undoStack, pStep);
    pStep->Add(pBridge, 1);
    return 1;
}

int CTransactionManager::Add(CTransaction* pTransaction)
{
    if (!pTransaction)
        return 0;
    if (m_pOpenComposite)
        return m_pOpenComposite->Add(pTransaction, 1);
    CTransaction* pTop = m_undoStack.Top();
    if (pTop && pTop->IsKindOf(RUNTIME_CLASS(CCompositeTransaction)))
        return static_cast<CCompositeTransaction*>(pTop)->Add(pTransaction, 1);
    delete pTransaction;
    return 0;
}

namespace {

// Nothing is recorded in the graphics history while steps are replayed.
class ReplayScope {
public:
    explicit ReplayScope(WTransactionList* pList) : m_pList(pList) { m_pList->BeginReplay(); }
    ~ReplayScope() { m_pList->EndReplay(); }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    WTransactionList* m_pList;
};

} // namespace

int CTransactionManager::Undo(CObject* pContext)
{
    ReplayScope replay(m_pGraphicsList);
    if (CTransaction* pStep = m_undoStack.PopTop()) {
        // The additions made since the last undo or redo belong to no step: they go first.
        DiscardOpenComposite();
        PushLimited(m_redoStack, pStep);
        pStep->Undo(pContext);
    }
    OpenComposite();
    return 1;
}

int CTransactionManager::Redo(CObject* pContext)
{
    ReplayScope replay(m_pGraphicsList);
    if (CTransaction* pStep = m_redoStack.PopTop()) {
        DiscardOpenComposite();
        PushLimited(m_undoStack, pStep);
        pStep->Do(pContext);
    }
    // At the newest step, additions join it; in the middle they wait in an open composite.
    if (!m_redoStack.IsEmpty())
        OpenComposite();
    return 1;
}

void CTransactionManager::PushLimited(CTransactionStack& stack, CTransaction* pStep)
{
    MakeRoom(stack);
    stack.Push(pStep);
}

void CTransactionManager::TrimToLimit(CTransactionStack& stack)
{
    while (stack.GetCount() > m_nUndoLimit) {
        delete stack.PopBottom();
        m_bHistoryLost = 1;
    }
}

void CTransactionManager::MakeRoom(CTransactionStack& stack)
{
    TrimToLimit(stack);
    if (stack.GetCount() > 0 && stack.GetCount() == m_nUndoLimit) {
        delete stack.PopBottom();
        m_bHistoryLost = 1;
    }
}

int CTransactionManager::SetUndoLimit(int nLimit)
{
    m_nUndoLimit = nLimit;
    m_pGraphicsList->SetLimit(static_cast<UINT>(std::max(nLimit, 1)));
    // The graphics history keeps at most the limit of steps in all: its oldest done steps go
    // first, and all undone ones once the oldest left is undone. Trimming each stack on its
    // own could keep steps whose attribute values the graphics history has dropped, so the
    // stacks lose the very same steps.
    while (m_undoStack.GetCount() + m_redoStack.GetCount() > std::max(nLimit, 1)) {
        m_bHistoryLost = 1;
        if (m_undoStack.IsEmpty()) {
            m_redoStack.DeleteAll();
            break;
        }
        delete m_undoStack.PopBottom();
    }
    return 1;
}

int CTransactionManager::ClearAll()
{
    m_pGraphicsList->Clear();
    m_undoStack.DeleteAll();
    m_redoStack.DeleteAll();
    delete m_pOpenComposite;
    m_pOpenComposite = nullptr;
    m_bHistoryLost = 1;
    return 1;
}

int CTransactionManager::Reset()
{
    ClearAll();
    m_bHistoryLost = 0;
    return 1;
}

int CTransactionManager::IsClean() const
{
    return !m_bHistoryLost && m_undoStack.IsEmpty();
}

int CTransactionManager::GetUndoRedoCaption(UINT nTextId, int bUndo, const CString& strShortcut,
                                            CString& rCaption) const
{
    WTransaction* pStep =
        bUndo ? m_pGraphicsList->GetCurrent() : m_pGraphicsList->GetRedoTransaction();
    rCaption = ResLoadString(nTextId);
    if (pStep)
        rCaption += ResLoadString(static_cast<UINT>(pStep->GetNameId()));
    rCaption += strShortcut;
    return pStep != nullptr;
}
