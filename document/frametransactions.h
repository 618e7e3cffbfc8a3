// Structural frame transactions: the actions that change the page tree's membership. Two
// primitives, CInsertTransaction and CRemoveFromParentTransaction, put a selection's frames into
// a group and take them out again; the others build them on their first Do, own them and replay
// them, so a redo re-inserts the very same frame objects. Frames a transaction removed or made
// stay referenced by its selections while its undo step exists.
//
// Notifications: phase 1 (before) and 2 (after) with change 1007 (a frame entered a group) and
// 1008 (a frame leaves one), each carrying the sender as its origin.
#pragma once

#include "document/framecollection.h"
#include "document/transaction.h"

#include <vector>

class CFrame;
class CGroupFrame;
class WAnimObject;

class CInsertTransaction : public CTransaction {
    DECLARE_SERIAL(CInsertTransaction)
public:
    CInsertTransaction() = default;
    // Inserts the frames into pParent before pBefore (null: at the end).
    CInsertTransaction(const CFrameSelection* pFrames, CGroupFrame* pParent, CFrame* pBefore,
                       LONG nUnused, CShowDoc* pDocument, int bNotify, int bSelect);

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    CGroupFrame* m_pParent = nullptr;
    CFrame* m_pBefore = nullptr;
    LONG m_bNotify = 1;
    LONG m_bSelect = 1;
};

class CRemoveFromParentTransaction : public CTransaction {
    DECLARE_SERIAL(CRemoveFromParentTransaction)
public:
    CRemoveFromParentTransaction() = default;
    CRemoveFromParentTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                                 int bNotify);

    // Records each member's parent and successor (null when none) and removes it.
    int Do(CObject* pContext) override;
    // Puts the members back last to first, each before its recorded successor.
    int Undo(CObject* pContext) override;

private:
    CFrameCollection m_oldParents;
    CFrameCollection m_oldSuccessors;
    LONG m_bNotify = 1;
};

class CDeleteFrameSelectionTransaction : public CTransaction {
    DECLARE_SERIAL(CDeleteFrameSelectionTransaction)
public:
    CDeleteFrameSelectionTransaction() = default;
    // Named by string 208.
    CDeleteFrameSelectionTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument);
    ~CDeleteFrameSelectionTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    // Stores nothing.
    void Serialize(CArchive& /*ar*/) override {}

private:
    CRemoveFromParentTransaction* m_pRemover = nullptr;
};

class CReorderInParentTransaction : public CTransaction {
    DECLARE_SERIAL(CReorderInParentTransaction)
public:
    enum : LONG {
        ModeToFront = 1,
        ModeToBack = 2,
        ModeForward = 3,
        ModeBackward = 4,
        ModeBefore = 5,
    };

    CReorderInParentTransaction() = default;
    // Modes 1 to 4.
    CReorderInParentTransaction(LONG nMode, const CFrameSelection* pFrames,
                                CShowDoc* pDocument);
    // Mode 5: each frame goes directly before pReference (the end when it is no sibling).
    CReorderInParentTransaction(const CFrameSelection* pFrames, CFrame* pReference,
                                CShowDoc* pDocument);

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    CFrameCollection m_oldSuccessors;
    LONG m_nMode = ModeToFront;
    CFrame* m_pReference = nullptr;
};

class CGroupTransaction : public CTransaction {
    DECLARE_SERIAL(CGroupTransaction)
public:
    CGroupTransaction() = default;
    // The frames go into a new group at the end of pParent.
    CGroupTransaction(const CFrameSelection* pFrames, CGroupFrame* pParent, CShowDoc* pDocument);
    ~CGroupTransaction() override;

    // Grouped frames lose their own animations, which undo gives back.
    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

    CGroupFrame* GetNewGroup() const { return m_pNewGroup; }

private:
    CGroupFrame* m_pParent = nullptr;
    CGroupFrame* m_pNewGroup = nullptr;
    std::vector<WAnimObject*> m_savedAnimations;
    CRemoveFromParentTransaction* m_pRemover = nullptr;
    CInsertTransaction* m_pGroupInserter = nullptr;
    CInsertTransaction* m_pMemberInserter = nullptr;
};

// Groups among the frames give their children to their own parents and are deleted; other
// frames are left as they are.
class CUngroupTransaction : public CTransaction {
    DECLARE_SERIAL(CUngroupTransaction)
public:
    CUngroupTransaction() = default;
    CUngroupTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument);
    ~CUngroupTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    CCompositeTransaction* m_pComposite = nullptr;
};

class CCloneTransaction : public CTransaction {
    DECLARE_SERIAL(CCloneTransaction)
public:
    // Copies are moved by this many world units right and up.
    static constexpr LONG kCloneOffset = 200000;

    CCloneTransaction() = default;
    // With bLink each copy follows (is owned by) the frame it was copied from.
    CCloneTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                      CShowDoc* pDocument, int bLink);
    ~CCloneTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    CGroupFrame* m_pDestination = nullptr;
    LONG m_bLink = 0;
    CInsertTransaction* m_pInserter = nullptr;
};

// Copies frames into a group; a frame whose template id a child of the group already has is
// not copied.
class CImportCollectionTransaction : public CTransaction {
    DECLARE_SERIAL(CImportCollectionTransaction)
public:
    CImportCollectionTransaction() = default;
    // Named by string 232.
    CImportCollectionTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                                 CShowDoc* pDocument);
    CImportCollectionTransaction(CFrame* pFrame, CGroupFrame* pDestination,
                                 CShowDoc* pDocument);
    ~CImportCollectionTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    // The first copy made, or the first existing child that stood in for a frame.
    CFrame* GetFirstImported() const { return m_pFirstImported; }

    // The inserter (object reference), then the transaction's base part.
    void Serialize(CArchive& ar) override;

private:
    CInsertTransaction* m_pInserter = nullptr;
    CGroupFrame* m_pDestination = nullptr;
    CFrame* m_pFirstImported = nullptr;
};
