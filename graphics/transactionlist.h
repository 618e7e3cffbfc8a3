// WTransactionList: the graphics undo history of one document. Transactions are kept oldest
// first up to a limit; undone transactions always form the newest end of the list. Changes made
// while some transactions are undone go into a pending transaction, which the next Undo or Redo
// takes back and the next Add absorbs.
//
// The document's transaction manager drives it: opening a named undo step adds a new
// WTransaction(name id, 0) (Begin); undoing and redoing the step call Undo and Redo; the
// manager's undo limit goes to SetLimit; discarding the whole history calls Clear; the Undo and
// Redo menu items read GetCurrent and GetRedoTransaction and name themselves after their
// transactions' name ids. The document attaches its root objects with
// WUndoableObject::SetTransactionList once the history exists. Objects keep a plain pointer to
// their history, so the document releases its objects before it deletes the history (the
// objects that only transactions keep alive go with the history's Clear).
#pragma once

#include "graphics/transaction.h"
#include "platform/framework/object.h"

#include <memory>
#include <vector>

class WTransactionList : public CObject {
    DECLARE_SERIAL(WTransactionList)
public:
    static constexpr UINT kDefaultLimit = 10;

    WTransactionList() = default;
    // Clear().
    ~WTransactionList() override;
    WTransactionList(const WTransactionList&) = delete;
    WTransactionList& operator=(const WTransactionList&) = delete;

    // Appends pTransaction as the newest transaction and takes ownership: the pending
    // transaction's records move into it, the undone transactions are dropped, or at the limit
    // the oldest transaction is deleted. Null is ignored.
    void Add(WTransaction* pTransaction);
    // The transaction manager's name for Add.
    void Begin(WTransaction* pTransaction) { Add(pTransaction); }

    // The transaction that receives records: the pending one (created on demand) while some
    // transactions are undone, else the newest; null when the list is empty.
    WTransaction* CurrentTransaction();
    // The transaction that Undo would take, or null.
    WTransaction* GetUndoTransaction() const;
    // The transaction manager's name for GetUndoTransaction.
    WTransaction* GetCurrent() const { return GetUndoTransaction(); }
    // The oldest undone transaction, which Redo would take, or null.
    WTransaction* GetRedoTransaction() const { return m_pNextRedo; }
    WTransaction* GetPending() const { return m_pPending.get(); }

    // Nothing happens when there is nothing to undo or redo. Both first take back and delete
    // the pending transaction.
    void Undo();
    void Redo();
    // Deletes every undone transaction.
    void DropRedo();
    // Stores the limit (at least 1) and deletes the oldest transactions beyond it; when the
    // oldest is undone, all undone transactions are dropped instead.
    void SetLimit(UINT nLimit);
    UINT GetLimit() const { return m_nLimit; }
    // Deletes the pending transaction and every transaction.
    void Clear();

    // Busy while Undo or Redo exchange values and while transactions are deleted: nothing is
    // recorded then.
    BOOL IsBusy() const { return m_nBusy > 0; }
    // Also busy between BeginReplay and EndReplay (pairs may nest): the transaction manager
    // replays the transactions of an undo step there, whose changes the step's recorded values
    // already cover; recording them would put them into the pending transaction, which the
    // step's own Undo or Redo would then take back.
    void BeginReplay() { ++m_nBusy; }
    void EndReplay() { --m_nBusy; }
    BOOL IsEmpty() const { return m_transactions.empty(); }
    int GetCount() const { return static_cast<int>(m_transactions.size()); }
    WTransaction* GetAt(int nIndex) const;

    // The limit as a 32-bit integer, the number of transactions as a 16-bit integer and each
    // transaction as an archived object, oldest first. Loading appends the transactions read.
    void Serialize(CArchive& ar) override;

private:
    class BusyScope;

    // Undoes and deletes the pending transaction: the changes made since the last undo or redo
    // that belong to no step.
    void TakeBackPending();
    int IndexOf(const WTransaction* pTransaction) const;
    void DeleteOldest();

    std::vector<std::unique_ptr<WTransaction>> m_transactions;
    UINT m_nLimit = kDefaultLimit;
    int m_nBusy = 0;
    WTransaction* m_pNextUndo = nullptr;
    WTransaction* m_pNextRedo = nullptr;
    std::unique_ptr<WTransaction> m_pPending;
};

// Writes nCount object pointers as archived objects, or reads nCount archived objects of class
// pClass (or derived; null entries allowed) into ppObjects.
void SerializeObjectArray(CArchive& ar, CObject** ppObjects, int nCount,
                          const CRuntimeClass* pClass);
