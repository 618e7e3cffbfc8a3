// The graphics undo history of a document.
#include "graphics/transactionlist.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>

IMPLEMENT_SERIAL(WTransactionList, CObject, VERSIONABLE_SCHEMA | 1)

// Marks the list busy for a scope, so that neither the exchanges of undo and redo nor the
// releases of deleted transactions (whose objects' owners may try to keep them alive) record
// anything.
class WTransactionList::BusyScope {
public:
    explicit BusyScope(WTransactionList& list) : m_list(list) { ++m_list.m_nBusy; }
    ~BusyScope() { --m_list.m_nBusy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    WTransactionList& m_list;
};

WTransactionList::~WTransactionList()
{
    Clear();
}

void WTransactionList::Add(WTransaction* pTransaction)
{
    if (!pTransaction)
        return;
    std::unique_ptr<WTransaction> transaction(pTransaction);
    BusyScope busy(*this);
    if (m_pPending) {
        transaction->MergeFrom(m_pPending.get());
        m_pPending.reset();
    }
    if (m_pNextRedo) {
        DropRedo();
    } else {
        while (!m_transactions.empty() && m_transactions.size() >= m_nLimit)
            DeleteOldest();
    }
    transaction->m_bOwned = TRUE;
    m_transactions.push_back(std::move(transaction));
}

WTransaction* WTransactionList::CurrentTransaction()
{
    if (m_transactions.empty())
        return nullptr;
    if (m_pNextRedo) {
        if (!m_pPending)
            m_pPending = std::make_unique<WTransaction>(0, 0);
        return m_pPending.get();
    }
    return m_transactions.back().get();
}

WTransaction* WTransactionList::GetUndoTransaction() const
{
    if (m_pNextUndo)
        return m_pNextUndo;
    if (m_pNextRedo || m_transactions.empty())
        return nullptr;
    return m_transactions.back().get();
}

void WTransactionList::Undo()
{
    WTransaction* pUndo = GetUndoTransaction();
    if (!pUndo)
        return;
    BusyScope busy(*this);
    TakeBackPending();
    pUndo->Undo();
    int nIndex = IndexOf(pUndo);
    m_pNextRedo = pUndo;
    m_pNextUndo = nIndex > 0 ? m_transactions[nIndex - 1].get() : nullptr;
}

void WTransactionList::Redo()
{
    WTransaction* pRedo = m_pNextRedo;
    if (!pRedo)
        return;
    BusyScope busy(*this);
    TakeBackPending();
    pRedo->Redo();
    size_t nNext = static_cast<size_t>(IndexOf(pRedo)) + 1;
    m_pNextRedo = nNext < m_transactions.size() ? m_transactions[nNext].get() : nullptr;
    m_pNextUndo = m_pNextRedo ? pRedo : nullptr;
}

void WTransactionList::DropRedo()
{
    if (!m_pNextRedo)
        return;
    BusyScope busy(*this);
    // Unlink each transaction before deleting it, so that the list is consistent while the
    // released objects go away.
    while (!m_transactions.empty()) {
        std::unique_ptr<WTransaction> newest = std::move(m_transactions.back());
        m_transactions.pop_back();
        bool bLast = newest.get() == m_pNextRedo;
        newest.reset();
        if (bLast)
            break;
    }
    m_pNextUndo = nullptr;
    m_pNextRedo = nullptr;
}

void WTransactionList::SetLimit(UINT nLimit)
{
    // With a limit of 0, Add on an empty list would have no oldest transaction to drop.
    m_nLimit = std::max(nLimit, 1u);
    while (m_transactions.size() > m_nLimit) {
        if (m_transactions.front().get() == m_pNextRedo) {
            DropRedo();
            break;
        }
        DeleteOldest();
    }
}

void WTransactionList::Clear()
{
    BusyScope busy(*this);
    m_pPending.reset();
    DropRedo();
    while (!m_transactions.empty())
        DeleteOldest();
    m_pNextUndo = nullptr;
    m_pNextRedo = nullptr;
}

WTransaction* WTransactionList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_transactions[nIndex].get();
}

void WTransactionList::TakeBackPending()
{
    if (m_pPending) {
        m_pPending->Undo();
        m_pPending.reset();
    }
}

int WTransactionList::IndexOf(const WTransaction* pTransaction) const
{
    for (size_t i = 0; i < m_transactions.size(); ++i) {
        if (m_transactions[i].get() == pTransaction)
            return static_cast<int>(i);
    }
    return -1;
}

void WTransactionList::DeleteOldest()
{
    BusyScope busy(*this);
    std::unique_ptr<WTransaction> oldest = std::move(m_transactions.front());
    m_transactions.erase(m_transactions.begin());
    // Lowering the limit can remove the transaction that Undo would take next: with it gone
    // nothing older is left to undo.
    if (oldest.get() == m_pNextUndo)
        m_pNextUndo = nullptr;
    oldest.reset();
}

void WTransactionList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_transactions.size() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<DWORD>(m_nLimit);
        ar << static_cast<WORD>(m_transactions.size());
        for (const auto& transaction : m_transactions) {
            CObject* pObject = transaction.get();
            SerializeObjectArray(ar, &pObject, 1, RUNTIME_CLASS(WTransaction));
        }
        return;
    }
    DWORD nLimit = 0;
    WORD nCount = 0;
    ar >> nLimit >> nCount;
    // Each object reference takes at least two bytes.
    ar.EnsureAvailable(static_cast<ULONGLONG>(nCount) * 2);
    // Every transaction read must be new: a reference back to a transaction that a list
    // already owns would be deleted twice. Those read before a failure are deleted with it.
    std::vector<std::unique_ptr<WTransaction>> loaded;
    for (WORD i = 0; i < nCount; ++i) {
        CObject* pObject = nullptr;
        SerializeObjectArray(ar, &pObject, 1, RUNTIME_CLASS(WTransaction));
        auto* pTransaction = static_cast<WTransaction*>(pObject);
        if (!pTransaction)
            continue;
        if (pTransaction->m_bOwned)
            AfxThrowArchiveException(CArchiveException::badIndex);
        pTransaction->m_bOwned = TRUE;
        loaded.emplace_back(pTransaction);
    }
    m_nLimit = std::max<UINT>(nLimit, 1u);
    for (auto& transaction : loaded)
        m_transactions.push_back(std::move(transaction));
}

void SerializeObjectArray(CArchive& ar, CObject** ppObjects, int nCount,
                          const CRuntimeClass* pClass)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar.WriteObject(ppObjects[i]);
        else
            ppObjects[i] = ar.ReadObject(pClass);
    }
}
