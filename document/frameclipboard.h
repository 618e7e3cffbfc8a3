// CFrameClipboard: a document's side of moving frames. It joins the two halves of a drag-move
// (the source's delete and the target's insert) into one undo step, and keeps the frames of the
// drag in progress in one process-wide selection, so that a drop inside the program places the
// very frames dragged rather than a copy read back from the data.
//
// A drag source calls Reset(0), SetFrames and then SetPendingDelete when it moved frames; a
// drop target calls Reset(1) and SetPendingInsert. Copy also stores the copied frames here.
#pragma once

#include "platform/system/types.h"

class CFrameSelection;
class CShowDoc;
class CTransaction;

class CFrameClipboard {
public:
    explicit CFrameClipboard(CShowDoc* pDocument);
    ~CFrameClipboard();
    CFrameClipboard(const CFrameClipboard&) = delete;
    CFrameClipboard& operator=(const CFrameClipboard&) = delete;

    // Mode := nMode; not dragging; the global frames become invalid and empty; the pending
    // transactions are forgotten (their owner is the undo step they went to). Returns 1.
    int Reset(LONG nMode);
    // The global frames become a copy of the selection's members and valid. Returns 1.
    int SetFrames(const CFrameSelection* pSelection);
    // A new selection (the caller's) holding the global frames when they are valid, else empty.
    CFrameSelection* GetFrames() const;
    // Keep the transaction, deleting a previous pending one of the same side, then Commit with
    // force when the mode says this side ends the move (delete: mode 0; insert: mode 1).
    int SetPendingDelete(CTransaction* pTransaction);
    int SetPendingInsert(CTransaction* pTransaction);
    // Unless both sides are pending or bForce: nothing (1). Otherwise the pending transactions
    // (delete first) become one composite, already done, named after the last one, in the
    // document's open undo step. Ends with Reset(0) in every case; 0 when the composite could
    // not be made (the pending transactions are then deleted).
    int Commit(int bForce);

    LONG GetMode() const { return m_nMode; }
    int IsDragging() const { return m_bDragging; }
    void SetDragging(int bDragging) { m_bDragging = bDragging; }
    static BOOL AreGlobalFramesValid();

private:
    CShowDoc* m_pDocument;
    LONG m_nMode = 0;
    int m_bPendingDelete = 0;
    int m_bPendingInsert = 0;
    int m_bDragging = 0;
    CTransaction* m_pPendingDelete = nullptr; // owned until committed
    CTransaction* m_pPendingInsert = nullptr; // owned until committed
};

// Empties the process-wide frames of a drag or copy when they belong to the document, which is
// emptied or going away: they must not outlive it there.
void FrameClipboardForget(const CShowDoc* pDocument);
