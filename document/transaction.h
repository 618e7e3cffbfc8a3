// CTransaction: an editing action that can do, undo and redo itself on the presentation, and the
// classes that make one undo step of several: CTransactionList (the members in performing
// order), CCompositeTransaction (a step), COpenCompositeTransaction (the transaction manager's
// step for additions made while the history is positioned in the middle) and CGOLTransaction
// (the bridge that undoes and redoes the attribute values the graphics layer recorded in the
// step). Every class here is a plain schema 1 record: histories go to the clipboard, never into
// presentation files.
#pragma once

#include "document/collection.h"
#include "platform/framework/cstring.h"

class CFrameSelection;
class CShowDoc;
class WTransactionList;

class CTransaction : public CObject {
    DECLARE_SERIAL(CTransaction)
public:
    enum : LONG { StateNew = 0, StateDone = 1, StateUndone = 2 };

    // No target, no document.
    CTransaction() = default;
    // The target is a clone of the selection (none for a null selection).
    CTransaction(const CFrameSelection* pSelection, CShowDoc* pDocument);
    explicit CTransaction(CShowDoc* pDocument) : m_pDocument(pDocument) {}
    // Releases the target.
    ~CTransaction() override;
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;

    // Performs or redoes the action (context: the acting view or tool, or null). Base: done.
    virtual int Do(CObject* pContext);
    // Base: undone.
    virtual int Undo(CObject* pContext);
    // Resource string 240 (241) directly followed by the name.
    virtual CString GetUndoText() const;
    virtual CString GetRedoText() const;
    // A new transaction doing the same on another selection; null in the base.
    virtual CTransaction* CreateRepeat(const CFrameSelection* pSelection);
    virtual int IsRepeatable() const { return m_bRepeatable; }

    void SetDone();
    void SetUndone() { m_nState = StateUndone; }
    void SetName(const CString& strName) { m_strName = strName; }
    CString GetName() const { return m_strName; }
    void SetRepeatable() { m_bRepeatable = 1; }

    LONG GetState() const { return m_nState; }
    int IsDoneOnce() const { return m_bDoneOnce; }
    CFrameSelection* GetTarget() const { return m_pTarget; }
    CShowDoc* GetDocument() const { return m_pDocument; }

    // The target (object reference), the name, then repeatable, done once and state as int32.
    void Serialize(CArchive& ar) override;

protected:
    // Loads the name from a resource string.
    void SetNameId(UINT nNameId);
    // The target, made empty when there was none (for transactions that collect new frames).
    CFrameSelection* EnsureTarget();

private:
    CFrameSelection* m_pTarget = nullptr;
    CString m_strName;
    LONG m_nState = StateNew;
    LONG m_bDoneOnce = 0;
    CShowDoc* m_pDocument = nullptr;
    LONG m_bRepeatable = 0;
};

// The members of one composite in performing order. The list never deletes them.
class CTransactionList : public CCollection {
    DECLARE_SERIAL(CTransactionList)
public:
    CTransactionList() = default;
    CTransaction* GetTransactionAt(int nIndex) const
    {
        return static_cast<CTransaction*>(GetAt(nIndex));
    }
    void Append(CTransaction* pTransaction) { InsertAt(GetCount(), pTransaction); }

protected:
    // Only transactions (or null), each read as a new object: the composite owns each one.
    CObject* ReadElement(CArchive& ar) override;
};

class CCompositeTransaction : public CTransaction {
    DECLARE_SERIAL(CCompositeTransaction)
public:
    // Named by string 208; the composite takes over the list's transactions.
    CCompositeTransaction();
    CCompositeTransaction(const CFrameSelection* pSelection, CShowDoc* pDocument,
                          const CTransactionList& list);
    CCompositeTransaction(CShowDoc* pDocument, const CTransactionList& list);
    // Deletes every member.
    ~CCompositeTransaction() override;

    // Every member first to last, then the base; the base result is returned.
    int Do(CObject* pContext) override;
    // Every member last to first, then the base.
    int Undo(CObject* pContext) override;
    // A composite of the members' repeats (null entries for members without one).
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;
    // 1 when every member is repeatable (also for none).
    int IsRepeatable() const override;

    // Appends (bAtEnd) or puts at the front; null is ignored. Returns 1.
    int Add(CTransaction* pTransaction, int bAtEnd = 1);
    const CTransactionList& GetTransactions() const { return m_transactions; }

    // The member list only.
    void Serialize(CArchive& ar) override;

protected:
    void DoMembers(CObject* pContext);
    void UndoMembers(CObject* pContext);

private:
    void DeleteMembers();

    CTransactionList m_transactions;
};

// The transaction manager's open step. It is created done; Do and Undo both toggle it.
// It answers to the composite's run-time class.
class COpenCompositeTransaction : public CCompositeTransaction {
public:
    COpenCompositeTransaction() { SetDone(); }

    int Do(CObject* pContext) override { return Toggle(pContext); }
    int Undo(CObject* pContext) override { return Toggle(pContext); }
    // Done: undoes the members last to first and ends undone; otherwise redoes them first to
    // last and ends done. Returns 1.
    virtual int Toggle(CObject* pContext);
};

// The bridge to the graphics undo history: constructing one begins the step's WTransaction
// there, so attribute values recorded from then on belong to the step.
class CGOLTransaction : public CTransaction {
    DECLARE_SERIAL(CGOLTransaction)
public:
    CGOLTransaction() = default;
    CGOLTransaction(WTransactionList* pGraphicsList, LONG nNameId);

    // Redo (Do) or Undo of the graphics history; 0 without one.
    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    WTransactionList* m_pGraphicsList = nullptr;
};
