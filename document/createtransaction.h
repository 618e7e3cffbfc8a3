// CCreateTransaction: creates frames on its first Do and inserts them into a group directly
// after a reference frame (at the front, index 0, without one). A redo re-inserts the very
// same frames. Subclasses build their kind of frame in CreateFrame.
#pragma once

#include "document/transaction.h"

class CFrame;
class CGroupFrame;
class CInsertTransaction;

class CCreateTransaction : public CTransaction {
    DECLARE_SERIAL(CCreateTransaction)
public:
    CCreateTransaction() = default;
    // The created frames join the selection's clone (an empty one without a selection).
    CCreateTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                       const CFrameSelection* pSelection, CShowDoc* pDocument,
                       int bCreateOnFirstDo);
    ~CCreateTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    // The same count, parent and reference for the other selection.
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;

    // A new frame (one reference, the caller's), or null; nothing in the base.
    virtual CFrame* CreateFrame() { return nullptr; }

    CFrame* GetLastCreated() const { return m_pLastCreated; }

    // Stores nothing.
    void Serialize(CArchive& /*ar*/) override {}

protected:
    // count rounds of CreateFrame, stopping at the first failure.
    void CreateFrames();

private:
    // The inserter of the target's frames after the reference frame.
    void BuildInserter(int bNotify);

    CGroupFrame* m_pParent = nullptr;
    CFrame* m_pReference = nullptr;
    LONG m_nCount = 0;
    CFrame* m_pLastCreated = nullptr;
    LONG m_bCreateOnFirstDo = 0;
    CInsertTransaction* m_pInserter = nullptr;
};
