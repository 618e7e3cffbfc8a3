// CTransactionManager: a document's history of named undo steps. Each step is a composite of
// the transactions one command performed, with a CGOLTransaction bridge to the graphics undo
// history (owned here), whose steps are begun one for one with the manager's: both keep the same
// limit and both drop their redo steps together. While the history is positioned in the middle
// (after an undo, or a redo that leaves redo steps) an open composite collects the transactions
// added; the next undo or redo rolls them back and discards them, the next step takes them in.
//
// Commands call BeginStep once (the document's BeginUndoStep), then for each action construct a
// transaction, perform it and hand it to Add (the document's AddTransaction).
#pragma once

#include "document/stack.h"
#include "platform/framework/cstring.h"

class CFrameSelection;
class COpenCompositeTransaction;
class CTransaction;
class WTransactionList;

// The undo or redo stack: element 0 (the top) is the newest step.
class CTransactionStack : public CStack {
    DECLARE_SERIAL(CTransactionStack)
public:
    CTransactionStack() = default;
    CTransaction* Top() const;
    CTransaction* PopTop();
    CTransaction* PopBottom();
};

class CTransactionManager : public CObject {
    DECLARE_SERIAL(CTransactionManager)
public:
    // Limit 0: dynamic creation only; SetUndoLimit must follow before use.
    CTransactionManager();
    // nLimit (at least 1) steps on each stack and in the graphics history.
    explicit CTransactionManager(int nLimit);
    // ClearAll, then the graphics history goes. The document releases its objects first.
    ~CTransactionManager() override;
    CTransactionManager(const CTransactionManager&) = delete;
    CTransactionManager& operator=(const CTransactionManager&) = delete;

    // Opens a step named by a resource string; 0 (history unchanged apart from the dropped redo
    // steps) when the step cannot be made.
    int BeginStep(LONG nNameId);
    // Takes over a performed transaction: into the open composite, else into the step on top;
    // with neither it is deleted. Returns 1 when kept.
    int Add(CTransaction* pTransaction);
    int Undo(CObject* pContext);
    int Redo(CObject* pContext);
    // Changes nothing: repeat exists only for single transactions.
    int Repeat(CObject* /*pContext*/) { return 1; }
    // Trims both stacks (oldest first) and gives the graphics history the same limit.
    int SetUndoLimit(int nLimit);
    // Discards the whole history; no open composite exists until the next undo or redo.
    int ClearAll();
    // ClearAll after the document was stored: the history is clean again.
    int Reset();
    // 1 when nothing was discarded and nothing is left to undo.
    int IsClean() const;

    // The caption and state of the Undo (bUndo) or Redo menu item: resource string nTextId,
    // then, while the graphics history has a step to undo (redo), that step's name, then the
    // command's shortcut text (a tab and the key, or empty). Returns 1 for an enabled item.
    int GetUndoRedoCaption(UINT nTextId, int bUndo, const CString& strShortcut,
                           CString& rCaption) const;

    WTransactionList* GetGraphicsList() const { return m_pGraphicsList; }
    int GetUndoLimit() const { return m_nUndoLimit; }
    int IsHistoryLost() const { return m_bHistoryLost; }
    const CTransactionStack& GetUndoStack() const { return m_undoStack; }
    const CTransactionStack& GetRedoStack() const { return m_redoStack; }
    COpenCompositeTransaction* GetOpenComposite() const { return m_pOpenComposite; }

private:
    int OpenComposite();
    // Undoes and deletes the open composite, if any.
    void DiscardOpenComposite();
    void PushLimited(CTransactionStack& stack, CTransaction* pStep);
    void TrimToLimit(CTransactionStack& stack);
    void MakeRoom(CTransactionStack& stack);

    CTransactionStack m_redoStack;
    CTransactionStack m_undoStack;
    COpenCompositeTransaction* m_pOpenComposite = nullptr;
    int m_bHistoryLost = 0;
    int m_nUndoLimit = 0;
    WTransactionList* m_pGraphicsList;
};
